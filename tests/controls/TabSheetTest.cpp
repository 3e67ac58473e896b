/*
 * Checks CTabSheet and CDialogPage together. The fixture adds three recording pages to a sheet
 * with AddPage, each under its own template id, and shows the sheet. The tests select tabs with
 * SetCurSel or by clicking the tab bar and compare which pages are visible. Further tests check
 * that a disabled tab refuses a click, that a page never added to a sheet takes no messages, and
 * that Enter and Escape stop at a page's edit.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

#include "controls/DialogPage.h"
#include "controls/TabSheet.h"

namespace {

// Counts every message that reaches OnMessage and answers each with 1. BuildControls gives the
// page one edit with id 1042, the target of the key tests.
class RecordingPage : public CDialogPage {
public:
    explicit RecordingPage(unsigned templateId = 999) : CDialogPage(templateId) {}
    int messages = 0;
    QLineEdit* edit = nullptr;

protected:
    void BuildControls() override { edit = WithId(new QLineEdit(this), 1042); }
    LRESULT OnMessage(unsigned, WPARAM, LPARAM) override {
        ++messages;
        return 1;
    }
};

struct Sheet : ::testing::Test {
    CTabSheet sheet;
    // Distinct template ids, so each tab's recorded id can be matched to its own page.
    RecordingPage pages[3] = {RecordingPage(132), RecordingPage(134), RecordingPage(151)};
    void SetUp() override {
        sheet.resize(600, 400);
        for (int i = 0; i < 3; ++i)
            sheet.AddPage("page " + std::to_string(i), &pages[i], pages[i].TemplateId());
        sheet.show();
    }
    // Visibility of the three pages in order, compared with one expected vector per check.
    std::vector<bool> Shown() const {
        std::vector<bool> v;
        for (const auto& p : pages) v.push_back(p.isVisible());
        return v;
    }
};

TEST_F(Sheet, FirstPageShownTheOthersHidden) {
    EXPECT_EQ(Shown(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(sheet.GetTitle(1), "page 1");
    // Each tab keeps the template of the page it made; the main window's rows
    // are checked against their pages in tests/app/PageTableTest.cpp.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(sheet.m_templateIds[i], pages[i].TemplateId());
        EXPECT_EQ(sheet.GetPage(i), &pages[i]);
        EXPECT_TRUE(pages[i].IsWindowCreated());
    }
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(sheet.IsPageEnabled(i));
    // Pages sit below the tab row, inside the sheet.
    EXPECT_GT(pages[0].geometry().top(), sheet.TabBar()->geometry().bottom());
    EXPECT_TRUE(sheet.rect().contains(pages[0].geometry()));
}

TEST_F(Sheet, SetCurSelEdgeCases) {
    // SetCurSel returns the index that was current before the call: 0 on this first move.
    EXPECT_EQ(sheet.SetCurSel(2), 0);
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(sheet.SetCurSel(2), 2);    // the current index: nothing else happens
    EXPECT_EQ(sheet.SetCurSel(3), -1);   // the page count
    EXPECT_EQ(sheet.SetCurSel(-1), -1);  // refused, not read out of range
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(sheet.GetCurSel(), 2);
    EXPECT_EQ(sheet.TabBar()->currentIndex(), 2);
}

TEST_F(Sheet, PressingATabShowsItsPageOnly) {
    QTabBar* bar = sheet.TabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
    EXPECT_EQ(Shown(), (std::vector<bool>{false, true, false}));
    // A second click on the tab already current changes nothing.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
    EXPECT_EQ(Shown(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(sheet.GetCurSel(), 1);
}

TEST_F(Sheet, ADisabledPageRefusesTheClick) {
    // Clearing the flag directly disables tab 1 without any setter.
    sheet.m_enabled[1] = 0;
    QTabBar* bar = sheet.TabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
    EXPECT_EQ(Shown(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(bar->currentIndex(), 0);
}

// A page never passed to AddPage answers a sent message with 0 and drops a posted one when it is
// dispatched; neither reaches its OnMessage. The added page answers 1 from OnMessage and counts
// exactly one message.
TEST(DialogPage, ANeverCreatedPageTakesNoMessages) {
    RecordingPage created, neverCreated;
    CTabSheet sheet;
    sheet.AddPage("x", &created, 1);
    std::string reply = "#STC1:...#";
    EXPECT_EQ(SendMessage(&created, WM_READ1_REPLY, 0, TextParam(reply)), 1);
    EXPECT_EQ(SendMessage(&neverCreated, WM_READ1_REPLY, 0, TextParam(reply)), 0);
    PostMessage(&neverCreated, WM_CLEAR_PAGE);
    neverCreated.DispatchPostedMessages();
    EXPECT_EQ(created.messages, 1);
    EXPECT_EQ(neverCreated.messages, 0);
}

TEST(DialogPage, EnterAndEscapeAreSwallowed) {
    RecordingPage page;
    CTabSheet sheet;
    sheet.AddPage("x", &page, 1);
    // An accepted key event is not passed on from the edit to its parent widgets.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(page.edit, &enter);
    QCoreApplication::sendEvent(page.edit, &escape);
    EXPECT_TRUE(enter.isAccepted());
    EXPECT_TRUE(escape.isAccepted());
}

}  // namespace
