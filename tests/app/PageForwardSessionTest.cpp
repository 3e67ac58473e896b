// Replies and Clear reach the pages that take them, through the main window:
// the S model's block 1, the live data that answers a record query, Clear.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>

#include "app/StelvarDlg.h"
#include "controls/TabSheet.h"
#include "link/CommandState.h"
#include "link/Send.h"
#include "pages/models/s_analog/TQ740SSet2Dlg.h"
#include "pages/setup/data_record/Set3.h"
#include "pages/setup/device_setup/TQ740HSet1Dlg.h"
#include "support/MainWindowHarness.h"

namespace {

// The fields are ID, phone, enquiry password and setup password: the queries below go out under
// 111111, and the command rebuilt from a reply is recorded under 654321.
const PhoneBookEntry kDevice{"000041", "13800138000", "111111", "654321"};

// Scans the sheet's pages in tab order and returns the first one of dynamic type Page. It returns
// nullptr when the model's sheet has no such page, so each test asserts on the result before using
// it.
template <class Page>
Page* SheetPage(const MainWindowHarness& h) {
    CTabSheet* sheet = h.dlg->Sheet();
    for (int i = 0; i < sheet->GetPageCount(); ++i)
        if (auto* page = dynamic_cast<Page*>(sheet->GetPage(i))) return page;
    return nullptr;
}

TEST(PageForwards, TheSModelsBlockOneFillsItsAnalogPage) {
    MainWindowHarness h(false, MODEL_TQ740_S);
    h.AddDevice(kDevice);
    h.Connect();
    ASSERT_TRUE(h.Identify(kDevice, "#STA:000041;A00:40;#"));
    auto* analog = SheetPage<CTQ740SSet2Dlg>(h);
    ASSERT_NE(analog, nullptr);

    // Pressing 1006 sends this CHEACK1 query. The reply's DY field is what must land in the analog
    // page's delay box.
    h.fake.On("111111#CHEACK1#").Reply("#STC1:000041;BT:4,2;DY:0500;#");
    h.Press(1006);
    ASSERT_TRUE(h.Finish());
    EXPECT_EQ(h.ResultText(), "Command Success");
    EXPECT_EQ(analog->Text(CTQ740SSet2Dlg::IDC_DELAY), "0500");
    // The page also rebuilt the delay as a command under the setup password, stored under key
    // 12113.
    EXPECT_EQ(g_CommandRecords.at(12113), "654321#DY:0500#");
}

TEST(PageForwards, LiveDataAnsweringARecordQueryReachesTheRecordListAlone) {
    MainWindowHarness h;
    h.AddDevice(kDevice);
    h.Connect();
    ASSERT_TRUE(h.Identify(kDevice, "#STA:000041;K01:0101;O01:01;#"));
    auto* records = SheetPage<CSet3>(h);
    ASSERT_NE(records, nullptr);
    // A snapshot of the shared records to compare against later. The live-data reply carries O01
    // relay states that must not change them.
    const std::map<int, std::string> remembered = g_CommandRecords;

    // The date 2026-12-14, hour 9, minute 5 and count 2 make up the REDEEM query below. It reads
    // as 26 12 14 09 05 02: two digits each for year, month, day, hour, minute and count.
    records->Control<QDateEdit>(CSet3::IDC_RECORD_DATE)->setDate(QDate(2026, 12, 14));
    for (const auto& [id, text] : {std::pair{CSet3::IDC_RECORD_HOUR, "9"},
                                   {CSet3::IDC_RECORD_MINUTE, "5"},
                                   {CSet3::IDC_RECORD_COUNT, "2"}}) {
        auto* list = records->Control<QComboBox>(id);
        list->showPopup();  // the lists are filled when they drop down
        list->hidePopup();
        // Without the pop-up fill above, findText would return -1 and leave nothing chosen.
        list->setCurrentIndex(list->findText(QString::fromLatin1(text)));
    }
    h.fake.On("111111#REDEEM261214090502#").Reply("#STA:000041;A00:55.1;K01:0101;O01:10;#");
    records->Control<QPushButton>(CSet3::IDC_RECORD_QUERY)->click();
    // Lets the click's queued send run before Finish waits for the transaction's end.
    h.Pump();
    ASSERT_TRUE(h.Finish());
    EXPECT_EQ(h.ResultText(), "Command Success");
    // The single live-data reply becomes exactly one row in the record list.
    EXPECT_EQ(records->List().GetItemCount(), 1);
    // The relay page did not take the relay states of the live data.
    EXPECT_EQ(g_CommandRecords, remembered);
}

TEST(PageForwards, ClearReachesEveryPageThatTakesIt) {
    MainWindowHarness h;
    h.AddDevice(kDevice);
    h.Connect();
    ASSERT_TRUE(h.Identify(kDevice, "#STA:000041;K01:0101;O01:01;#"));
    h.fake.On("111111#CHEACK1#").Reply("#STC1:000041;TM:2612151030;OUT1:0005;#");
    h.Press(1006);
    ASSERT_TRUE(h.Finish());
    auto* setup = SheetPage<CTQ740HSet1Dlg>(h);
    ASSERT_NE(setup, nullptr);
    // Checking that the box is filled first means the empty text after Clear proves that Clear
    // reached the page.
    ASSERT_EQ(setup->Text(CTQ740HSet1Dlg::IDC_STATION_ID), "000041");

    // 1011 is the Clear button this test is about.
    h.Press(1011);
    EXPECT_EQ(setup->Text(CTQ740HSet1Dlg::IDC_STATION_ID), "");
}

}  // namespace
