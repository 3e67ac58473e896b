// The page table: the window's sheet, tabs and forwards come from its rows.
#include <gtest/gtest.h>

#include <QTabBar>
#include <map>
#include <string>
#include <vector>

#include "app/PageTable.h"
#include "app/StelvarDlg.h"
#include "controls/DialogPage.h"
#include "controls/TabSheet.h"
#include "link/CommandState.h"
#include "link/Messages.h"
#include "support/SharedStateGuard.h"

namespace {

TEST(PageTable, EveryRowMakesAPageOfItsTemplateThatTakesNoMessagesUntilCreated) {
    for (const PageRow& row : PageTable()) {
        SCOPED_TRACE(row.title);
        std::unique_ptr<CDialogPage> page = row.make(MODEL_VELKOR);
        ASSERT_TRUE(page);
        EXPECT_EQ(page->TemplateId(), row.templateId);
        EXPECT_FALSE(page->IsWindowCreated());
    }
}

// Each model index's sheet: its pages' titles and templates in tab order.
// Those pages and the phone book are the pages whose windows are created.
TEST(PageTable, TheSheetOfEachModelIndexAndThePagesItCreates) {
    struct Page {
        std::string title;
        unsigned templateId;
        bool operator==(const Page&) const = default;
    };
    using Pages = std::vector<Page>;
    const Page setup{"    Device Setup   ", 132}, digital{" Digital Channel ", 149},
        relay{"  Relay Output  ", 150}, record{"  Data Record  ", 134},
        batch{"  Batch Setup  ", 151};
    const Pages analog = {setup, {"   Analog Channel   ", 148}, digital, relay, record, batch};
    // The P shows its power meters in place of the digital inputs.
    const Pages meter = {
        setup, {"   Analog Channel   ", 148}, {"Power Meter Setup", 152}, relay, record, batch};
    // The alarm pages follow the relay page on the sheets of 6 and 7 (and of 0
    // and 3 with version variant 1, which the window never has at start-up).
    const Pages s = {setup,
                     {"   Analog Channel   ", 161},
                     digital,
                     relay,
                     {" AD Alarm Message ", 164},
                     {" IN Alarm Message ", 163},
                     record,
                     batch};
    const Pages velkor = {setup,
                          {"   Analog Channel   ", 165},
                          digital,
                          relay,
                          {" AD Alarm Message ", 159},
                          {" IN Alarm Message ", 163},
                          record,
                          batch};
    struct Case {
        int model;
        std::string caption;  // the main tab of the sheet
        Pages pages;
    };
    const Case cases[] = {
        {MODEL_TQ740_H, "TQ740 H/H2  ", analog}, {MODEL_TQ740_L, "TQ740 L/L2  ", analog},
        {MODEL_TQ740_P, "TQ740 P  ", meter},     {MODEL_TQ740_HX, "TQ740 HX  ", analog},
        {MODEL_TQ740_LX, "TQ740 LX  ", analog},  {MODEL_TQ740_WM, "TQ740 WM  ", analog},
        {MODEL_TQ740_S, "TQ740 S  ", s},         {MODEL_VELKOR, "Velkor  ", velkor},
    };
    SharedStateGuard guard;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        CStelvarDlg dlg(nullptr, c.model);
        EXPECT_EQ(dlg.MainTab()->tabText(1).toStdString(), c.caption);
        Pages shown;
        for (int i = 0; i < dlg.Sheet()->GetPageCount(); ++i)
            shown.push_back({dlg.Sheet()->GetTitle(i), dlg.Sheet()->m_templateIds[i]});
        EXPECT_EQ(shown, c.pages);
        EXPECT_EQ(dlg.Sheet()->GetCurSel(), 0);
        // Index 4 is treated as 1 once the caption is built.
        EXPECT_EQ(dlg.m_nModel, c.model == MODEL_TQ740_LX ? MODEL_TQ740_L : c.model);

        std::vector<unsigned> created;
        std::map<PageRole, std::size_t> next;  // the pages of a role come in the table's order
        for (const PageRow& row : PageTable()) {
            const std::vector<CDialogPage*> pages = dlg.Pages().Of(row.role);
            const std::size_t i = next[row.role]++;
            ASSERT_LT(i, pages.size());
            if (pages[i]->IsWindowCreated()) created.push_back(pages[i]->TemplateId());
        }
        std::vector<unsigned> expected = {135};  // the phone book
        for (const Page& page : c.pages) expected.push_back(page.templateId);
        EXPECT_EQ(created, expected);
    }
}

TEST(PageTable, EachMessageReachesThePagesThatTakeItInItsOrder) {
    auto order = [](unsigned message) {
        std::vector<unsigned> ids;
        for (std::size_t row : RowsTaking(message)) ids.push_back(PageTable()[row].templateId);
        return ids;
    };
    using Ids = std::vector<unsigned>;
    // Tab order, except that block 1 goes to Device Setup and Relay Output
    // before Power Meter Setup (and the S model's analog page, which never
    // shares a sheet with it), and Clear reaches Power Meter Setup last.
    EXPECT_EQ(order(WM_READ1_REPLY), (Ids{132, 150, 161, 152}));
    EXPECT_EQ(order(WM_READ2_REPLY), (Ids{148, 165, 161, 149}));
    EXPECT_EQ(order(WM_READ3_REPLY), (Ids{150}));
    EXPECT_EQ(order(WM_VERSION_REPLY), (Ids{132}));
    EXPECT_EQ(order(WM_DEVICE_STATUS), (Ids{148, 165, 161, 149, 150, 134}));
    EXPECT_EQ(order(WM_STATUS_REPLY), (Ids{150, 134}));
    EXPECT_EQ(order(WM_LIVE_DATA_REPLY), (Ids{134}));
    EXPECT_EQ(order(WM_RECORD_REPLY), (Ids{134}));
    EXPECT_EQ(order(WM_ANALOG_REPLY), (Ids{148, 165, 161}));
    EXPECT_EQ(order(WM_LINK_CLOSED), (Ids{148, 165, 161}));
    // The fourth alarm page (162) is never created.
    EXPECT_EQ(order(WM_ALARM_TEXT_REPLY), (Ids{159, 164, 163, 162}));
    EXPECT_EQ(order(WM_CLEAR_PAGE),
              (Ids{132, 148, 165, 161, 149, 150, 159, 164, 163, 134, 162, 152}));
    EXPECT_EQ(order(WM_RELOAD_PHONE_BOOK), (Ids{135}));
    EXPECT_EQ(order(WM_BATCH_CONTROL), (Ids{151}));
    EXPECT_EQ(order(WM_ENABLE_BAND_SELECTION), (Ids{132}));
    // The dormant pages take nothing.
    for (const PageRow& row : PageTable()) {
        if (row.role != PageRole::Dormant) continue;
        EXPECT_TRUE(row.takes.empty()) << row.templateId;
        EXPECT_TRUE(row.takesLate.empty()) << row.templateId;
    }
}

TEST(PageTable, RowsOfModelsAndVersions) {
    PageRow row{PageRole::Alarm, PageHost::Sheet, "t", 1, Models({6, 7}),
                Models({0, 3}),  nullptr,         {},  {}};
    EXPECT_TRUE(row.OnSheet(7, -1));
    EXPECT_TRUE(row.OnSheet(6, 0));
    EXPECT_FALSE(row.OnSheet(0, -1));
    EXPECT_FALSE(row.OnSheet(3, 0));
    EXPECT_TRUE(row.OnSheet(0, 1));
    EXPECT_TRUE(row.OnSheet(3, 1));
    EXPECT_FALSE(row.OnSheet(1, 1));
    EXPECT_FALSE(row.OnSheet(8, 1));
    row.host = PageHost::HiddenTab3;
    EXPECT_FALSE(row.OnSheet(7, -1));
}

}  // namespace
