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

namespace {

std::vector<std::string> SheetTitles(const CStelvarDlg& dlg) {
    std::vector<std::string> titles;
    for (int i = 0; i < dlg.Sheet()->GetPageCount(); ++i)
        titles.push_back(dlg.Sheet()->GetTitle(i));
    return titles;
}

TEST(PageTable, EveryRowMakesAPageOfItsTemplateThatTakesNoMessagesUntilCreated) {
    for (const PageRow& row : PageTable()) {
        SCOPED_TRACE(row.title);
        std::unique_ptr<CDialogPage> page = row.make(MODEL_VELKOR);
        ASSERT_TRUE(page);
        EXPECT_EQ(page->TemplateId(), row.templateId);
        EXPECT_FALSE(page->IsWindowCreated());
    }
}

TEST(PageTable, TheSheetOfEachModelIndex) {
    struct Case {
        int model;
        std::string caption;  // the main tab of the sheet
        std::vector<std::string> titles;
    };
    const std::vector<std::string> analog = {"    Device Setup   ", "   Analog Channel   ",
                                             " Digital Channel ",   "  Relay Output  ",
                                             "  Data Record  ",     "  Batch Setup  "};
    // The P shows its power meters in place of the digital inputs.
    const std::vector<std::string> meter = {"    Device Setup   ", "   Analog Channel   ",
                                            "Power Meter Setup",   "  Relay Output  ",
                                            "  Data Record  ",     "  Batch Setup  "};
    // The alarm pages follow the relay page on the sheets of 6 and 7 (and of 0
    // and 3 with version variant 1, which the window never has at start-up);
    // the sheet of 6 has the same titles as that of 7.
    const std::vector<std::string> velkor = {
        "    Device Setup   ", "   Analog Channel   ", " Digital Channel ", "  Relay Output  ",
        " AD Alarm Message ",  " IN Alarm Message ",   "  Data Record  ",   "  Batch Setup  "};
    const Case cases[] = {
        {MODEL_TQ740_H, "TQ740 H/H2  ", analog}, {MODEL_TQ740_L, "TQ740 L/L2  ", analog},
        {MODEL_TQ740_P, "TQ740 P  ", meter},     {MODEL_TQ740_HX, "TQ740 HX  ", analog},
        {MODEL_TQ740_LX, "TQ740 LX  ", analog},  {MODEL_TQ740_WM, "TQ740 WM  ", analog},
        {MODEL_TQ740_S, "TQ740 S  ", velkor},    {MODEL_VELKOR, "Velkor  ", velkor},
    };
    const DeviceProfile saved = g_DeviceProfile;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        CStelvarDlg dlg(nullptr, c.model);
        EXPECT_EQ(dlg.MainTab()->tabText(1).toStdString(), c.caption);
        EXPECT_EQ(SheetTitles(dlg), c.titles);
        EXPECT_EQ(dlg.Sheet()->GetCurSel(), 0);
        // Index 4 is treated as 1 once the caption is built.
        EXPECT_EQ(dlg.m_nModel, c.model == MODEL_TQ740_LX ? MODEL_TQ740_L : c.model);
    }
    g_DeviceProfile = saved;
}

TEST(PageTable, APageIsCreatedExactlyWhenItsRowPutsItOnTheSheetOrTheTabs) {
    const DeviceProfile saved = g_DeviceProfile;
    for (int model = 0; model <= 7; ++model) {
        SCOPED_TRACE(model);
        CStelvarDlg dlg(nullptr, model);
        const int shown = dlg.m_nModel;
        // The pages of a role come in the table's order.
        std::map<PageRole, std::size_t> next;
        for (const PageRow& row : PageTable()) {
            SCOPED_TRACE(row.title);
            const std::vector<CDialogPage*> pages = dlg.Pages().Of(row.role);
            const std::size_t i = next[row.role]++;
            ASSERT_LT(i, pages.size());
            CDialogPage* page = pages[i];
            const bool onSheet = row.OnSheet(shown, GetDeviceProfile().m_nVersion);
            const bool created = row.host == PageHost::PhoneBookTab || onSheet;
            EXPECT_EQ(page->IsWindowCreated(), created);
            EXPECT_EQ(dlg.Sheet()->IndexOf(page) >= 0, onSheet);
            if (onSheet) {
                EXPECT_EQ(dlg.Sheet()->m_templateIds[dlg.Sheet()->IndexOf(page)], row.templateId);
            }
        }
    }
    g_DeviceProfile = saved;
}

TEST(PageTable, RowsOfModelsAndVersions) {
    PageRow row{PageRole::Alarm, PageHost::Sheet, "t", 1, Models({6, 7}), Models({0, 3}), nullptr};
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
