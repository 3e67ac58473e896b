// The Relay Output page: the layout from the status reply, the three
// read-backs, relay selection and the O, OT and OC commands.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>

#include "controls/ListCtrlComboBox.h"
#include "link/CommandCodes.h"
#include "pages/setup/relay/TQ740HSet4Dlg.h"
#include "support/ListCells.h"
#include "support/MessageBoxRecorder.h"
#include "support/PageHarness.h"

namespace {

using Strings = std::vector<std::string>;
using C = CTQ740HSet4Dlg;

// Flag strings for relays 1 and 2: relay 1's has positions 0 and 16 set, relay 2's is one
// character long and sets only position 0.
const char* const kBlock3 = "#STC3:COUT1:10000000000000001000000000;COUT2:1;#";

// Every command line and stored command record is expected to begin with this setup password.
class RelayOutputPage : public PageTest<CTQ740HSet4Dlg> {
protected:
    RelayOutputPage() { g_CurrentDevice.m_strSetupPassword = "654321"; }

    // The page after the first status reply of a device with this many relays.
    void OpenWithRelays(int relays, int model = MODEL_VELKOR) {
        Open(model);
        g_DeviceProfile.m_nRelayCount = relays;
        // The first status reply carries one '0' per relay after O01, in step with the relay count
        // set in the profile.
        Deliver(WM_DEVICE_STATUS, "#STA:O01:" + std::string(relays, '0') + ";#");
    }
    QTableView* Overview() const { return m_page->Overview(); }
    QTableView* Alarms() const { return m_page->AlarmList(); }
    // The overview's row for a relay (1 up).
    std::string Cell(int row, int relay) const { return CellOf(Overview(), row, relay + 1); }
    // The tests expect an icon only on the switch cell of a relay reported as on.
    bool HasIcon(int row, int relay) const {
        return !Overview()->model()->index(row, relay + 1).data(Qt::DecorationRole).isNull();
    }
    // Foreground colour marks states: on is black and off grey in the overview, on is red in the
    // alarm list.
    QColor Ink(QTableView* list, int row, int column) const {
        return list->model()->index(row, column).data(Qt::ForegroundRole).value<QBrush>().color();
    }
    // The alarm list's "On" rows.
    Strings OnRows() const {
        Strings on;
        for (int row = 0; row < Alarms()->model()->rowCount(); ++row)
            if (CellOf(Alarms(), row, 2) == "On") on.push_back(CellOf(Alarms(), row, 1));
        return on;
    }
};

TEST_F(RelayOutputPage, LaterStatusRepliesShowAndRememberTheSwitchStates) {
    OpenWithRelays(2);
    // Column 0 is blank, column 1 holds labels and each relay has one column after them, so
    // Cell(row, relay) reads column relay + 1.
    EXPECT_EQ(Overview()->model()->columnCount(), 4);
    // Operation mode and time lapse take rows 0 and 1, then one row per alarm flag (20 for this
    // model), so flag position n lands on row n + 2.
    EXPECT_EQ(Overview()->model()->rowCount(), 22);
    EXPECT_EQ(CellOf(Overview(), 0, 1), "Operation Mode");
    EXPECT_EQ(CellOf(Overview(), 2, 1), "Humidity");
    // The first reply only lays out the table and stores no command records.
    EXPECT_EQ(Cell(0, 1), "");  // the first reply only lays out
    EXPECT_TRUE(g_CommandRecords.empty());

    // O01:10 gives relay 1 the first digit, '1', and relay 2 the second, '0'.
    Deliver(WM_STATUS_REPLY, "#STA:K01:00000;O01:10;A00:23.5;#");
    EXPECT_EQ(Cell(0, 1), "1");
    EXPECT_TRUE(HasIcon(0, 1));
    EXPECT_EQ(Cell(0, 2), "0");
    EXPECT_FALSE(HasIcon(0, 2));
    // Column 3 is relay 2, off and grey; column 2 is relay 1, on and black.
    EXPECT_EQ(Ink(Overview(), 0, 3), QColor(0x80, 0x80, 0x80));
    EXPECT_EQ(Ink(Overview(), 0, 2), QColor(Qt::black));
    // Each later status reply also stores an O command per relay, keyed 14011 for relay 1 and
    // 14021 for relay 2.
    EXPECT_EQ(g_CommandRecords.at(14011), "654321#O1:1#");
    EXPECT_EQ(g_CommandRecords.at(14021), "654321#O2:0#");
}

TEST_F(RelayOutputPage, BlockOneBringsTheTimeLapsesEvenWhenEmpty) {
    OpenWithRelays(2);
    // An empty OUT2 value is taken as it is: the cell becomes empty and the stored OT command has
    // nothing after the colon.
    Deliver(WM_READ1_REPLY, "#STC1:000041;TM:2612150830;OUT1:0005;OUT2:;#");
    EXPECT_EQ(Cell(1, 1), "0005");
    EXPECT_EQ(Cell(1, 2), "");
    EXPECT_EQ(g_CommandRecords.at(14012), "654321#OT1:0005#");
    EXPECT_EQ(g_CommandRecords.at(14022), "654321#OT2:#");
}

TEST_F(RelayOutputPage, SelectedRelayShowsItsAlarmsAndSetSendsThem) {
    OpenWithRelays(2);
    Connect();
    // Block 3 stores one OC command per relay with its flag string unchanged and fills the
    // overview's alarm rows.
    Deliver(WM_READ3_REPLY, kBlock3);
    EXPECT_EQ(g_CommandRecords.at(14013), "654321#OC1:10000000000000001000000000#");
    EXPECT_EQ(g_CommandRecords.at(14023), "654321#OC2:1#");
    EXPECT_EQ(Cell(2, 1), "1");   // Humidity
    // Flag position 16 of relay 1 shows on overview row 18, two rows below its alarm list row.
    EXPECT_EQ(Cell(18, 1), "1");  // IN1
    EXPECT_EQ(Cell(3, 1), "0");
    // Until a relay is selected the alarm list stays disabled.
    EXPECT_FALSE(Alarms()->isEnabled());

    Select(C::IDC_RELAY, "Relay_1");
    EXPECT_TRUE(Alarms()->isEnabled());
    EXPECT_TRUE(List(C::IDC_ON_OFF)->isEnabled());
    EXPECT_EQ(OnRows(), (Strings{"Humidity", "IN1"}));
    EXPECT_EQ(Ink(Alarms(), 0, 2), QColor(255, 0, 0));
    EXPECT_EQ(Ink(Alarms(), 1, 2), QColor(0x80, 0x80, 0x80));
    ClearCommandRecords();
    Press(C::IDC_SET);
    // Set sends the stored string for the selected relay and stores the same command record again.
    ExpectOnTheLine("654321#OC1:10000000000000001000000000#", CODE_RELAY_ALARMS);
    EXPECT_EQ(g_CommandRecords.at(14013), "654321#OC1:10000000000000001000000000#");

    // Relay 2's short string leaves the other rows empty, not relay 1's flags.
    Select(C::IDC_RELAY, "Relay_2");
    EXPECT_EQ(OnRows(), Strings{"Humidity"});
    // Row 16, on for relay 1, is empty here because relay 2's string does not reach that position.
    EXPECT_EQ(CellOf(Alarms(), 16, 2), "");
}

TEST_F(RelayOutputPage, AlarmCellsAreChosenInPlace) {
    OpenWithRelays(2);
    Connect();
    Select(C::IDC_RELAY, "Relay_1");
    // Turning row 16 on and row 0 off leaves a '1' only at position 16.
    ASSERT_TRUE(ChooseInCell(Alarms(), m_page->ControlEditor(), 16, 2, "On"));  // IN1
    ASSERT_TRUE(ChooseInCell(Alarms(), m_page->ControlEditor(), 0, 2, "Off"));
    // A click on the name column hides the editor instead of opening it there.
    ClickCell(Alarms(), 3, 1);
    EXPECT_TRUE(m_page->ControlEditor()->isHidden());
    Press(C::IDC_SET);
    ExpectOnTheLine("654321#OC1:00000000000000001000000000#", CODE_RELAY_ALARMS);
}

TEST_F(RelayOutputPage, AKeyMoveBelowTheVisibleRowsScrollsToIt) {
    // 26 rows do not all fit in the view, so reaching the last one needs scrolling.
    OpenWithRelays(1, MODEL_TQ740_HX);  // 26 alarm rows
    Connect();
    for (QTableView* list : {Alarms(), Overview()})
        EXPECT_TRUE(list->horizontalHeader()->sectionsMovable());
    Select(C::IDC_RELAY, "Relay_1");
    CListCtrlComboBox* editor = m_page->ControlEditor();
    ClickCell(Alarms(), 0, 2);
    // Each Tab writes the highlighted "On" and edits the next row.
    for (int row = 1; row <= 25; ++row) {
        QTest::keyClick(editor, Qt::Key_Tab);
        // The editor moves to the next row asynchronously, so the test waits for it.
        ASSERT_TRUE(WaitUntil([&] { return !editor->isHidden() && editor->Row() == row; })) << row;
    }
    const QRect cell = Alarms()->visualRect(Alarms()->model()->index(25, 2));
    EXPECT_TRUE(Alarms()->viewport()->rect().contains(cell));
    // After the scroll the editor covers the cell of row 25.
    EXPECT_TRUE(editor->geometry().contains(cell.center()));
    QTest::keyClick(editor, Qt::Key_Down);
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(CellOf(Alarms(), 25, 2), "Off");
    Press(C::IDC_SET);
    // Rows 0 to 24 took "On" from the Tabs and row 25 got "Off": 25 '1's and a final '0'.
    ExpectOnTheLine("654321#OC1:" + std::string(25, '1') + "0#", CODE_RELAY_ALARMS);
}

TEST_F(RelayOutputPage, AChoiceOnTheLastRowKeepsItCurrentAndInView) {
    OpenWithRelays(1, MODEL_TQ740_HX);  // 26 alarm rows
    ASSERT_TRUE(ShowActive(m_sheet.get()));
    Select(C::IDC_RELAY, "Relay_1");
    // The list is scrolled to its end first, so the choice is made on a row already in view.
    Alarms()->scrollToBottom();
    ASSERT_TRUE(ChooseInCell(Alarms(), m_page->ControlEditor(), 25, 2, "Off"));
    EXPECT_EQ(Alarms()->currentIndex().row(), 25);
    const QRect cell = Alarms()->visualRect(Alarms()->model()->index(25, 2));
    EXPECT_TRUE(Alarms()->viewport()->rect().contains(cell));
    EXPECT_TRUE(Alarms()->hasFocus());
}

TEST_F(RelayOutputPage, SwitchAndTimeLapseOfTheSelectedRelay) {
    OpenWithRelays(2);
    Connect();
    // O01:10 leaves relay 2 off and OUT2 gives it the time lapse 0300.
    Deliver(WM_STATUS_REPLY, "#STA:K01:0000;O01:10;#");
    Deliver(WM_READ1_REPLY, "#STC1:OUT1:0005;OUT2:0300;#");
    Select(C::IDC_RELAY, "Relay_2");
    // Selecting a relay fills the switch and time lapse controls from the stored replies.
    EXPECT_EQ(Selected(C::IDC_ON_OFF), "Off");
    EXPECT_EQ(Text(C::IDC_TIME_LAPSE), "0300");
    Restart();
    Select(C::IDC_ON_OFF, "On");
    Press(C::IDC_ON_OFF_SEND);
    ExpectOnTheLine("654321#O2:1#", CODE_RELAY_SWITCH);
    EXPECT_EQ(g_CommandRecords.at(14021), "654321#O2:1#");

    Restart();
    SetText(C::IDC_TIME_LAPSE, "5");
    LoseFocus(C::IDC_TIME_LAPSE);
    // Losing focus pads the entry to four digits: "5" becomes "0005".
    EXPECT_EQ(Text(C::IDC_TIME_LAPSE), "0005");
    Press(C::IDC_TIME_LAPSE_SEND);
    ExpectOnTheLine("654321#OT2:0005#", CODE_RELAY_TIME_LAPSE);
    EXPECT_EQ(g_CommandRecords.at(14022), "654321#OT2:0005#");
}

TEST_F(RelayOutputPage, OnlyAnEntryNamesTheRelay) {
    OpenWithRelays(2);
    Connect();
    MessageBoxRecorder boxes;
    // An empty text, a relay beyond the two present and a near miss are none of them entries of
    // the relay list.
    for (const char* typed : {"", "Relay_3", "Relay_1x"}) {
        List(C::IDC_RELAY)->setEditText(typed);
        Press(C::IDC_ON_OFF_SEND);
        Press(C::IDC_TIME_LAPSE_SEND);
        Press(C::IDC_SET);
    }
    // Three texts times three buttons give nine identical messages, and nothing is sent.
    EXPECT_EQ(boxes.Texts(), Strings(9, "Relay Channel_No. is empty!"));
    // A state that is no entry sends nothing and says nothing.
    boxes.Clear();
    Select(C::IDC_RELAY, "Relay_1");
    List(C::IDC_ON_OFF)->setEditText("Onn");
    Press(C::IDC_ON_OFF_SEND);
    EXPECT_TRUE(boxes.calls.empty());
    ExpectNothingWritten();
}

TEST_F(RelayOutputPage, MoreRelaysGetColumnsAndEntries) {
    OpenWithRelays(10);
    EXPECT_EQ(Overview()->model()->columnCount(), 12);
    EXPECT_EQ(CellOf(Overview(), 0, 0), "");
    EXPECT_EQ(FromQ(Overview()->model()->headerData(11, Qt::Horizontal).toString()), "Relay_10");
    EXPECT_EQ(EntriesOf(List(C::IDC_RELAY)).back(), "Relay_10");
    // The ten relay columns share evenly, by integer division, what remains of the view's width
    // after 135 pixels.
    const int width = (Overview()->width() - 135) / 10;
    for (int column = 2; column <= 11; ++column) EXPECT_EQ(Overview()->columnWidth(column), width);
    Connect();
    Select(C::IDC_RELAY, "Relay_10");
    Select(C::IDC_ON_OFF, "Off");
    Press(C::IDC_ON_OFF_SEND);
    ExpectOnTheLine("654321#O10:0#", CODE_RELAY_SWITCH);
    // Relay 10's switch record is keyed 14101.
    EXPECT_EQ(g_CommandRecords.at(14101), "654321#O10:0#");
}

TEST_F(RelayOutputPage, NoRelaysLaysOutTwoEmptyColumns) {
    OpenWithRelays(0);
    EXPECT_EQ(Overview()->model()->columnCount(), 4);
    // With no relays the first of the two columns gets a fixed width of 160.
    EXPECT_EQ(Overview()->columnWidth(2), 160);
    Deliver(WM_READ3_REPLY, kBlock3);
    // With no relay to store flags for, block 3 stores no command records.
    EXPECT_TRUE(g_CommandRecords.empty());
}

TEST_F(RelayOutputPage, ThePKeepsFourteenFlagsAndSendsTwentySix) {
    OpenWithRelays(1, MODEL_TQ740_P);
    Connect();
    Deliver(WM_READ3_REPLY, "#STC3:COUT1:10000000000001000000000001;#");
    EXPECT_EQ(g_CommandRecords.at(14013), "654321#OC1:10000000000001000000000001#");
    Select(C::IDC_RELAY, "Relay_1");
    // Positions 0, 13 and 25 of the string show as Humidity, Temperature_1 and IN10.
    EXPECT_EQ(OnRows(), (Strings{"Humidity", "Temperature_1", "IN10"}));
    Press(C::IDC_SET);
    // Set sends the full 26-character string back unchanged.
    ExpectOnTheLine("654321#OC1:10000000000001000000000001#", CODE_RELAY_ALARMS);
}

TEST_F(RelayOutputPage, PaddingPerModel) {
    // The models whose flag strings carry unused positions, with "On" in
    // their first and last rows.
    struct Case {
        int model;
        std::string flags;
    };
    // Each expected string has '1' for the first and last rows and '0' elsewhere; the WM string is
    // 9 characters, and VELKOR's last row is position 19, followed by six padding zeros.
    const Case cases[] = {
        {MODEL_TQ740_H, "10000000000000000000000001"},
        {MODEL_TQ740_P, "10000000000000000000000001"},
        {MODEL_TQ740_WM, "100000001"},
        {MODEL_TQ740_S, "10000000000000000000000001"},
        {MODEL_VELKOR, "10000000000000000001000000"},
    };
    for (const Case& c : cases) {
        OpenWithRelays(1, c.model);
        if (c.model == cases[0].model) Connect();
        Restart();
        Select(C::IDC_RELAY, "Relay_1");
        // The last row is taken from the list because its index differs per model.
        const int last = Alarms()->model()->rowCount() - 1;
        ASSERT_TRUE(ChooseInCell(Alarms(), m_page->ControlEditor(), 0, 2, "On"));
        ASSERT_TRUE(ChooseInCell(Alarms(), m_page->ControlEditor(), last, 2, "On"));
        Press(C::IDC_SET);
        ExpectOnTheLine("654321#OC1:" + c.flags + "#", CODE_RELAY_ALARMS);
    }
}

TEST_F(RelayOutputPage, ClearEmptiesTheCellsAndKeepsTheLayout) {
    OpenWithRelays(2);
    Deliver(WM_STATUS_REPLY, "#STA:K01:0000;O01:11;#");
    Deliver(WM_READ3_REPLY, kBlock3);
    Select(C::IDC_RELAY, "Relay_1");
    // Clearing empties the overview cells and icons, the alarm states and the relay selection, but
    // keeps the 22-row layout.
    Deliver(WM_CLEAR_PAGE);
    EXPECT_EQ(Cell(0, 1), "");
    EXPECT_FALSE(HasIcon(0, 1));
    EXPECT_EQ(Cell(2, 1), "");
    EXPECT_EQ(ColumnOf(Alarms(), 2), Strings(20, ""));
    EXPECT_EQ(Selected(C::IDC_RELAY), "");
    EXPECT_EQ(Overview()->model()->rowCount(), 22);
    // The stored flags stay: selecting again shows them.
    Select(C::IDC_RELAY, "Relay_1");
    EXPECT_EQ(OnRows(), (Strings{"Humidity", "IN1"}));
}

// The drop-down's own list, on a real display.
class RelayOutputPageOnScreen : public RelayOutputPage {
protected:
    void SetUp() override {
        if (!PopupsShow()) GTEST_SKIP() << "a drop-down opens on a real display only";
    }
};

TEST_F(RelayOutputPageOnScreen, TheFirstDropDownChoosesForTheClickedRow) {
    OpenWithRelays(2);
    ASSERT_TRUE(ShowActive(m_sheet.get()));
    Select(C::IDC_RELAY, "Relay_1");
    // A click on the state cell of row 3 places the editor there, so the list opened next must
    // apply to row 3.
    ClickCell(Alarms(), 3, 2);
    ASSERT_TRUE(OpenEditorList(m_page->ControlEditor()));
    TypeKey(Qt::Key_Down);
    TypeKey(Qt::Key_Return);
    EXPECT_EQ(CellOf(Alarms(), 3, 2), "Off");
    EXPECT_TRUE(m_page->ControlEditor()->isHidden());
}

}  // namespace
