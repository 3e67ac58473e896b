// The Digital Channel page: rows from the status reply, modes chosen in the
// cells, the PA command and its read-back, the hidden pulse group.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>

#include "controls/ListCtrlComboBox.h"
#include "link/CommandCodes.h"
#include "pages/setup/digital/TQ740HSet3Dlg.h"
#include "support/ListCells.h"
#include "support/MessageBoxRecorder.h"
#include "support/PageHarness.h"

namespace {

using Strings = std::vector<std::string>;
using C = CTQ740HSet3Dlg;

// The fixture sets the setup password to 654321, and every command the page writes begins with it.
class DigitalChannelPage : public PageTest<CTQ740HSet3Dlg> {
protected:
    DigitalChannelPage() { g_CurrentDevice.m_strSetupPassword = "654321"; }

    // The page after the first status reply of a device with this many inputs.
    void OpenWithInputs(int inputs, int model = MODEL_VELKOR) {
        // The input count is set after Open and before the status reply, because the rows are
        // built when that reply arrives; five inputs on the Velkor give nine rows.
        Open(model);
        g_DeviceProfile.m_nInputCount = inputs;
        Deliver(WM_DEVICE_STATUS, "#STA:K01:00000;#");
    }
    QTableView* List() const { return m_page->InputList(); }
    bool Choose(int row, const std::string& mode) {
        // The mode is model column 2, edited through the page's own combo editor, and Choose
        // reports whether the entry could be chosen there.
        return ChooseInCell(List(), m_page->ModeEditor(), row, 2, mode);
    }
    Strings Modes() const { return ColumnOf(List(), 2); }
    CListCtrlComboBox* Editor() const { return m_page->ModeEditor(); }
    void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::keyClick(Editor(), key, mods);
    }
    // The edit a key move posted has begun at the row.
    bool EditBegunAt(int row) {
        // The next row's edit is posted rather than begun inside the key handler, so this polls
        // until the editor is shown on the expected row.
        return WaitUntil([&] { return !Editor()->isHidden() && Editor()->Row() == row; });
    }
};

// kPowerSet is what the power source row offers, and kAlarmSet is what each alarm row offers.
const Strings kPowerSet = {"No Alarm", "AC Power Resume Alarm", "AC Power Loss Alarm",
                           "AC Power Resume/Loss Alarm"};
const Strings kAlarmSet = {"Channel Disable", "NO - Close Triggered Alarm",
                           "NC - Open Triggered Alarm", "Change State Triggered Alarm"};

TEST_F(DigitalChannelPage, ModesChosenInTheCellsGoOutInOnePaCommand) {
    OpenWithInputs(5);
    EXPECT_EQ(ColumnOf(List(), 1),
              (Strings{"Power Source", "Digital Input_01", "Digital Input_02", "Digital Input_03",
                       "Digital Input_04", "Digital Input_11", "Digital Input_12",
                       "Digital Input_13", "Digital Input_14"}));
    // Freshly built rows carry no mode, so Set must not be able to send defaults nobody chose.
    EXPECT_EQ(Modes(), Strings(9, ""));
    Connect();

    const Strings chosen = {"No Alarm", "NO - Close Triggered Alarm", "Channel Disable",
                            "Change State Triggered Alarm"};
    for (int row = 0; row < 9; ++row)
        ASSERT_TRUE(Choose(row, row < 4 ? chosen[row] : "On/Off Channel")) << row;
    Press(C::IDC_SET);
    // Row 1's NO - Close is sent as 2 and row 3's Change State as 4. The record for this code is
    // stored with the same text.
    ExpectOnTheLine("654321#PA:02040000000#", CODE_DIGITAL_MODES);
    EXPECT_EQ(g_CommandRecords.at(CODE_DIGITAL_MODES), "654321#PA:02040000000#");
}

TEST_F(DigitalChannelPage, EachRowOffersItsOwnModesOverItsCell) {
    OpenWithInputs(5);
    CListCtrlComboBox* editor = m_page->ModeEditor();
    struct Case {
        int row;
        int column;
        Strings offered;  // empty: no drop-down
    };
    const Case cases[] = {
        {0, 2, kPowerSet},
        {1, 2, kAlarmSet},
        {4, 2, {"On/Off Channel"}},
        {3, 1, {}},
    };
    for (const Case& c : cases) {
        // The editor is hidden before each click, so seeing it shown again proves this click
        // opened it.
        editor->hide();
        ClickCell(List(), c.row, c.column);
        // A click in the name column opens no editor.
        if (c.offered.empty()) {
            EXPECT_TRUE(editor->isHidden()) << c.row;
            continue;
        }
        ASSERT_FALSE(editor->isHidden()) << c.row;
        EXPECT_EQ(EntriesOf(editor), c.offered) << c.row;
        // Over the cell, the first choice up for a cell without a mode.
        EXPECT_TRUE(
            List()->visualRect(List()->model()->index(c.row, 2)).intersects(editor->geometry()));
        // A cell without a mode shows the editor with its first entry highlighted.
        EXPECT_EQ(editor->currentIndex(), 0);
    }
}

TEST_F(DigitalChannelPage, TheEditorTakesItsKeysBeforeThePage) {
    OpenWithInputs(5);
    CListCtrlComboBox* editor = m_page->ModeEditor();
    ClickCell(List(), 1, 2);
    ASSERT_FALSE(editor->isHidden());
    QTest::keyClick(editor, Qt::Key_Down);
    QTest::keyClick(editor, Qt::Key_Return);
    // Down moves from the first entry to the second, and Return writes it into row 1.
    EXPECT_EQ(Modes()[1], "NO - Close Triggered Alarm");
    // The next row's edit begins once the key has been handled.
    ASSERT_TRUE(WaitUntil([&] { return !editor->isHidden() && editor->Row() == 2; }));
    QTest::keyClick(editor, Qt::Key_Escape);
    // Escape hides the editor without writing, so row 2 keeps its empty mode.
    EXPECT_TRUE(editor->isHidden());
    EXPECT_EQ(Modes()[2], "");
}

TEST_F(DigitalChannelPage, AKeyMoveOffersTheNextRowsOwnModes) {
    OpenWithInputs(5);
    struct Case {
        int row;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        int next;
        Strings offered;
    };
    const Case cases[] = {
        {0, Qt::Key_Tab, Qt::NoModifier, 1, kAlarmSet},
        {0, Qt::Key_Return, Qt::NoModifier, 1, kAlarmSet},
        {3, Qt::Key_Tab, Qt::NoModifier, 4, {"On/Off Channel"}},
        {4, Qt::Key_Backtab, Qt::ShiftModifier, 3, kAlarmSet},
        {8, Qt::Key_Return, Qt::ControlModifier, 0, kPowerSet},
    };
    for (const Case& c : cases) {
        // Clearing the page before each case empties every mode, so the next row always opens at
        // index 0.
        Deliver(WM_CLEAR_PAGE);
        ClickCell(List(), c.row, 2);
        ASSERT_TRUE(EditBegunAt(c.row)) << c.row;
        Key(c.key, c.mods);
        // Tab and Return move down one row, Shift+Backtab moves up one, and Ctrl+Return on the
        // last row wraps around to row 0.
        ASSERT_TRUE(EditBegunAt(c.next)) << c.row << " " << c.key;
        EXPECT_EQ(EntriesOf(Editor()), c.offered) << c.row << " " << c.key;
        EXPECT_EQ(Editor()->currentIndex(), 0) << c.row << " " << c.key;
    }
}

TEST_F(DigitalChannelPage, ModesChosenWithTheKeysGoOutADigitPerRow) {
    OpenWithInputs(5);
    Connect();
    // From the last row Ctrl+Enter wraps to the power source; each Enter
    // writes the highlighted mode and moves on.
    ClickCell(List(), 8, 2);
    ASSERT_TRUE(EditBegunAt(8));
    Key(Qt::Key_Return, Qt::ControlModifier);
    // These are the Down presses per row: one on row 1 gives NO - Close, and three on row 3 give
    // Change State. Rows with none take their first entry.
    const int downs[] = {0, 1, 0, 3, 0, 0, 0, 0};
    for (int row = 0; row < 8; ++row) {
        ASSERT_TRUE(EditBegunAt(row)) << row;
        for (int i = 0; i < downs[row]; ++i) Key(Qt::Key_Down);
        Key(Qt::Key_Return);
    }
    // The loop only presses Enter on rows 0 to 7, so row 8's On/Off Channel comes from the
    // Ctrl+Enter before it.
    EXPECT_EQ(Modes(), (Strings{"No Alarm", "NO - Close Triggered Alarm", "Channel Disable",
                                "Change State Triggered Alarm", "On/Off Channel", "On/Off Channel",
                                "On/Off Channel", "On/Off Channel", "On/Off Channel"}));
    Press(C::IDC_SET);
    ExpectOnTheLine("654321#PA:02040000000#", CODE_DIGITAL_MODES);
}

TEST_F(DigitalChannelPage, TheEditorCoversItsColumnWhereverItIsDragged) {
    OpenWithInputs(5);
    QHeaderView* header = List()->horizontalHeader();
    EXPECT_TRUE(header->sectionsMovable());
    auto cellCentre = [&](int row) {
        return List()->visualRect(List()->model()->index(row, 2)).center();
    };
    // Moving the section changes only the visual order; the model column of the mode stays 2.
    header->moveSection(2, 1);  // "Operation Mode" before "Channel List"
    ClickCell(List(), 3, 2);
    ASSERT_TRUE(EditBegunAt(3));
    EXPECT_TRUE(Editor()->geometry().contains(cellCentre(3)));
    // Dragged back while the editor is shown, the editor goes along.
    header->moveSection(1, 2);
    EXPECT_TRUE(Editor()->geometry().contains(cellCentre(3)));
    Key(Qt::Key_Down);
    Key(Qt::Key_Return);
    EXPECT_EQ(Modes()[3], "NO - Close Triggered Alarm");
    // Neither header move changes the model, so column 1 still holds the row names.
    EXPECT_EQ(CellOf(List(), 3, 1), "Digital Input_03");
}

TEST_F(DigitalChannelPage, ThePulseGroupIsShortenedByModel) {
    Open(MODEL_TQ740_H);
    // The H model's group height is the baseline, and each other model must be shorter by its
    // listed amount.
    const int full = m_page->Control(C::IDC_PULSE_GROUP)->height();
    const std::pair<int, int> cases[] = {{MODEL_TQ740_L, 50},
                                         {MODEL_TQ740_WM, 170},
                                         {MODEL_TQ740_S, 130},
                                         {MODEL_VELKOR, 80},
                                         {MODEL_TQ740_HX, 0}};
    for (const auto& [model, shorter] : cases) {
        Open(model);
        EXPECT_EQ(m_page->Control(C::IDC_PULSE_GROUP)->height(), full - shorter) << model;
    }
}

TEST_F(DigitalChannelPage, ReadBackFillsTheModesAndSetWaitsForAKnownOne) {
    OpenWithInputs(5);
    Connect();
    // Digit 1 on alarm row 1 has no alarm mode and shows as Undefined, and the on/off rows are
    // filled as On/Off Channel.
    Deliver(WM_READ2_REPLY, "#STC2:A00:1,2;PA:31240000000;#");
    EXPECT_EQ(Modes(), (Strings{"AC Power Loss Alarm", "Undefined", "NO - Close Triggered Alarm",
                                "Change State Triggered Alarm", "On/Off Channel", "On/Off Channel",
                                "On/Off Channel", "On/Off Channel", "On/Off Channel"}));
    // The PA value read back is remembered as the command that would set it.
    EXPECT_EQ(g_CommandRecords.at(CODE_DIGITAL_MODES), "654321#PA:31240000000#");

    {
        MessageBoxRecorder boxes;
        // Set refuses while a row shows Undefined: one box with caption Error, and nothing
        // written.
        Restart();
        Press(C::IDC_SET);
        ASSERT_EQ(boxes.calls.size(), 1u);
        EXPECT_EQ(boxes.calls[0].text, "Operation Mode setup is incomplete,please check!");
        EXPECT_EQ(boxes.calls[0].caption, "Error");
        ExpectNothingWritten();
    }
    ASSERT_TRUE(Choose(1, "NC - Open Triggered Alarm"));
    Press(C::IDC_SET);
    // Choosing NC for row 1 turns its digit from 1 into 3.
    ExpectOnTheLine("654321#PA:33240000000#", CODE_DIGITAL_MODES);
}

TEST_F(DigitalChannelPage, SetBeforeAnyStatusReplyIsIncomplete) {
    Open();
    Connect();
    MessageBoxRecorder boxes;
    Press(C::IDC_SET);
    // Before any status reply there are no rows, so Set gives the same incomplete refusal.
    EXPECT_EQ(boxes.Texts(), Strings{"Operation Mode setup is incomplete,please check!"});
    ExpectNothingWritten();
}

TEST_F(DigitalChannelPage, ClearEmptiesTheModesAndKeepsTheRows) {
    OpenWithInputs(5);
    Deliver(WM_READ2_REPLY, "#STC2:PA:02040000000;#");
    Edit(C::IDC_PULSE_EDIT_2)->setText("00000012");
    Deliver(WM_CLEAR_PAGE);
    EXPECT_EQ(Modes(), Strings(9, ""));
    // Clearing leaves all nine rows in place and empties only their modes and the pulse edits.
    EXPECT_EQ(List()->model()->rowCount(), 9);
    EXPECT_EQ(Text(C::IDC_PULSE_EDIT_2), "");
}

TEST_F(DigitalChannelPage, PulseStartZeroIsPaddedAndSentUnchanged) {
    Open();
    // With the default Open, the pulse group is hidden, yet its edits and send buttons still work
    // below.
    EXPECT_TRUE(m_page->Control(C::IDC_PULSE_GROUP)->isHidden());
    Connect();
    SetText(C::IDC_PULSE_EDIT_1, "123");
    LoseFocus(C::IDC_PULSE_EDIT_1);
    // Leaving the edit pads the value to eight characters with leading zeros.
    EXPECT_EQ(Text(C::IDC_PULSE_EDIT_1), "00000123");
    Press(C::IDC_PULSE_SEND_1);
    ExpectOnTheLine("654321#LP1:00000123#", CODE_PULSE_START_ZERO + 1);
    // Record 13002 is the one filled by the send under CODE_PULSE_START_ZERO + 1, so edit n uses
    // that base plus n.
    EXPECT_EQ(g_CommandRecords.at(13002), "654321#LP1:00000123#");

    MessageBoxRecorder boxes;
    SetText(C::IDC_PULSE_EDIT_3, "123456789");  // set by the program: not cut
    LoseFocus(C::IDC_PULSE_EDIT_3);
    ASSERT_EQ(boxes.calls.size(), 1u);
    EXPECT_EQ(boxes.calls[0].text, "Start Zero is error !");
    EXPECT_EQ(boxes.calls[0].caption, kProgramName);
    // Too long a value gives one box with the program's name as caption, and the edit is emptied.
    EXPECT_EQ(Text(C::IDC_PULSE_EDIT_3), "");
    Restart();
    Press(C::IDC_PULSE_SEND_3);
    // Sending the emptied edit is refused with its own message, and nothing is written.
    EXPECT_EQ(boxes.calls.back().text, "Pulse Start Zero is empty!");
    ExpectNothingWritten();
}

// The drop-down's own list, on a real display.
class DigitalChannelPageOnScreen : public DigitalChannelPage {
protected:
    void SetUp() override {
        // Without popups the drop-down list never opens, so each test here is skipped.
        if (!PopupsShow()) GTEST_SKIP() << "a drop-down opens on a real display only";
    }
};

TEST_F(DigitalChannelPageOnScreen, TheFirstDropDownChoosesForTheClickedRow) {
    OpenWithInputs(5);
    ASSERT_TRUE(ShowActive(m_sheet.get()));
    ClickCell(List(), 1, 2);
    ASSERT_TRUE(OpenEditorList(Editor()));
    TypeKey(Qt::Key_Down);
    TypeKey(Qt::Key_Down);
    TypeKey(Qt::Key_Return);
    // Two Downs from the first alarm entry reach NC, the third. Choosing it from the open list
    // writes row 1 and hides the editor.
    EXPECT_EQ(Modes()[1], "NC - Open Triggered Alarm");
    EXPECT_TRUE(Editor()->isHidden());
}

}  // namespace
