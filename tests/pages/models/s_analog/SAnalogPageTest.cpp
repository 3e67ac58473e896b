// The S-model Analog Channel page in a page sheet: what the operator sees,
// what each button writes and what the replies fill.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <map>
#include <string>
#include <vector>

#include "controls/KeyState.h"
#include "link/CommandState.h"
#include "link/Messages.h"
#include "link/Send.h"
#include "pages/models/s_analog/TQ740SSet2Dlg.h"
#include "pages/setup/analog/HumidityCalibration.h"
#include "support/MainWindowHarness.h"
#include "support/ManualTimer.h"
#include "support/MessageBoxRecorder.h"
#include "support/PageHarness.h"

namespace {

// The device every test talks to; set commands below start with its fourth field, "654321", and
// status queries with its third, "111111".
const PhoneBookEntry kDevice{"000041", "13800138000", "111111", "654321"};
using C = CTQ740SSet2Dlg;

// Fixture for the page alone in a page sheet. Open, Connect, Deliver, Press and the text helpers
// come from PageTest, so a test body must open the page before it touches any control.
class SAnalogPage : public PageTest<CTQ740SSet2Dlg> {
protected:
    // Set in the constructor, before any test body runs, so every command the page builds already
    // carries this device's prefix.
    SAnalogPage() { g_CurrentDevice = kDevice; }
    // Drops any Ctrl hook a test installed, so a held Ctrl cannot carry into the next test.
    ~SAnalogPage() override { SetCtrlKeyHook({}); }

    // Opens the page as the S model. Tests on this fixture call it themselves, while the sending
    // fixture's SetUp calls it for them.
    C& OpenS() { return Open(MODEL_TQ740_S); }
    // Reads a combo's entries in display order, so whole lists can be compared in one expectation.
    std::vector<std::string> Entries(int id) const {
        std::vector<std::string> v;
        for (int i = 0; i < List(id)->count(); ++i) v.push_back(FromQ(List(id)->itemText(i)));
        return v;
    }
    bool Enabled(int id) const { return m_page->Control(id)->isEnabled(); }
    // Types into an edit and leaves it, as the operator does.
    void Type(int id, const std::string& text) {
        // SetText alone moves no focus, so the page's check on leaving an edit would not run;
        // LoseFocus is what triggers it.
        SetText(id, text);
        LoseFocus(id);
    }
    // Makes the page's Ctrl query answer held. The hook stays until another call replaces it or
    // the destructor clears it.
    void HoldCtrl(bool held) {
        SetCtrlKeyHook([held] { return held; });
    }

    ManualTimers timers;  // before the page: its timer is one of these
    // Catches each message box the page shows, so a test reads its text, caption and icon without
    // a real dialog.
    MessageBoxRecorder boxes;
};

// Fixture for the send buttons: the page is open and the link connected before each test body
// starts.
class SAnalogSending : public SAnalogPage {
protected:
    void SetUp() override {
        OpenS();
        Connect();
    }
};

// ---- Opening, the timer and Clear --------------------------------------------

TEST_F(SAnalogPage, OpensWithEmptyCombosAndTheHumidityRowLocked) {
    OpenS();
    EXPECT_EQ(m_sheet->GetTitle(0), "   Analog Channel   ");
    const std::vector<std::string> modes{"Disable", "Capture Enable", "Capture & Alert Enable"};
    // Every row in SAnalogRows gets the same three modes, and none is chosen when the page opens.
    for (const SRow& row : SAnalogRows()) {
        SCOPED_TRACE(row.label);
        EXPECT_EQ(Entries(row.modeId), modes);
        EXPECT_EQ(List(row.modeId)->currentIndex(), -1);
    }
    // Data types: four on the MODBUS analog rows, eight on the pulse rows.
    const std::vector<std::string> analogTypes{"0", "1", "2", "3"};
    const std::vector<std::string> pulseTypes{"0", "1", "2", "3", "4", "5", "6", "7"};
    for (int id : {1195, 1203, 1209, 1215}) {
        EXPECT_EQ(Entries(id), analogTypes) << id;
        EXPECT_EQ(List(id)->currentIndex(), -1) << id;
    }
    for (int id : {1219, 1223, 1227, 1232}) {
        EXPECT_EQ(Entries(id), pulseTypes) << id;
        EXPECT_EQ(List(id)->currentIndex(), -1) << id;
    }
    // Ten baud entries: five rates under "03_", then the same five under "04_". A "BT:" index
    // picks from this order, so 4 is "03_19200" and 8 is "04_9600".
    EXPECT_EQ(Entries(C::IDC_BAUD_RATE),
              (std::vector<std::string>{"03_1200", "03_2400", "03_4800", "03_9600", "03_19200",
                                        "04_1200", "04_2400", "04_4800", "04_9600", "04_19200"}));
    EXPECT_EQ(Entries(C::IDC_PARITY), (std::vector<std::string>{"None", "Odd", "Even"}));
    EXPECT_EQ(List(C::IDC_BAUD_RATE)->currentIndex(), -1);
    EXPECT_EQ(List(C::IDC_PARITY)->currentIndex(), -1);
    // Edit 1174 exists but is hidden; the Clear test below still writes it and expects it emptied.
    EXPECT_TRUE(Edit(1174)->isHidden());
    // Before the timer first fires, the humidity row's mode, its three limits and both alerts
    // start disabled, while 1134 starts enabled.
    for (int id : {1237, 1184, 1185, 1186, 1191, 1192}) EXPECT_FALSE(Enabled(id)) << id;
    EXPECT_TRUE(Enabled(1134));

    // Timer 1 runs at 200 ms: calibrated, the mode and both alerts open;
    // Upper, Lower and Start Zero never do.
    ManualTimer* timer = timers.Last();
    ASSERT_NE(timer, nullptr);
    // The timer is fired by hand, so the enable state changes only at the points the test picks.
    EXPECT_EQ(timer->interval, 200);
    g_DeviceProfile.m_bHumidityCalibrated = true;
    timer->Fire();
    for (int id : {1237, 1191, 1192}) EXPECT_TRUE(Enabled(id)) << id;
    for (int id : {1184, 1185, 1186}) EXPECT_FALSE(Enabled(id)) << id;
    // Clearing the flag and firing again locks the mode and both alerts, so the timer follows the
    // flag in both directions.
    g_DeviceProfile.m_bHumidityCalibrated = false;
    timer->Fire();
    for (int id : {1237, 1191, 1192}) EXPECT_FALSE(Enabled(id)) << id;

    // A long delay can be typed, so its own message can show.
    QTest::keyClicks(Edit(C::IDC_DELAY), "1234");
    // Four characters stay as typed.
    EXPECT_EQ(Text(C::IDC_DELAY), "1234");
    // The fifth keystroke raises the warning and empties the whole edit instead of keeping the
    // first four.
    QTest::keyClicks(Edit(C::IDC_DELAY), "5");
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Half Duplex Delay over 4 Number!"});
    EXPECT_EQ(boxes.calls[0].caption, kProgramName);
    EXPECT_EQ(boxes.calls[0].icon, MbIcon::Warning);
    EXPECT_EQ(Text(C::IDC_DELAY), "");
}

TEST_F(SAnalogPage, ClearEmptiesAllButTheActualHumidity) {
    OpenS();
    g_DeviceProfile.m_bHumidityCalibrated = true;
    // The actual humidity is typed before the read-backs, which must not overwrite it.
    SetText(C::IDC_ACTUAL_HUMIDITY, "50.00");
    Deliver(WM_READ2_REPLY, "#STC2:AD00:100.0,0.000,0.000,1,80.00,20.00;AD14:1,2,3;MUS5:1,2,3,1;#");
    Deliver(WM_DEVICE_STATUS, "#STA:1;BT:4,2;DY:0500;");
    SetText(1174, "9");
    // A copy of the remembered commands, taken after both replies filled them, shows that Clear
    // leaves that memory alone.
    const std::map<int, std::string> remembered = g_CommandRecords;

    // Clear empties every combo and edit on the page except the actual humidity, and the
    // calibration flag stays set.
    Deliver(WM_CLEAR_PAGE);
    for (QComboBox* list : m_page->findChildren<QComboBox*>())
        EXPECT_EQ(list->currentIndex(), -1) << FromQ(list->objectName());
    for (QLineEdit* edit : m_page->findChildren<QLineEdit*>()) {
        if (edit != Edit(C::IDC_ACTUAL_HUMIDITY)) {
            EXPECT_EQ(FromQ(edit->text()), "") << FromQ(edit->objectName());
        }
    }
    EXPECT_EQ(Text(C::IDC_ACTUAL_HUMIDITY), "50.00");
    EXPECT_TRUE(g_DeviceProfile.m_bHumidityCalibrated);
    EXPECT_EQ(g_CommandRecords, remembered);
}

// ---- Read-backs --------------------------------------------------------------

TEST_F(SAnalogPage, Block2FillsTheRowsItCarries) {
    OpenS();
    SetText(1189, "7.000");  // analog 1, not in the reply
    SetText(1193, "9");      // MODBUS analog 7, not in the reply
    // The reply carries only AD03 and MUS5; the fields of every other row keep whatever they held
    // before it.
    Deliver(WM_READ2_REPLY, "#STC2:AD03:50.00,0.000,0.000,1,40.00,10.00;MUS5:1,2,3,1;#");

    // The humidity row's limits and alerts, and 1175 and 1176, stay empty because AD00 and AD14
    // are absent.
    for (int id : {1184, 1185, 1186, 1191, 1192, 1175, 1176}) EXPECT_EQ(Text(id), "") << id;
    // Two mode combos show Disable, not an empty choice, even though the reply carries no row for
    // them.
    EXPECT_EQ(Selected(1237), "Disable");
    EXPECT_EQ(Selected(1190), "Disable");
    // AD03's fifth value, 50.00, lands in 1148 and its sixth, 10.00, in 1146; its fourth value, 1,
    // picks "Capture Enable" in 1149.
    EXPECT_EQ(Text(1148), "50.00");
    EXPECT_EQ(Text(1146), "10.00");
    EXPECT_EQ(Selected(1149), "Capture Enable");
    EXPECT_EQ(Selected(1220), "Capture Enable");
    // MUS5:1,2,3,1 is split in order: 1 and 2 fill 1217 and 1218, 3 picks data type "3" in 1219,
    // and the last 1 picks "Capture Enable" in 1220.
    EXPECT_EQ(Selected(1219), "3");
    EXPECT_EQ(Text(1217), "1");
    EXPECT_EQ(Text(1218), "2");
    EXPECT_EQ(Text(1189), "7.000");
    EXPECT_EQ(Text(1193), "9");
    // 1134 keeps no choice because this reply carries nothing for it.
    EXPECT_EQ(List(1134)->currentIndex(), -1);

    // AD00 and AD14 are remembered although the reply lacks them, built from their empty fields.
    // AD03 and MUS5 are remembered as the device sent them, each under its own code.
    EXPECT_EQ(g_CommandRecords, (std::map<int, std::string>{
                                    {12102, "654321#AD00:,,,,,#"},
                                    {12104, "654321#AD14:,,#"},
                                    {12108, "654321#AD03:50.00,0.000,0.000,1,40.00,10.00#"},
                                    {12154, "654321#MUS5:1,2,3,1#"},
                                }));
    // The actual humidity is never written back.
    g_strActualHumiditySSet2 = "55";
    // With the global set to "55", an AD00 reply fills 1184 with its first value but still leaves
    // the actual humidity edit empty.
    Deliver(WM_READ2_REPLY, "#STC2:AD00:1,2,3,1,4,5;#");
    EXPECT_EQ(Text(C::IDC_ACTUAL_HUMIDITY), "");
    EXPECT_EQ(Text(1184), "1");
}

TEST_F(SAnalogPage, StatusTextGivesTheRs485Settings) {
    OpenS();
    // MUS2's record is seeded first, so the check below shows that a status reply adds the BT and
    // DY records and leaves MUS2's as it was.
    RememberCommand(12151, "654321#MUS2:1,2,0,1,5.000,1.000#");
    // "BT:4,2" picks baud index 4, "03_19200", and parity index 2, "Even"; "DY:0500" is shown
    // exactly as sent.
    Deliver(WM_DEVICE_STATUS, "#STA:123456,V1;A00:40;BT:4,2;DY:0500;");
    EXPECT_EQ(Selected(C::IDC_BAUD_RATE), "03_19200");
    EXPECT_EQ(Selected(C::IDC_PARITY), "Even");
    EXPECT_EQ(Text(C::IDC_DELAY), "0500");
    EXPECT_EQ(g_CommandRecords, (std::map<int, std::string>{
                                    {12112, "654321#BT:4,2#"},
                                    {12113, "654321#DY:0500#"},
                                    {12151, "654321#MUS2:1,2,0,1,5.000,1.000#"},
                                }));

    // A delay of five characters: the change rule refuses it during the
    // reply; the remembered command keeps what the device said.
    Deliver(WM_DEVICE_STATUS, "#STA:1;DY:12345;");
    // A five-character DY in a reply raises the same warning as typing a fifth digit, and the edit
    // is emptied.
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Half Duplex Delay over 4 Number!"});
    EXPECT_EQ(Text(C::IDC_DELAY), "");
    EXPECT_EQ(g_CommandRecords.at(12113), "654321#DY:12345#");

    // Without the keys nothing changes; a cut "BT:", a parity off the list
    // and a "DY:" without its ";" are skipped.
    SetText(C::IDC_DELAY, "0700");
    const std::map<int, std::string> remembered = g_CommandRecords;
    // None of these four texts changes the baud, the parity, the delay or any remembered command.
    for (const char* text : {"#STA:1;BT:8,D;", "#STA:1;BT:8,3;", "654321#DY:#", "#STA:1;DY:0100"}) {
        SCOPED_TRACE(text);
        Deliver(WM_DEVICE_STATUS, text);
        EXPECT_EQ(Selected(C::IDC_BAUD_RATE), "03_19200");
        EXPECT_EQ(Selected(C::IDC_PARITY), "Even");
        EXPECT_EQ(Text(C::IDC_DELAY), "0700");
        EXPECT_EQ(g_CommandRecords, remembered);
    }
}

// ---- Senders -----------------------------------------------------------------

TEST_F(SAnalogSending, ModbusAnalogRow) {
    SetText(1193, "1");
    SetText(1194, "2");
    Select(1195, "0");
    Select(1196, "Capture Enable");
    // Type, not SetText, so the leave check formats 50 and 10 to two decimals before the send
    // reads them.
    Type(1197, "50");
    Type(1198, "10");
    Press(1178);
    // The two ids fill the first two fields, data type "0" the third, "Capture Enable" goes out as
    // 1, then the formatted alert high and low.
    ExpectOnTheLine("654321#MUS1:1,2,0,1,50.00,10.00#", 12150);
    EXPECT_EQ(g_CommandRecords,
              (std::map<int, std::string>{{12150, "654321#MUS1:1,2,0,1,50.00,10.00#"}}));
}

TEST_F(SAnalogSending, Rs485LineIsRememberedApartFromMus2) {
    RememberCommand(12151, "654321#MUS2:1,2,0,1,5.000,1.000#");
    Select(C::IDC_BAUD_RATE, "04_9600");
    Select(C::IDC_PARITY, "Odd");
    // 04_9600 is baud index 8 and Odd is parity index 1, which gives BT:8,1.
    Press(C::IDC_RS485_SEND);
    // The command state's code is 12151, the same number as MUS2's record, yet the BT text is
    // remembered under 12112 and MUS2's record stays unchanged.
    ExpectOnTheLine("654321#BT:8,1#", 12151);
    EXPECT_EQ(g_CommandRecords.at(12112), "654321#BT:8,1#");
    EXPECT_EQ(g_CommandRecords.at(12151), "654321#MUS2:1,2,0,1,5.000,1.000#");
}

TEST_F(SAnalogSending, DelayWithCtrl) {
    struct Case {
        std::string typed;
        std::string line;
    };
    // Four digits go out as typed; a space is not refused and goes out as typed; a single digit is
    // padded to four on leaving, so "5" becomes "0005".
    for (const Case& c : {Case{"0500", "654321#DY:0500#"}, Case{"05 0", "654321#DY:05 0#"},
                          Case{"5", "654321#DY:0005#"}}) {
        SCOPED_TRACE(c.typed);
        // Each case restarts, so the line and the memory hold only its own command.
        Restart();
        HoldCtrl(true);
        Type(C::IDC_DELAY, c.typed);
        Press(C::IDC_DELAY_SEND);
        ExpectOnTheLine(c.line, 12152);
        EXPECT_EQ(g_CommandRecords, (std::map<int, std::string>{{12113, c.line}}));
    }
}

TEST_F(SAnalogSending, RefusalsSendNothing) {
    using Texts = std::vector<std::pair<int, std::string>>;
    struct Case {
        const char* what;
        Texts typed;
        Texts chosen;
        bool ctrl;
        int button;
        std::string box;
        MbIcon icon;
    };
    // Each case fills some edits and combos, sets Ctrl, presses one button and expects exactly one
    // box with the given text and icon.
    const Case cases[] = {
        {"humidity before calibration",
         {{1184, "1"}, {1185, "1"}, {1186, "1"}, {1191, "1"}, {1192, "1"}},
         {{1237, "Capture Enable"}},
         false,
         1236,
         "Please Calibration Actual Humidity first!",
         MbIcon::Error},
        {"pulse without data type",
         {{1217, "1"}, {1218, "2"}},
         {},
         false,
         1182,
         "Please Select Puls Channel 3  MODBUS Data_TYPE !",
         MbIcon::Error},
        {"SADR that would end the command",
         {{1199, "1#"}, {1200, "2"}},
         {},
         false,
         1179,
         "have invalid char!",
         MbIcon::Error},
        {"no parity",
         {},
         {{C::IDC_BAUD_RATE, "03_1200"}},
         false,
         1240,
         "Please Select RS485-COM Party !",
         MbIcon::Error},
        {"delay without Ctrl",
         {{C::IDC_DELAY, "0500"}},
         {},
         false,
         1243,
         "Please Press + <Ctrl> Key ",
         MbIcon::None},
        {"delay with a letter",
         {{C::IDC_DELAY, "05a0"}},
         {},
         true,
         1243,
         "have invalid char!",
         MbIcon::Error},
        {"no delay", {}, {}, true, 1243, "Please Set RS485-COM Delay !", MbIcon::Error},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clear, Restart and an empty box record put every case at the same starting point, with
        // no fields left from the case before.
        Deliver(WM_CLEAR_PAGE);
        Restart();
        boxes.Clear();
        for (const auto& [id, text] : c.typed) SetText(id, text);
        for (const auto& [id, entry] : c.chosen) Select(id, entry);
        // Only the Ctrl delay cases hold it; without Ctrl the delay send prompts for the key
        // instead of checking the text.
        HoldCtrl(c.ctrl);
        Press(c.button);
        ASSERT_EQ(boxes.Texts(), std::vector<std::string>{c.box});
        EXPECT_EQ(boxes.calls[0].icon, c.icon);
        // Every refusal is titled "Error" except the Ctrl prompt, which has no icon and the
        // program's name as its caption.
        EXPECT_EQ(boxes.calls[0].caption, c.icon == MbIcon::None ? kProgramName : "Error");
        // The next command is the only one on the line and in the memory.
        Select(C::IDC_BAUD_RATE, "03_1200");
        Select(C::IDC_PARITY, "None");
        Press(C::IDC_RS485_SEND);
        // A BT send made after the refusal is the only write, which shows the refused press put
        // nothing on the line.
        ExpectOnTheLine("654321#BT:0,0#", 12151);
        EXPECT_EQ(g_CommandRecords, (std::map<int, std::string>{{12112, "654321#BT:0,0#"}}));
    }
}

TEST_F(SAnalogSending, AnAddressWithACharacterOutsideTheEightBitSetIsRefused) {
    struct Case {
        int send;
        int address;  // SADR or DADR
        std::vector<std::pair<int, std::string>> typed;
        std::vector<std::pair<int, std::string>> chosen;
    };
    const Case cases[] = {
        {1179, 1199, {{1200, "2"}, {1201, "5"}, {1202, "1"}}, {{1203, "0"}, {1204, "Disable"}}},
        {1179, 1200, {{1199, "1"}, {1201, "5"}, {1202, "1"}}, {{1203, "0"}, {1204, "Disable"}}},
        {1182, 1218, {{1217, "1"}}, {{1219, "3"}, {1220, "Capture Enable"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        Deliver(WM_CLEAR_PAGE);
        Restart();
        boxes.Clear();
        for (const auto& [id, text] : c.typed) SetText(id, text);
        for (const auto& [id, entry] : c.chosen) Select(id, entry);
        // Only the address under test gets a character that needs more than one byte; every other
        // field of the row is valid.
        Edit(c.address)->setText(QString::fromUtf8("1\xE6\xB8\xA9"));  // a CJK character
        Press(c.send);
        // The same text as the "#" refusal above, captioned "Error".
        ASSERT_EQ(boxes.Texts(), std::vector<std::string>{"have invalid char!"});
        EXPECT_EQ(boxes.calls[0].caption, "Error");
        // The next command is the only one on the line and in the memory.
        Select(C::IDC_BAUD_RATE, "03_1200");
        Select(C::IDC_PARITY, "None");
        Press(C::IDC_RS485_SEND);
        ExpectOnTheLine("654321#BT:0,0#", 12151);
        EXPECT_EQ(g_CommandRecords, (std::map<int, std::string>{{12112, "654321#BT:0,0#"}}));
    }
    // A Latin-1 letter is one byte and goes out.
    Restart();
    Edit(1218)->setText(QString::fromUtf8("\xC3\xA9"));
    Press(1182);
    // The letter goes out as its single Latin-1 byte, not as UTF-8.
    ExpectOnTheLine("654321#MUS5:1,\xE9,3,1#", 12154);
}

// ---- Humidity auto calibration --------------------------------------------------

const std::string kDefaultRow = "654321#AD00:100.0,0.000,0.000,1,100.0,0.000#";

// Each later step goes out when the page's pause after the reply has passed,
// not from inside the reply's handling.
TEST_F(SAnalogSending, EachLaterCalibrationStepGoesOutWhenThePauseHasPassed) {
    // 50 is the actual humidity the calibration works from.
    SetText(C::IDC_ACTUAL_HUMIDITY, "50");
    Press(C::IDC_AUTO_CALIBRATION);
    // The press writes the default humidity row at once, with command code 12100.
    ExpectOnTheLine(kDefaultRow, 12100);

    Deliver(WM_ANALOG_REPLY, "Set success!");
    // Nine of the ten milliseconds: the default row is still the only write.
    timers.Advance(9);
    EXPECT_EQ(Written(), kDefaultRow);
    // The tenth millisecond completes the pause, and the status query follows with code 12101.
    timers.Advance(1);
    const std::string status = "111111#STATUS#%";
    ASSERT_TRUE(fake.WaitForReceived(kDefaultRow + status));
    EXPECT_EQ(GetCommandState().m_nCommandCode, 12101);

    // The calibrated row shows as it goes out, after the pause.
    Deliver(WM_ANALOG_REPLY, "#STA:123456,V1;A00:40;");
    // During the pause 1184 still shows the default 100.0, and only the query has been added to
    // the line.
    timers.Advance(9);
    EXPECT_EQ(Text(1184), "100.0");
    EXPECT_EQ(Written(), status);
    // The passing numbers fit Upper = actual × 100 / reading: 50 × 100 / 40 = 125.0, shown in 1184
    // as the row goes out.
    timers.Advance(1);
    EXPECT_EQ(Text(1184), "125.0");
    const std::string last = "654321#AD00:125.0,0.000,0.000,1,100.0,0.000#";
    ASSERT_TRUE(fake.WaitForReceived(kDefaultRow + status + last));
    EXPECT_EQ(fake.Received(), kDefaultRow + status + last);
    EXPECT_EQ(GetCommandState().m_nCommandCode, 12102);
    // Only the calibrated row, under 12102, is remembered; the default row and the query are not.
    EXPECT_EQ(g_CommandRecords, (std::map<int, std::string>{{12102, last}}));
    ProcessPendingEvents();
    // Three writes, one for each step of the chain, and no box was shown.
    EXPECT_EQ(window.sent, 3);
    EXPECT_TRUE(boxes.calls.empty());
}

// The box of a failed calibration runs the event loop: a status reply handled
// while it is open finds the calibration over.
TEST_F(SAnalogSending, AFailedCalibrationIsOverBeforeItsBoxShows) {
    SetText(C::IDC_ACTUAL_HUMIDITY, "50");
    Press(C::IDC_AUTO_CALIBRATION);
    ExpectOnTheLine(kDefaultRow, 12100);
    // Restart clears the line and the memory, so only what the failure path does shows up below.
    Restart();
    std::vector<std::string> shown;
    // The hook acts on the first box only. It delivers a valid status reply and runs the pause, as
    // the event loop of an open box could.
    SetMessageBoxHook([&](const MessageBoxCall& call) {
        shown.push_back(call.text);
        if (shown.size() == 1) {
            SetCommandCode(12101);
            Deliver(WM_ANALOG_REPLY, "#STA:123456,V1;A00:40;");
            timers.Advance(100);
        }
        return MbResult::Ok;
    });
    SetCommandCode(12101);
    // A reading of 0 fails the calibration and opens the error box.
    Deliver(WM_ANALOG_REPLY, "#STA:123456,V1;A00:0;");
    EXPECT_EQ(shown, std::vector<std::string>{"Calibration Actual Humidity error.\nPlease check "
                                              "the Humidity hardware is connected correctly."});
    // After the box the flag is false, the global is empty and nothing is remembered, so the valid
    // reply handled inside the box changed none of them.
    EXPECT_FALSE(g_DeviceProfile.m_bHumidityCalibrated);
    EXPECT_EQ(g_strActualHumiditySSet2, "");
    EXPECT_EQ(Text(1184), "100.0");  // the start's default row stays
    EXPECT_TRUE(g_CommandRecords.empty());

    // The page says "not calibrated", and nothing went out.
    MessageBoxRecorder after;
    // Runs the 200 ms enable timer, so the page shows the cleared flag before 1236 is pressed.
    timers.Advance(200);
    EXPECT_FALSE(Enabled(1237));
    Press(1236);
    EXPECT_EQ(after.Texts(), std::vector<std::string>{"Please Calibration Actual Humidity first!"});
    // The pending code is cleared before checking that the refused press wrote nothing.
    SetCommandCode(CODE_NONE);
    ExpectNothingWritten();
}

// ---- Field checks --------------------------------------------------------------

TEST_F(SAnalogPage, FieldChecksAsTheOperatorLeavesAnEdit) {
    OpenS();
    struct Case {
        std::vector<std::pair<int, std::string>> partners;
        int edit;
        std::string typed;
        std::string box;  // "" for none
        std::string after;
    };
    // An empty "after" means the refused text is cleared. 40 passes against an Upper of 40.00
    // because equal limits are allowed, and it is then formatted to "40.00".
    const Case cases[] = {
        {{}, 1139, "123456", "Analog Channel 2 Upper limit is Five digits!", ""},
        {{}, 1139, "12a", "Analog Channel 2 Upper limit is Illegal characters!", ""},
        {{{1189, "40.00"}},
         1187,
         "50",
         "Please Confirm Analog Channel 1 (Lower limit <= Upper limit)!",
         ""},
        {{{1189, "40.00"}}, 1187, "40", "", "40.00"},
        {{{1148, "100.0"}},
         1144,
         "150",
         "Please Confirm Analog Channel 3 (Start Zero <= Upper limit )!",
         ""},
        {{{1197, "50.00"}},
         1198,
         "60",
         "Please Confirm Analog Channel 7 (Alert Low <= Alert High)!",
         ""},
        {{}, 1175, "abc", "Temperature Sensor Alert High is Illegal characters!", ""},
        {{}, C::IDC_ACTUAL_HUMIDITY, "101", "Humidity is Range 0-100!", ""},
        {{}, C::IDC_ACTUAL_HUMIDITY, "1x", "Humidity is Illegal characters!", ""},
        {{}, C::IDC_ACTUAL_HUMIDITY, "50", "", "50.00"},
        // No checks: addresses and the pulse rows.
        {{}, 1193, "abc", "", "abc"},
        {{}, 1217, "123456", "", "123456"},
        {{}, C::IDC_DELAY, "12", "", "0012"},
        {{}, C::IDC_DELAY, "1234", "", "1234"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.edit) + " " + c.typed);
        Deliver(WM_CLEAR_PAGE);
        boxes.Clear();
        // Partners are set without leaving them, so only the typed edit's check runs and compares
        // against them.
        for (const auto& [id, text] : c.partners) SetText(id, text);
        Type(c.edit, c.typed);
        EXPECT_EQ(boxes.Texts(),
                  c.box.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.box});
        if (!c.box.empty()) {
            EXPECT_EQ(boxes.calls[0].caption, "Error");
        }
        EXPECT_EQ(Text(c.edit), c.after);
        // A refusal empties only the edit that was left, never its partner.
        for (const auto& [id, text] : c.partners) EXPECT_EQ(Text(id), text);
    }
}

// A send button takes the focus when pressed, so the edit's check runs first.
TEST_F(SAnalogSending, PressingASendButtonChecksTheEditFirst) {
    // The sheet must be shown and active for the click to move focus as it does for an operator.
    m_sheet->show();
    m_sheet->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_sheet.get()));
    SetText(1211, "1");
    SetText(1212, "2");
    Select(1215, "1");
    Select(1216, "Disable");
    SetText(1213, "9");
    // Focus goes to 1214 first, so the click on the send button takes focus away from it.
    Edit(1214)->setFocus();
    QTest::keyClicks(Edit(1214), "3");
    QTest::mouseClick(m_page->Control<QPushButton>(1181), Qt::LeftButton);
    // The typed "3" went out as "3.000", which shows the leave formatting ran before the send read
    // the field.
    ExpectOnTheLine("654321#MUS4:1,2,1,0,9,3.000#", 12153);
}

}  // namespace

// ---- In the main window ----------------------------------------------------------

namespace {

const std::string kFirstRow = "654321#AD00:100.0,0.000,0.000,1,100.0,0.000#";
const std::string kStatusQuery = "111111#STATUS#%";

// The main window of model 6 with the device identified: its first status
// reply carries no RS485 settings.
class SAnalogSession : public ::testing::Test {
protected:
    explicit SAnalogSession(int model = MODEL_TQ740_S) : h(false, model) {}
    void SetUp() override {
        h.AddDevice(kDevice);
        h.Connect();
        // The identify reply has no BT or DY, so the RS485 fields start empty.
        ASSERT_TRUE(h.Identify(kDevice, "#STA:000041,V1;A00:40;#"));
        // Clears what identifying left in the memory, so each test's expectations see only its own
        // records.
        g_CommandRecords.clear();
    }
    // Finds the page among the main window's children; it is null when that sheet has no such
    // page, as on model 7.
    CTQ740SSet2Dlg* Page() const { return h.dlg->findChild<CTQ740SSet2Dlg*>(); }
    std::string Text(int id) const { return FromQ(Page()->Control<QLineEdit>(id)->text()); }
    std::string Selected(int id) const {
        return FromQ(Page()->Control<QComboBox>(id)->currentText());
    }
    // Each step of the chain goes out from the reply to the one before, once
    // the page's pause of 10 ms after that reply has passed.
    void ExpectSentInTurn(const std::vector<std::string>& commands) {
        std::string line;
        for (std::size_t i = 0; i < commands.size(); ++i) {
            // The fake reports every write joined together, so each wait is for the running total.
            line += commands[i];
            ASSERT_TRUE(h.fake.WaitForReceived(line)) << commands[i];
            h.Pump();
            // The last command's reply is left to the test's own Finish.
            if (i + 1 == commands.size()) break;
            ASSERT_TRUE(h.AwaitReply()) << commands[i];
            // The page waits 10 ms after each reply before sending the next step.
            h.timers.Advance(10);
        }
    }

    MainWindowHarness h;
};

TEST_F(SAnalogSession, TheModelSixSheetHoldsThePageAndReadBacksReachIt) {
    ASSERT_NE(Page(), nullptr);
    EXPECT_TRUE(Page()->IsWindowCreated());
    // In the main window the page's tab is at index 1, not 0 as in the page sheet alone.
    EXPECT_EQ(h.dlg->Sheet()->GetTitle(1), "   Analog Channel   ");

    // Every valid block 1 carries the RS485 settings to the page.
    h.fake.On("111111#CHEACK1#").Reply("#STC1:ST:000041;BT:8,1;DY:0100;#");
    h.Press(1006);
    ASSERT_TRUE(h.Finish());
    EXPECT_EQ(Selected(C::IDC_BAUD_RATE), "04_9600");
    EXPECT_EQ(Selected(C::IDC_PARITY), "Odd");
    EXPECT_EQ(Text(C::IDC_DELAY), "0100");
    EXPECT_EQ(g_CommandRecords.at(12112), "654321#BT:8,1#");
    EXPECT_EQ(g_CommandRecords.at(12113), "654321#DY:0100#");

    // A block 2 reply with only MUS5 fills the pulse row and remembers it under 12154.
    h.fake.On("111111#CHEACK2#").Reply("#STC2:MUS5:1,2,3,1;#");
    h.Press(1007);
    ASSERT_TRUE(h.Finish());
    EXPECT_EQ(Selected(1219), "3");
    EXPECT_EQ(Selected(1220), "Capture Enable");
    EXPECT_EQ(g_CommandRecords.at(12154), "654321#MUS5:1,2,3,1#");
    EXPECT_EQ(h.ResultText(), "Command Success");
}

TEST_F(SAnalogSession, CalibrationChain) {
    h.fake.On(kFirstRow).Reply("Set success!");
    h.fake.On(kStatusQuery).Reply("#STA:123456,V1;A00:40;");
    const std::string last = "654321#AD00:125.0,0.000,0.000,1,100.0,0.000#";
    h.fake.On(last).Reply("Set success!");
    Page()->Control<QLineEdit>(C::IDC_ACTUAL_HUMIDITY)->setText("50");
    Page()->Control<QPushButton>(C::IDC_AUTO_CALIBRATION)->click();
    // Each command's scripted reply is what triggers the next step, 10 ms later.
    ExpectSentInTurn({kFirstRow, kStatusQuery, last});
    ASSERT_TRUE(h.Finish());
    EXPECT_EQ(h.fake.Received(), kFirstRow + kStatusQuery + last);
    EXPECT_EQ(h.ResultText(), "Command Success");
    EXPECT_EQ(Text(1184), "125.0");
    // After a good chain the humidity mode shows "Capture Enable", the flag is set and the global
    // keeps the typed "50".
    EXPECT_EQ(Selected(1237), "Capture Enable");
    EXPECT_TRUE(g_DeviceProfile.m_bHumidityCalibrated);
    EXPECT_EQ(g_strActualHumiditySSet2, "50");
    // Only the calibrated row is remembered.
    EXPECT_EQ(g_CommandRecords, (std::map<int, std::string>{{12102, last}}));
    EXPECT_TRUE(h.boxes.Texts().empty());
}

TEST_F(SAnalogSession, CalibrationFailures) {
    struct Case {
        std::string actual;
        std::string status;
        bool box;
    };
    // Readings of 0 and 171, a computed Upper of 200 and an actual of 0 each give the error box;
    // A01 instead of A00 gives no reading and no box.
    const Case cases[] = {
        {"50", "#STA:123456,V1;A00:0;", true},   {"50", "#STA:123456,V1;A00:171;", true},
        {"100", "#STA:123456,V1;A00:50;", true},  // 200 is above 170
        {"0", "#STA:123456,V1;A00:40;", true},    // an Upper of 0 calibrates nothing
        {"50", "#STA:123456,V1;A01:40;", false},  // no reading: silently
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        // Received text, boxes and records are reset so each case sees only its own chain.
        h.fake.ClearReceived();
        h.boxes.Clear();
        g_CommandRecords.clear();
        const std::string first = kFirstRow;
        h.fake.On(first).Reply("Set success!");
        h.fake.On(kStatusQuery).Reply(c.status);
        Page()->Control<QLineEdit>(C::IDC_ACTUAL_HUMIDITY)->setText(ToQ(c.actual));
        Page()->Control<QPushButton>(C::IDC_AUTO_CALIBRATION)->click();
        ExpectSentInTurn({first, kStatusQuery});
        ASSERT_TRUE(h.Finish());

        // The status reply was handled and nothing followed it; its code
        // does not stay pending.
        EXPECT_EQ(h.fake.Received(), first + kStatusQuery);
        EXPECT_EQ(h.ResultText(), "Command Success");
        // The status reply's code is released, so the link is not left waiting.
        EXPECT_EQ(GetCommandState().m_nCommandCode, CODE_NONE);
        EXPECT_FALSE(g_DeviceProfile.m_bHumidityCalibrated);
        EXPECT_TRUE(g_CommandRecords.empty());
        if (c.box) {
            ASSERT_EQ(h.boxes.Texts(),
                      std::vector<std::string>{"Calibration Actual Humidity error.\nPlease check "
                                               "the Humidity hardware is connected correctly."});
            EXPECT_EQ(h.boxes.calls[0].caption, "Error");
            EXPECT_EQ(h.boxes.calls[0].icon, MbIcon::Error);
            EXPECT_EQ(g_strActualHumiditySSet2, "");
        } else {
            EXPECT_TRUE(h.boxes.Texts().empty());
            EXPECT_EQ(g_strActualHumiditySSet2, c.actual);
        }
    }
}

TEST_F(SAnalogSession, ARefusedDefaultRowEndsTheChainWithTheFlagSet) {
    // The device refuses the default row, so the chain stops after its first step.
    h.fake.On(kFirstRow).Reply("SET fail!");
    Page()->Control<QLineEdit>(C::IDC_ACTUAL_HUMIDITY)->setText("50");
    Page()->Control<QPushButton>(C::IDC_AUTO_CALIBRATION)->click();
    ExpectSentInTurn({kFirstRow});
    ASSERT_TRUE(h.Finish());
    EXPECT_EQ(h.ResultText(), "Command Fail ");
    EXPECT_EQ(h.fake.Received(), kFirstRow);
    EXPECT_EQ(GetCommandState().m_nCommandCode, CODE_NONE);
    // This chain leaves the flag set, as asserted, while nothing is remembered.
    EXPECT_TRUE(g_DeviceProfile.m_bHumidityCalibrated);
    EXPECT_TRUE(g_CommandRecords.empty());
}

// On model 7 the page is constructed, never created: replies carrying its
// keys remember none of its codes.
class SAnalogOnModelSeven : public SAnalogSession {
protected:
    // Builds the same main window as model 7 instead of the S model.
    SAnalogOnModelSeven() : SAnalogSession(MODEL_VELKOR) {}
};

TEST_F(SAnalogOnModelSeven, NothingReachesThePage) {
    // Model 7's main window has no page child that findChild can return.
    EXPECT_EQ(Page(), nullptr);
    h.fake.On("111111#STATUS#").Reply("#STA:000041,V1;A00:40;BT:4,2;DY:0500;#");
    h.Press(1010);
    ASSERT_TRUE(h.Finish());
    h.fake.On("111111#CHEACK1#").Reply("#STC1:ST:000041;BT:8,1;DY:0100;#");
    h.Press(1006);
    ASSERT_TRUE(h.Finish());
    h.fake.On("111111#CHEACK2#")
        .Reply("#STC2:AD00:100.0,0.000,0.000,1,80.00,20.00;MUS1:1,2,0,1,5,1;MUS5:1,2,3,1;#");
    h.Press(1007);
    ASSERT_TRUE(h.Finish());
    EXPECT_EQ(h.ResultText(), "Command Success");
    // None of the page's codes seen in these tests, 12100 to 12154, and none up to 12158, is
    // remembered from these three replies.
    for (const auto& [code, text] : g_CommandRecords) {
        EXPECT_FALSE(code >= 12100 && code <= 12158) << code << " " << text;
    }
}

}  // namespace
