// The dormant pages in the running program: the hidden tab controls own them,
// no window is created for them, no reply reaches them and their codes are
// routed nowhere.
#include <gtest/gtest.h>

#include "controls/MyTabCtrl.h"
#include "link/CommandCodes.h"
#include "link/CommandState.h"
#include "link/ReplyEngine.h"
#include "link/Send.h"
#include "pages/dormant/Set10.h"
#include "pages/dormant/Set5.h"
#include "pages/dormant/Set6.h"
#include "pages/dormant/Set9.h"
#include "support/MainWindowHarness.h"
#include "support/Wait.h"

namespace {

const PhoneBookEntry kDevice{"000001", "13800138000", "111111", "654321"};
const std::string kStatus = "#STA:000001;A00:12.5;A01:3.2;K01:0101;O01:01;#";

struct DormantSession : ::testing::Test {
    MainWindowHarness h;
    void SetUp() override {
        h.AddDevice(kDevice);
        h.Connect();
        ASSERT_TRUE(h.Identify(kDevice, kStatus));
    }
    // Pages are gathered from the tab controls named "1063" and "1068", in that order; a control
    // that is not found adds nothing, so the count check fails.
    std::vector<CDialogPage*> DormantPages() const {
        std::vector<CDialogPage*> pages;
        for (const char* id : {"1063", "1068"}) {
            const auto* tab = h.dlg->findChild<CMyTabCtrl*>(QString::fromLatin1(id));
            if (!tab) continue;
            for (int i = 0; i < tab->PageCount(); ++i) pages.push_back(tab->Page(i));
        }
        return pages;
    }
};

TEST_F(DormantSession, TheHiddenTabControlsOwnFourUncreatedPages) {
    const std::vector<CDialogPage*> pages = DormantPages();
    // Four pages are expected, in tab order: CSet5, CSet6, CSet9, CSet10.
    ASSERT_EQ(pages.size(), 4u);
    EXPECT_NE(dynamic_cast<CSet5*>(pages[0]), nullptr);
    EXPECT_NE(dynamic_cast<CSet6*>(pages[1]), nullptr);
    EXPECT_NE(dynamic_cast<CSet9*>(pages[2]), nullptr);
    EXPECT_NE(dynamic_cast<CSet10*>(pages[3]), nullptr);
    for (const char* id : {"1063", "1068"})
        EXPECT_FALSE(h.dlg->findChild<CMyTabCtrl*>(QString::fromLatin1(id))->isVisible()) << id;

    // Replies that reach the live pages: read-back block 1 and a later status.
    h.fake.On("111111#CHEACK1#").Reply("#STC1:000001;XH:25;PS:111111,654321;#");
    // These commands run normally so that the live pages handle their replies while the dormant
    // ones stay untouched.
    h.Press(1006);
    ASSERT_TRUE(h.Finish());
    h.fake.On("111111#STATUS#").Reply(kStatus);
    h.Press(1010);
    ASSERT_TRUE(h.Finish());
    EXPECT_EQ(h.ResultText(), "Command Success");

    for (CDialogPage* page : pages) {
        EXPECT_FALSE(page->IsWindowCreated());
        // Never built: not one control, no list columns.
        EXPECT_TRUE(page->findChildren<QWidget*>().isEmpty());
    }
    // A page never built has a list with no columns and no rows.
    EXPECT_EQ(static_cast<CSet6*>(pages[1])->List().GetColumnCount(), 0);
    EXPECT_EQ(static_cast<CSet10*>(pages[3])->List().GetItemCount(), 0);
    // A message to a page without a window is dropped.
    const std::string text = "#STC:0001;ER:000;";
    // SendMessage returns 0, and the page still has no child widgets afterwards.
    EXPECT_EQ(SendMessage(pages[2], WM_STATION_REPLY, 0, TextParam(text)), 0);
    EXPECT_TRUE(pages[2]->findChildren<QWidget*>().isEmpty());
}

TEST_F(DormantSession, ASetSuccessToADormantCodeEndsAsTimeOut) {
    // The dormant code is written and sent directly, as if a page had issued it.
    ASSERT_TRUE(WriteCommand(CODE_DORMANT_NETWORK_FIRST, "654321#ST:0001#"));
    NotifyCommandSent();
    h.Pump();
    h.fake.Send("Set success!");
    ASSERT_TRUE(WaitUntil([&] { return h.DataLog().find("Set success!") != std::string::npos; }));
    // The "Set success!" text is logged but does not end the command, which stays busy.
    EXPECT_TRUE(GetCommandState().m_bBusy);
    // 402 ticks of the timer ends the wait as a time-out, and no record is kept for the code.
    h.Tick(402);
    EXPECT_EQ(h.ResultText(), "Command Time Out");
    EXPECT_TRUE(g_CommandRecords.count(CODE_DORMANT_NETWORK_FIRST) == 0);
}

TEST(DormantCodes, NoReplyIsRoutedByThem) {
    // Both range loops include their last code, so each code from first to last must map to
    // ReplyRoute::None.
    for (int code : {CODE_DORMANT_RECORD_QUERY_10, CODE_DORMANT_RECORD_QUERY_6}) {
        EXPECT_EQ(RouteForCode(code), ReplyRoute::None) << code;
    }
    for (int code = CODE_DORMANT_PULSE_FIRST; code <= CODE_DORMANT_PULSE_LAST; ++code) {
        EXPECT_EQ(RouteForCode(code), ReplyRoute::None) << code;
    }
    for (int code = CODE_DORMANT_NETWORK_FIRST; code <= CODE_DORMANT_NETWORK_LAST; ++code) {
        EXPECT_EQ(RouteForCode(code), ReplyRoute::None) << code;
    }
}

}  // namespace
