// The Power Meter Setup page: four meters, modes chosen in the cells, Set,
// Reset and the RB read-back of block 1.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QKeyEvent>
#include <QTableView>

#include "controls/ListCtrlComboBox.h"
#include "link/CommandCodes.h"
#include "pages/models/power_meter/PowerMeterDlg.h"
#include "support/ListCells.h"
#include "support/MessageBoxRecorder.h"
#include "support/PageHarness.h"

namespace {

using Strings = std::vector<std::string>;
using C = CPowerMeterDlg;

// Each test starts with setup password 654321 on the current device. Column 1 holds the meter
// names, column 2 the modes, and column 0 has zero width.
class PowerMeterPage : public PageTest<CPowerMeterDlg> {
protected:
    PowerMeterPage() { g_CurrentDevice.m_strSetupPassword = "654321"; }

    void OpenMeters() { Open(MODEL_TQ740_P); }
    QTableView* Meters() const { return m_page->MeterList(); }
    CListCtrlComboBox* Editor() const { return m_page->ModeEditor(); }
    // ChooseInCell reports whether the mode could be chosen through the cell editor; ChooseAll
    // stops the test at the first row that fails.
    bool Choose(int row, const std::string& mode) {
        return ChooseInCell(Meters(), Editor(), row, 2, mode);
    }
    Strings Modes() const { return ColumnOf(Meters(), 2); }
    void ChooseAll(const Strings& modes) {
        for (int row = 0; row < 4; ++row) ASSERT_TRUE(Choose(row, modes[row])) << row;
    }
};

// Set puts the four modes on the line under CODE_POWER_METER and remembers the same plain text.
TEST_F(PowerMeterPage, SetSendsTheFourModesAndRemembersThem) {
    OpenMeters();
    EXPECT_EQ(ColumnOf(Meters(), 1),
              (Strings{"Power Meter #1", "Power Meter #2", "Power Meter #3", "Power Meter #4"}));
    EXPECT_EQ(Meters()->columnWidth(0), 0);
    Connect();
    ChooseAll({"Enable", "Disable", "Disable", "Enable"});
    Press(C::IDC_SET);
    ExpectOnTheLine("654321#RB:1001#", CODE_POWER_METER);
    EXPECT_EQ(g_CommandRecords.at(CODE_POWER_METER), "654321#RB:1001#");
}

// In link mode 1 the line gets the text wrapped in an AT+BJSD command ending in CR LF, while the
// record keeps the unwrapped text.
TEST_F(PowerMeterPage, OnTheModemTheLineGetsTheWrappedTextTheMemoryThePlainOne) {
    OpenMeters();
    Connect();
    SetLinkMode(1);
    ChooseAll({"Enable", "Disable", "Disable", "Enable"});
    Press(C::IDC_SET);
    ExpectOnTheLine("AT+BJSD=11,13800138000,654321#RB:1001#\r\n", CODE_POWER_METER);
    EXPECT_EQ(g_CommandRecords.at(CODE_POWER_METER), "654321#RB:1001#");
}

// Reset sends RB:0000 but leaves both the remembered RB:1101 and the modes in the cells unchanged.
TEST_F(PowerMeterPage, ResetDisablesAllAndChangesNothingHere) {
    OpenMeters();
    Connect();
    ChooseAll({"Enable", "Enable", "Disable", "Enable"});
    RememberCommand(CODE_POWER_METER, "654321#RB:1101#");
    Press(C::IDC_RESET);
    ExpectOnTheLine("654321#RB:0000#", CODE_POWER_METER);
    EXPECT_EQ(g_CommandRecords.at(CODE_POWER_METER), "654321#RB:1101#");
    EXPECT_EQ(Modes(), (Strings{"Enable", "Enable", "Disable", "Enable"}));
}

// Each case reopens the page, clears the records and starts from Disable, Enable, Disable, Enable,
// so only rows that get a flag change. "0000" without a closing ';' changes no row and remembers
// an empty RB value.
TEST_F(PowerMeterPage, ReadBackChangesTheRowsWithAFlag) {
    struct Case {
        std::string reply;
        Strings modes;
        std::string remembered;  // empty: nothing
    };
    const Case cases[] = {
        {"#STC1:000041;RB:10;#", {"Enable", "Disable", "Disable", "Enable"}, "654321#RB:10#"},
        {"#STC1:000041;RB:1x01;#", {"Enable", "Enable", "Disable", "Enable"}, "654321#RB:1x01#"},
        {"#STC1:000041;RB:0000", {"Disable", "Enable", "Disable", "Enable"}, "654321#RB:#"},
    };
    for (const Case& c : cases) {
        OpenMeters();
        ClearCommandRecords();
        ChooseAll({"Disable", "Enable", "Disable", "Enable"});
        Deliver(WM_READ1_REPLY, c.reply);
        EXPECT_EQ(Modes(), c.modes) << c.reply;
        EXPECT_EQ(g_CommandRecords.at(CODE_POWER_METER), c.remembered) << c.reply;
    }
}

// The first Set is refused because row 3 has no mode. After the clear all four cells are empty, so
// the second Set is refused too. Both boxes have the caption "Error", and nothing is written.
TEST_F(PowerMeterPage, SetRefusesWhileAModeIsMissing) {
    OpenMeters();
    Connect();
    MessageBoxRecorder boxes;
    for (int row = 0; row < 3; ++row) ASSERT_TRUE(Choose(row, "Enable"));
    Press(C::IDC_SET);
    ChooseAll({"Enable", "Enable", "Enable", "Enable"});
    Deliver(WM_CLEAR_PAGE);
    EXPECT_EQ(Modes(), Strings(4, ""));
    Press(C::IDC_SET);
    ASSERT_EQ(boxes.calls.size(), 2u);
    for (const MessageBoxCall& call : boxes.calls) {
        EXPECT_EQ(call.text, "Operation Mode setup is incomplete,please check!");
        EXPECT_EQ(call.caption, "Error");
    }
    ExpectNothingWritten();
}

// A clear while the editor is open hides the editor and empties every cell, but row 3 stays
// current and focus returns to the table.
TEST_F(PowerMeterPage, ClearEndsAnOpenEdit) {
    OpenMeters();
    ASSERT_TRUE(ShowActive(m_sheet.get()));
    ChooseAll({"Enable", "Disable", "Disable", "Enable"});
    ClickCell(Meters(), 3, 2);
    ASSERT_FALSE(Editor()->isHidden());
    Deliver(WM_CLEAR_PAGE);
    EXPECT_TRUE(Editor()->isHidden());
    EXPECT_EQ(Modes(), Strings(4, ""));
    EXPECT_EQ(Meters()->currentIndex().row(), 3);
    EXPECT_TRUE(Meters()->hasFocus());
}

// Without a connection only the connect message appears, not the mode refusal, so the ready check
// runs before the modes are read.
TEST_F(PowerMeterPage, TheReadyCheckComesBeforeTheModes) {
    OpenMeters();  // not connected, no modes
    MessageBoxRecorder boxes;
    Press(C::IDC_SET);
    ASSERT_EQ(boxes.calls.size(), 1u);
    EXPECT_EQ(boxes.calls[0].text, "Before Setup Command ,please Connect!");
    EXPECT_TRUE(g_CommandRecords.empty());
}

// The editor opens only over column 2, takes focus and shows "Disable", its first entry. Clicking
// another cell closes it and leaves row 1's mode empty.
TEST_F(PowerMeterPage, TheEditorOpensOverTheModeCellOnly) {
    OpenMeters();
    Connect();
    ASSERT_TRUE(ShowActive(m_sheet.get()));
    EXPECT_TRUE(Meters()->horizontalHeader()->sectionsMovable());
    ClickCell(Meters(), 1, 2);
    ASSERT_FALSE(Editor()->isHidden());
    EXPECT_TRUE(Editor()->hasFocus());
    EXPECT_EQ(FromQ(Editor()->currentText()), "Disable");
    EXPECT_EQ(EntriesOf(Editor()), (Strings{"Disable", "Enable"}));
    // Clicking elsewhere leaves the cell empty.
    ClickCell(Meters(), 2, 1);
    EXPECT_TRUE(Editor()->isHidden());
    EXPECT_EQ(CellOf(Meters(), 1, 2), "");

    // Set while the editor is open uses the cell's old text.
    ChooseAll({"Enable", "Disable", "Disable", "Enable"});
    // The editor's change to index 0 is not yet in the cell, so Set still sends the cell texts as
    // RB:1001.
    ClickCell(Meters(), 0, 2);
    Editor()->setCurrentIndex(0);
    Press(C::IDC_SET);
    ExpectOnTheLine("654321#RB:1001#", CODE_POWER_METER);
}

// Return and Escape are both accepted by the page; neither changes a mode nor hides the page.
TEST_F(PowerMeterPage, EnterAndEscapeLeaveTheListAlone) {
    OpenMeters();
    ChooseAll({"Enable", "Disable", "Disable", "Enable"});
    const bool shown = !m_page->isHidden();
    for (int key : {Qt::Key_Return, Qt::Key_Escape}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(m_page.get(), &press);
        EXPECT_TRUE(press.isAccepted());  // taken here, never passed up
    }
    EXPECT_EQ(Modes(), (Strings{"Enable", "Disable", "Disable", "Enable"}));
    EXPECT_EQ(!m_page->isHidden(), shown);  // Escape does not hide the page
}

// The drop-down's own list, on a real display.
class PowerMeterPageOnScreen : public PowerMeterPage {
protected:
    // Skips the test when drop-down lists cannot show, since the test needs the editor's real
    // popup.
    void SetUp() override {
        if (!PopupsShow()) GTEST_SKIP() << "a drop-down opens on a real display only";
    }
};

// The first drop-down opened on row 2 sets row 2 only: Down moves from "Disable" to "Enable",
// Return confirms it and closes the editor.
TEST_F(PowerMeterPageOnScreen, TheFirstDropDownChoosesForTheClickedRow) {
    OpenMeters();
    ASSERT_TRUE(ShowActive(m_sheet.get()));
    ClickCell(Meters(), 2, 2);
    ASSERT_TRUE(OpenEditorList(Editor()));
    TypeKey(Qt::Key_Down);
    TypeKey(Qt::Key_Return);
    EXPECT_EQ(Modes(), (Strings{"", "", "Enable", ""}));
    EXPECT_TRUE(Editor()->isHidden());
}

}  // namespace
