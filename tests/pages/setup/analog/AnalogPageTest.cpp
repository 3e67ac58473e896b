// The Analog Channel page in a page sheet: what the operator sees, what each
// button writes and what the device's block 2 fills in.
#include <QGroupBox>
#include <QLabel>
#include <QTableView>
#include <QTest>
#include <functional>
#include <map>
#include <optional>
#include <set>

#include "pages/setup/analog/HumidityCalibration.h"
#include "pages/setup/analog/TQ740HSet2Dlg.h"
#include "support/ManualTimer.h"
#include "support/MessageBoxRecorder.h"
#include "support/PageHarness.h"

namespace {

using P = CTQ740HSet2Dlg;

// The setup password 654321 prefixes every AD command, and the query password 111111 prefixes the
// status request of the calibration chain.
const PhoneBookEntry kDevice{"000041", "13800138000", "111111", "654321"};
// A block 2 reply with humidity (AD00), channel 1 (AD01), sensor 3 (AD07) and temperature 1
// (AD13). Temperature 2 and the other channels are absent, so their fields and cells stay empty.
const std::string kRead2 =
    "#STC2:AD00:100.0,0.000,0.000,1,80.00,20.00;AD01:10.00,0.000,0.000,2,9.000,1.000;"
    "AD07:1.000,0.000,1.000,1,40.00,-10.0;AD13:1,30.00,-5.00;#";

struct Step {
    int id;
    // A value in typed is entered into the emptied field with key clicks before the field is left.
    std::optional<std::string> typed;  // nullopt: left as it stands
    // At most one box is expected per step.
    std::string box;                   // "" none
    std::map<int, std::string> after;
};

struct RuleCase {
    const char* what;
    std::map<int, std::string> preset;
    std::vector<Step> steps;
};

// Setup password 654321, query password 111111, not calibrated.
class AnalogPage : public PageTest<CTQ740HSet2Dlg> {
protected:
    // Every test starts disconnected from a calibration: the humidity row stays closed, and a
    // humidity send is refused.
    AnalogPage() {
        g_CurrentDevice = kDevice;
        g_DeviceProfile.m_bHumidityCalibrated = false;
    }

    // The page of the model index (model 7's own, or the one of models 0 to
    // 5); the status reply that fills the profile reaches it first.
    P& OpenPage(int model = MODEL_VELKOR, int analogCount = 15) {
        // The count is set before Open because the page builds its channel list from it when the
        // status reply arrives.
        g_DeviceProfile.m_nAnalogCount = analogCount;
        // Model seven gets template 165 with sensor rows; models 0 to 5 share template 148.
        P& page = Open(model, kAnalogPages[model == MODEL_VELKOR ? 1 : 0]);
        Deliver(WM_DEVICE_STATUS, "#STA:1;");
        return page;
    }

    bool Enabled(int id) const { return m_page->Control(id)->isEnabled(); }
    // The user types into a field (open, as the fields before it would have
    // made it) and leaves it.
    void Type(int id, const std::string& text) {
        // The fields open one after another, and a disabled widget would ignore the key clicks.
        Edit(id)->setEnabled(true);
        Edit(id)->clear();
        QTest::keyClicks(Edit(id), ToQ(text));
        // The field's rule runs on losing focus, not while typing.
        LoseFocus(id);
    }
    std::string Cell(int row, int column) const { return m_page->Channels().CellText(row, column); }
    // 500 ms is one period of the page's timer, which re-applies the calibration state to the
    // humidity row.
    void Tick() { timers.Advance(500); }

    // Each case: the row's fields as given, then each step typed (or left as
    // it stands) and left, with the box it shows and the fields after it.
    void RunRuleCases(const std::vector<RuleCase>& cases) {
        for (const RuleCase& c : cases) {
            SCOPED_TRACE(c.what);
            // The humidity, temperature, analog and sensor-6 fields that the rule cases touch are
            // emptied first, so that one case's accepted values cannot decide the next case's
            // order checks.
            for (int id : {1134, 1132, 1133, 1135, 1136, 1137, 1138, 1076, 1072, 1073, 1074, 1075,
                           1159, 1160})
                m_page->Control<QLineEdit>(id)->clear();
            for (const auto& [id, text] : c.preset)
                m_page->Control<QLineEdit>(id)->setText(ToQ(text));
            for (const Step& s : c.steps) {
                SCOPED_TRACE(s.id);
                boxes.Clear();
                if (s.typed) {
                    Type(s.id, *s.typed);
                } else {
                    // The preset text stays as it is; the field only has to be enabled for leaving
                    // it to run its rule.
                    m_page->Control<QLineEdit>(s.id)->setEnabled(true);
                    LoseFocus(s.id);
                }
                EXPECT_EQ(boxes.Texts(), s.box.empty() ? std::vector<std::string>{}
                                                       : std::vector<std::string>{s.box});
                // Field rules report only with the "Error" caption; the busy check in
                // ReadyCheckComesFirst uses the program name instead.
                for (const MessageBoxCall& call : boxes.calls) EXPECT_EQ(call.caption, "Error");
                for (const auto& [id, text] : s.after) EXPECT_EQ(Text(id), text) << id;
            }
        }
    }

    // The page's timers move only when a test advances them, which lets each pause be stepped to
    // the millisecond.
    ManualTimers timers;
    MessageBoxRecorder boxes;
};

// The page with COM1 connected to the fake logger, as after Connect.
class AnalogSending : public AnalogPage {
protected:
    // Connect runs before every sending test, so a send reaches the fake logger on COM1.
    void SetUp() override { Connect(); }
};

// ---- Opening, device status, read-back, clear, timer -------------------------

TEST_F(AnalogPage, OpensWithItsRowsListsAndLimits) {
    P& page = OpenPage();
    EXPECT_EQ(page.TemplateId(), 165u);
    std::set<std::string> groups;
    for (QGroupBox* g : page.findChildren<QGroupBox*>()) groups.insert(FromQ(g->title()));
    // One group box has an empty title.
    EXPECT_EQ(groups,
              (std::set<std::string>{"Temperature Channel Setup", "", "Analog Channel Setup"}));
    // Every mode combo opens with the three mode entries and nothing selected.
    for (int id : {1128, 1139, 1140, 1061, 1146, 1149, 1155, 1158, 1167, 1170}) {
        SCOPED_TRACE(id);
        ASSERT_EQ(List(id)->count(), 3);
        EXPECT_EQ(FromQ(List(id)->itemText(2)), "Capture & Alert Enable");
        EXPECT_EQ(List(id)->currentIndex(), -1);
    }
    // The template's disabled and read-only controls.
    for (int id : {1128, 1132, 1133, 1136, 1138, 1072, 1073, 1074, 1075, 1148, 1172})
        EXPECT_FALSE(Enabled(id)) << id;
    for (int id : {1130, 1129, 1131}) EXPECT_TRUE(Edit(id)->isReadOnly()) << id;
    // The sensors' fixed limits are never shown.
    for (int id = 1177; id <= 1194; ++id) EXPECT_TRUE(Edit(id)->isHidden()) << id;
    EXPECT_FALSE(Edit(1147)->isHidden());

    // A second status rebuilds: each channel once, in the combo and the list.
    Deliver(WM_DEVICE_STATUS, "#STA:1;");
    ASSERT_EQ(List(1145)->count(), 6);
    EXPECT_EQ(FromQ(List(1145)->itemText(0)), "Analog_01");
    EXPECT_EQ(FromQ(List(1145)->itemText(5)), "Analog_06");
    EXPECT_EQ(page.Channels().RowCount(), 6);
    EXPECT_EQ(page.Control<QTableView>(1127)->model()->rowCount(), 6);
    EXPECT_EQ(Cell(5, 0), "Analog_06");

    // Typing stops at five characters; a text the program sets stays whole.
    QTest::keyClicks(Edit(1135), "123456");
    EXPECT_EQ(Text(1135), "12345");
    SetText(1135, "1234567");
    EXPECT_EQ(Text(1135), "1234567");
    QTest::keyClicks(Edit(1147), "1234567");  // sensor fields have no limit
    EXPECT_EQ(Text(1147), "1234567");
}

TEST_F(AnalogPage, ReadBackFillsEveryRowRemembersAndTheTimerFollowsTheFlag) {
    OpenPage();
    // The stored actual humidity is what fills 1134 after the read-back.
    g_strActualHumidityHSet2_1 = "45.00";
    Deliver(WM_READ2_REPLY, kRead2);

    // 1147 and 1148 are sensor 3's alerts, and 1179, 1177 and 1178 hold its hidden fixed limits.
    // 1150 and 1151 stay empty because no other sensor key came.
    const std::map<int, std::string> fields{
        {1130, "100.0"}, {1129, "0.000"}, {1131, "0.000"}, {1132, "80.00"}, {1133, "20.00"},
        {1179, "1.000"}, {1177, "0.000"}, {1178, "1.000"}, {1147, "40.00"}, {1148, "-10.0"},
        {1150, ""},      {1151, ""},      {1135, "30.00"}, {1136, "-5.00"}, {1137, ""},
        {1138, ""},      {1134, "45.00"}};
    for (const auto& [id, text] : fields) EXPECT_EQ(Text(id), text) << id;
    const std::map<int, std::string> modes{{1128, "Capture Enable"},
                                           {1146, "Capture Enable"},
                                           {1149, "Disable"},
                                           {1139, "Capture Enable"},
                                           {1140, "Disable"}};
    for (const auto& [id, text] : modes) EXPECT_EQ(Selected(id), text) << id;

    // Channel 1 came with mode digit 2. Channel 2 did not come, and its mode cell stays empty
    // rather than showing "Disable".
    const std::vector<std::string> row0{
        "Analog_01", "Capture & Alert Enable", "10.00", "0.000", "0.000", "9.000", "1.000"};
    for (int c = 0; c < 7; ++c) EXPECT_EQ(Cell(0, c), row0[c]) << c;
    EXPECT_EQ(Cell(1, 1), "");

    // Each key that came is remembered under its own code. Temperature 2 is remembered too, as an
    // empty three-field command, although AD14 was not in the reply.
    EXPECT_EQ(g_CommandRecords.at(12002), "654321#AD00:100.0,0.000,0.000,1,80.00,20.00#");
    EXPECT_EQ(g_CommandRecords.at(12207), "654321#AD07:1.000,0.000,1.000,1,40.00,-10.0#");
    EXPECT_EQ(g_CommandRecords.at(12003), "654321#AD13:1,30.00,-5.00#");
    EXPECT_EQ(g_CommandRecords.at(12006), "654321#AD01:10.00,0.000,0.000,2,9.000,1.000#");
    EXPECT_EQ(g_CommandRecords.at(12004), "654321#AD14:,,#");

    // Not calibrated: a tick later the humidity row is closed again.
    Tick();
    for (int id : {1128, 1132, 1133}) EXPECT_FALSE(Enabled(id)) << id;
    g_DeviceProfile.m_bHumidityCalibrated = true;
    Tick();
    EXPECT_TRUE(Enabled(1128));
    EXPECT_TRUE(Enabled(1132));
    // Calibration reopens only the mode and alert high fields.
    EXPECT_FALSE(Enabled(1133));  // only its change rule opens it

    // A short value fills from the left.
    Deliver(WM_READ2_REPLY, "#STC2:AD13:1;#");
    EXPECT_EQ(Selected(1139), "Capture Enable");
    EXPECT_EQ(Text(1135), "");
    EXPECT_EQ(Text(1136), "");
    EXPECT_EQ(g_CommandRecords.at(12003), "654321#AD13:1,,#");

    // An empty reply changes nothing.
    Deliver(WM_READ2_REPLY, "");
    EXPECT_EQ(g_CommandRecords.at(12003), "654321#AD13:1,,#");
}

TEST_F(AnalogPage, ChoosingAChannelLoadsItsRowAndClearKeepsTheNames) {
    OpenPage();
    Deliver(WM_READ2_REPLY, kRead2);
    // A stray value in 1074 shows that choosing a channel overwrites the fields instead of merging
    // with them.
    SetText(1074, "x");
    Select(1145, "Analog_01");
    EXPECT_EQ(Selected(1061), "Capture & Alert Enable");
    EXPECT_EQ(Text(1076), "10.00");
    EXPECT_EQ(Text(1072), "0.000");
    EXPECT_EQ(Text(1073), "0.000");
    EXPECT_EQ(Text(1074), "9.000");
    EXPECT_EQ(Text(1075), "1.000");
    // The fields after upper close again once a row is loaded, so each one must be left in order
    // before sending.
    for (int id : {1072, 1073, 1074, 1075}) EXPECT_FALSE(Enabled(id)) << id;

    // Analog_03 is list row 2, empty: its mode reads "Disable".
    Select(1145, "Analog_03");
    EXPECT_EQ(Selected(1061), "Disable");
    EXPECT_EQ(Text(1076), "");

    // Clear resets every combo and edit and empties the list cells but keeps the channel names.
    // The combo keeps its six entries, and the number of remembered commands is still checked
    // afterwards.
    Deliver(WM_CLEAR_PAGE);
    for (int id : {1128, 1139, 1140, 1061, 1145, 1146, 1170})
        EXPECT_EQ(List(id)->currentIndex(), -1) << id;
    EXPECT_EQ(Selected(1145), "");
    for (int id : {1134, 1130, 1135, 1076, 1147, 1172}) EXPECT_EQ(Text(id), "") << id;
    EXPECT_EQ(Cell(0, 0), "Analog_01");
    EXPECT_EQ(Cell(0, 2), "");
    EXPECT_EQ(List(1145)->count(), 6);
    EXPECT_EQ(g_CommandRecords.size(), 15u);
}

// ---- Sending ------------------------------------------------------------------

TEST_F(AnalogSending, ChannelTypedAndLeftIsWrittenThenRemembered) {
    OpenPage();
    Select(1145, "Analog_03");
    // Index 1 is "Capture Enable", which becomes the digit 1 in the command.
    List(1061)->setCurrentIndex(1);
    // Each accepted field opens the next one.
    QTest::keyClicks(Edit(1076), "50");
    LoseFocus(1076);
    for (auto [id, text] : {std::pair{1072, "0"}, {1073, "0"}, {1074, "40"}, {1075, "10"}}) {
        ASSERT_TRUE(Enabled(id)) << id;
        QTest::keyClicks(Edit(id), text);
        LoseFocus(id);
    }
    EXPECT_TRUE(boxes.Texts().empty());
    // 1144 is the analog send. Analog_03 goes out under code 12008 and is remembered only after it
    // was written.
    Press(1144);
    ExpectOnTheLine("654321#AD03:50.00,0.000,0.000,1,40.00,10.00#", 12008);
    EXPECT_EQ(g_CommandRecords.at(12008), "654321#AD03:50.00,0.000,0.000,1,40.00,10.00#");
}

// Sensor 5 sends 1.000, 0.000 and 1.000 from its hidden fields next to the two typed alerts.
TEST_F(AnalogSending, SensorFiveCarriesItsFixedLimits) {
    OpenPage();
    List(1155)->setCurrentIndex(1);
    Type(1156, "30");
    ASSERT_TRUE(Enabled(1157));
    Type(1157, "-5");
    Press(1162);
    ExpectOnTheLine("654321#AD09:1.000,0.000,1.000,1,30.00,-5.00#", 12209);
    EXPECT_EQ(g_CommandRecords.at(12209), "654321#AD09:1.000,0.000,1.000,1,30.00,-5.00#");
}

// Each case starts from a cleared page and a restarted logger and must show exactly one error box.
// A temperature-1 send afterwards must then be the only command written and remembered, which
// proves the refused send left nothing behind.
TEST_F(AnalogSending, RefusedSendsWriteNothing) {
    struct Case {
        const char* what;
        std::function<void()> setUp;
        int button;
        std::string box;
    };
    const Case cases[] = {
        {"typed channel",
         [this] {
             // Typed and entered: the name does not become an entry.
             QTest::keyClicks(List(1145), QStringLiteral("x00"));
             QTest::keyClick(List(1145), Qt::Key_Return);
             ASSERT_EQ(List(1145)->count(), 6);
             ASSERT_EQ(Selected(1145), "x00");
             List(1061)->setCurrentIndex(1);
             for (int id : {1076, 1072, 1073, 1074, 1075}) SetText(id, "1.000");
         },
         1144, "Please select Analog Channel!"},
        // Choosing a channel selects its list row's mode ("Disable" for an empty one).
        {"no mode",
         [this] {
             Select(1145, "Analog_02");
             List(1061)->setCurrentIndex(-1);
         },
         1144, "Please select Analog Channel Alarm Type!"},
        {"no start zero",
         [this] {
             Select(1145, "Analog_02");
             List(1061)->setCurrentIndex(0);
             for (int id : {1076, 1072, 1074, 1075}) SetText(id, "1.000");
         },
         1144, "Analog ChannelStart Zero is empty"},
        {"humidity before calibration",
         [this] {
             List(1128)->setCurrentIndex(1);
             for (int id : {1130, 1129, 1131, 1132, 1133}) SetText(id, "1.000");
         },
         1141, "Please Calibration Actual Humidity first!"},
        {"temperature 2 alert low",
         [this] {
             List(1140)->setCurrentIndex(2);
             SetText(1137, "10.00");
         },
         1143, "Temperature Sensor_2 Alert Low is empty"},
        {"sensor 8 mode", [] {}, 1175, "Please select Temperature Sensor_8 Alarm Type!"},
    };
    OpenPage();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Deliver(WM_CLEAR_PAGE);
        Restart();
        boxes.Clear();
        c.setUp();
        Press(c.button);
        ASSERT_EQ(boxes.calls.size(), 1u);
        EXPECT_EQ(boxes.calls[0].text, c.box);
        EXPECT_EQ(boxes.calls[0].caption, "Error");
        EXPECT_EQ(boxes.calls[0].icon, MbIcon::Error);
        // The temperature 1 row goes out next, alone.
        Select(1139, "Disable");
        SetText(1135, "10.00");
        SetText(1136, "5.000");
        Press(1142);
        ExpectOnTheLine("654321#AD13:0,10.00,5.000#", 12003);
        EXPECT_EQ(g_CommandRecords.size(), 1u);
    }
}

// A command already in progress is refused before any field check, with the program name as
// caption.
TEST_F(AnalogSending, ReadyCheckComesFirst) {
    OpenPage();
    SetBusy(true);
    Press(1142);
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"Command is in progress..."}));
    EXPECT_EQ(boxes.calls[0].caption, kProgramName);
    SetBusy(false);
    boxes.Clear();
    Press(1142);
    EXPECT_EQ(boxes.Texts(),
              (std::vector<std::string>{"Please select Temperature Sensor_1 Alarm Type!"}));
}

// ---- Leaving a field ------------------------------------------------------------

TEST_F(AnalogPage, EachFieldIsCheckedWhenLeft) {
    OpenPage();
    const std::vector<RuleCase> cases = {
        {"actual humidity range", {}, {{1134, "101", "Humidity is Range 0-100!", {{1134, ""}}}}},
        {"actual humidity", {}, {{1134, "50", "", {{1134, "50.00"}}}}},
        {"letters",
         {},
         {{1135, "abc", "Temperature Sensor_1 Alert High is Illegal characters!", {{1135, ""}}}}},
        {"range before form",
         {},
         {{1136, "200", "Temperature Sensor_1 Alert Low is Range -125 to 155!", {{1136, ""}}}}},
        {"five digits",
         {},
         {{1076, "-1234", "", {{1076, "-1234"}}}, {1076, "12345", "", {{1076, "12345"}}}}},
        // Only the program can put six characters there, and the value is refused whole.
        {"negative five digits",
         {{1076, "-12345"}},
         {{1076, std::nullopt, "Analog Channel Upper limit is Five digits!", {{1076, ""}}}}},
        {"a read-back value leaves a humidity field",
         {{1132, "-12345"}},
         {{1132, std::nullopt, "Humidity Sensor Alert High is Range 0-100!", {{1132, ""}}}}},
        {"sensor range",
         {},
         {{1147, "160", "Temperature Sensor_3 Alert High is Range -125 to 155!", {{1147, ""}}}}},
        {"lower against an empty upper",
         {},
         {{1072, "5", "Analog Channel Lower limit is error!", {{1072, ""}}},
          {1072, "-5", "", {{1072, "-5.00"}}}}},
        {"humidity alert low",
         {{1132, "50.00"}},
         {{1133, "60", "Humidity Sensor Alert Low is error!", {{1133, ""}}}}},
    };
    RunRuleCases(cases);
}

// When a field is accepted, it can empty another field in the same row. Temperature 1 alert high
// equal to alert low empties the low one. The low one typed equal to the high one is refused. For
// humidity, an equal alert low is accepted, and an equal alert high entered after it empties the
// low one.
TEST_F(AnalogPage, OrderRulesAcrossARow) {
    OpenPage();
    const std::vector<RuleCase> cases = {
        {"temperature 1 equal limits",
         {{1136, "30.00"}},
         {{1135, "30", "", {{1135, "30.00"}, {1136, ""}}},
          {1136, "30", "Temperature Sensor_1 Alert Low is error!\n", {{1136, ""}}}}},
        {"humidity equal limits",
         {{1132, "50.00"}},
         {{1133, "50", "", {{1133, "50.00"}}}, {1132, "50", "", {{1132, "50.00"}, {1133, ""}}}}},
        {"start zero on the limits",
         {{1076, "50.00"}, {1072, "10.00"}},
         {{1073, "10", "", {{1073, "10.00"}}},
          {1073, "50", "Analog Channel Start Zero is error!", {{1073, ""}}}}},
        {"alerts on the upper limit",
         {{1076, "50.00"}, {1072, "10.00"}, {1073, "10.00"}},
         {{1074, "50", "", {{1074, "50.00"}}},
          {1075, "50", "Analog Channel Alert Low is error!", {{1075, ""}}}}},
        {"upper below lower empties it",
         {{1072, "40.00"}},
         {{1076, "30", "", {{1076, "30.00"}, {1072, ""}}}}},
        {"sensor alert low",
         {{1159, "20.00"}},
         {{1160, "20", "Temperature Sensor_6 Alert Low is error!\n", {{1160, ""}}}}},
    };
    RunRuleCases(cases);
}

TEST_F(AnalogPage, LeavingAFieldDisablesTheNextUntilItsValueIsWritten) {
    OpenPage();
    // Leaving an empty Alert High closes Alert Low.
    Edit(1136)->setEnabled(true);
    // Leaving an empty alert high closes alert low, even though it was enabled before.
    LoseFocus(1135);
    EXPECT_FALSE(Enabled(1136));
    // An already normal value sends no change notice, and still opens it.
    SetText(1135, "30.00");
    Edit(1136)->setEnabled(false);
    Type(1135, "30.00");
    EXPECT_TRUE(Enabled(1136));
    // The analog row opens field by field.
    Type(1076, "50");
    EXPECT_TRUE(Enabled(1072));
    EXPECT_FALSE(Enabled(1073));
    // A refused lower limit keeps start zero closed.
    Type(1072, "x");
    EXPECT_FALSE(Enabled(1073));
    boxes.Clear();
    // Humidity Alert Low opens only while calibrated.
    Type(1132, "50");
    EXPECT_FALSE(Enabled(1133));
    g_DeviceProfile.m_bHumidityCalibrated = true;
    Type(1132, "60");
    EXPECT_TRUE(Enabled(1133));
}

// ---- The page of models 0 to 5 --------------------------------------------------

const std::string kOtherModels =
    "#STC2:AD00:1,2,3,1,4,5;AD01:9,8,7,2,6,5;AD02:11,12,13,1,14,15;AD03:1,30.00,-5.00;"
    "AD04:2,40.00,1.000;AD13:0,10.00,5.000;AD14:1,20.00,3.000;#";

// Model 1 lists channels 0 to 11 and keeps humidity under AD02. Its first temperature key AD03 is
// also channel 3's key, so that channel's row gets the mode and alerts. Its remembered command
// keeps the first three fields empty.
TEST_F(AnalogSending, ModelOneReadsAndWritesAd02) {
    OpenPage(MODEL_TQ740_L, 15);
    EXPECT_EQ(m_page->TemplateId(), 148u);
    ASSERT_EQ(List(1145)->count(), 12);
    EXPECT_EQ(FromQ(List(1145)->itemText(0)), "Analog_00");
    Deliver(WM_READ2_REPLY, kOtherModels);
    EXPECT_EQ(Text(1130), "11");
    EXPECT_EQ(Selected(1139), "Capture Enable");
    EXPECT_EQ(Text(1135), "30.00");
    EXPECT_EQ(Cell(3, 1), "Capture Enable");  // channel 3 shares the three-field key
    EXPECT_EQ(Cell(3, 5), "30.00");
    EXPECT_EQ(g_CommandRecords.at(12002), "654321#AD02:11,12,13,1,14,15#");
    EXPECT_EQ(g_CommandRecords.at(12008), "654321#AD03:,,,1,30.00,-5.00#");

    ClearCommandRecords();
    g_DeviceProfile.m_bHumidityCalibrated = true;
    // Once calibrated, the humidity send writes the row exactly as it was read back.
    Press(1141);
    ExpectOnTheLine("654321#AD02:11,12,13,1,14,15#", 12002);
}

TEST_F(AnalogSending, ModelTwoHasNoChannels) {
    OpenPage(MODEL_TQ740_P, 15);
    EXPECT_EQ(List(1145)->count(), 0);
    EXPECT_EQ(m_page->Channels().RowCount(), 0);
    for (int id : {1145, 1061, 1076, 1127}) EXPECT_FALSE(Enabled(id)) << id;
    // The doubled ampersand is how Qt shows a single '&' in a title.
    EXPECT_EQ(FromQ(m_page->findChildren<QGroupBox*>().front()->title()),
              "Temperature && Humidity Channel Setup");
    Deliver(WM_READ2_REPLY, kOtherModels);
    // Model 2 remembers only its humidity and two temperature keys; the channel keys in the reply
    // are ignored.
    EXPECT_EQ(g_CommandRecords,
              (std::map<int, std::string>{{12002, "654321#AD00:1,2,3,1,4,5#"},
                                          {12003, "654321#AD13:0,10.00,5.000#"},
                                          {12004, "654321#AD14:1,20.00,3.000#"}}));
    ClearCommandRecords();
    // The analog send does nothing; the temperature send after it goes out alone.
    List(1061)->setCurrentIndex(1);
    Press(1144);
    Press(1142);
    ExpectOnTheLine("654321#AD13:0,10.00,5.000#", 12003);
    EXPECT_TRUE(boxes.calls.empty());
}

TEST_F(AnalogSending, ModelFiveHasNoHumidityRow) {
    // Model 5 renames the two temperature rows, closes actual humidity and lists two channels for
    // a count of 5.
    OpenPage(MODEL_TQ740_WM, 5);
    EXPECT_EQ(FromQ(m_page->Control<QLabel>(1125)->text()), "Temperature Sensor");
    EXPECT_EQ(FromQ(m_page->Control<QLabel>(1126)->text()), "Instant Flow Rate");
    EXPECT_FALSE(Enabled(1134));
    EXPECT_EQ(List(1145)->count(), 2);
    Deliver(WM_READ2_REPLY, kOtherModels);
    EXPECT_EQ(g_CommandRecords.count(12002), 0u);
    EXPECT_EQ(g_CommandRecords.at(12004), "654321#AD04:2,40.00,1.000#");
    EXPECT_EQ(Text(1137), "40.00");
    ClearCommandRecords();

    // Calibration and humidity send do nothing; the second temperature row
    // has its own names and no upper bound.
    SetText(1134, "50");
    Press(1109);
    g_DeviceProfile.m_bHumidityCalibrated = true;
    // Even with the flag set, neither calibration nor the humidity send shows a box or writes
    // anything for this model.
    Press(1141);
    EXPECT_TRUE(boxes.calls.empty());
    Type(1137, "-1");
    EXPECT_EQ(boxes.Texts(),
              (std::vector<std::string>{"Instant Flow Rate Alert High is Illegal !"}));
    // 500 would be refused for a temperature, but this row accepts it and shows it as 500.0.
    Type(1137, "500");
    EXPECT_EQ(Text(1137), "500.0");
    SetText(1138, "");
    boxes.Clear();
    Press(1143);
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{" Instant Flow Rate Alert Low is empty"}));
    SetText(1138, "1.000");
    Press(1143);
    ExpectOnTheLine("654321#AD04:2,500.0,1.000#", 12004);
    EXPECT_EQ(g_strActualHumidityHSet2, "");
}

// ---- Humidity auto calibration ------------------------------------------------

const std::string kDefaultRow = "654321#AD00:100.0,0.000,0.000,1,100.0,0.000#";
const char kFailure[] =
    "Calibration Actual Humidity error.\nPlease check the Humidity hardware is connected "
    "correctly.";

// Each later step goes out when the page's pause after the reply has passed,
// not from inside the reply's handling.
TEST_F(AnalogSending, EachLaterStepGoesOutWhenThePauseHasPassed) {
    OpenPage();
    SetText(1134, "50");
    Press(1109);
    ExpectOnTheLine(kDefaultRow, 12000);
    EXPECT_TRUE(g_CommandRecords.empty());

    // The code is set so that the reply is handled as the answer to the first step.
    SetCommandCode(12000);
    Deliver(WM_ANALOG_REPLY, "Set success!");
    // At 9 ms the pause has not passed, and only the first command is on the line; at 10 the
    // status request follows.
    timers.Advance(9);
    EXPECT_EQ(Written(), kDefaultRow);
    timers.Advance(1);
    const std::string status = "111111#STATUS#%";
    ASSERT_TRUE(fake.WaitForReceived(kDefaultRow + status));
    EXPECT_EQ(GetCommandState().m_nCommandCode, 12001);

    // The calibrated row shows as it goes out, after the pause.
    Deliver(WM_ANALOG_REPLY, "#STA:123456,V1;A00:40;");
    // The calibrated upper limit appears only when its command goes out, not when the reply
    // arrives.
    timers.Advance(9);
    EXPECT_EQ(Text(1130), "100.0");
    EXPECT_EQ(Written(), status);
    timers.Advance(1);
    EXPECT_EQ(Text(1130), "125.0");
    const std::string last = "654321#AD00:125.0,0.000,0.000,1,100.0,0.000#";
    ASSERT_TRUE(fake.WaitForReceived(kDefaultRow + status + last));
    EXPECT_EQ(fake.Received(), kDefaultRow + status + last);
    EXPECT_EQ(GetCommandState().m_nCommandCode, 12002);
    EXPECT_EQ(g_CommandRecords, (std::map<int, std::string>{{12002, last}}));
    ProcessPendingEvents();
    // Three window messages are expected in total by the end of the chain.
    EXPECT_EQ(window.sent, 3);
    EXPECT_TRUE(boxes.calls.empty());
}

// Disconnect or Clear while a later step waits for its pause: the step is
// dropped, nothing shows and nothing is set.
TEST_F(AnalogSending, DisconnectOrClearDuringAPauseDropsTheWaitingStep) {
    OpenPage();
    struct Case {
        const char* what;
        bool secondPause;  // else the first
        bool disconnect;   // else Clear
        const char* upper;
    };
    const Case cases[] = {
        {"Disconnect, first pause", false, true, "100.0"},
        {"Disconnect, second pause", true, true, "100.0"},
        {"Clear, first pause", false, false, ""},
        {"Clear, second pause", true, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A previous Disconnect case leaves the port closed, so it is reopened.
        if (!IsPortConnected()) Connect();
        Restart();
        boxes.Clear();
        SetText(1134, "50");
        Press(1109);
        ExpectOnTheLine(kDefaultRow, 12000);
        Deliver(WM_ANALOG_REPLY, "Set success!");
        if (c.secondPause) {
            timers.Advance(10);
            ASSERT_TRUE(fake.WaitForReceived(kDefaultRow + "111111#STATUS#%"));
            Deliver(WM_ANALOG_REPLY, "#STA:123456,V1;A00:40;");
        }
        const std::string written = Written();
        const int code = GetCommandState().m_nCommandCode;
        if (c.disconnect)
            Disconnect();
        else
            Deliver(WM_CLEAR_PAGE);
        // The page's chain ends its own wait at once.
        EXPECT_FALSE(GetCommandState().InProgress());
        timers.Advance(1000);
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>{});
        // A Disconnect keeps the default row's 100.0 on show; a Clear empties it.
        EXPECT_EQ(Text(1130), c.upper);
        EXPECT_EQ(Written(), written);
        EXPECT_EQ(GetCommandState().m_nCommandCode, code);
        EXPECT_TRUE(g_CommandRecords.empty());
        ProcessPendingEvents();
        EXPECT_EQ(window.sent, c.secondPause ? 2 : 1);
        // A Disconnect leaves the flag false, while a Clear leaves it set.
        EXPECT_EQ(GetDeviceProfile().m_bHumidityCalibrated, !c.disconnect);
    }
}

// The box of a failed calibration runs the event loop: a status reply handled
// while it is open finds the calibration over.
TEST_F(AnalogSending, AFailedCalibrationIsOverBeforeItsBoxShows) {
    OpenPage();
    SetText(1134, "50");
    Press(1109);
    ExpectOnTheLine(kDefaultRow, 12000);
    Restart();
    std::vector<std::string> shown;
    // The hook stands in for a status reply handled while the failure box is open. Because the
    // calibration is already over, that reply shows no second box.
    SetMessageBoxHook([&](const MessageBoxCall& call) {
        shown.push_back(call.text);
        if (shown.size() == 1) {
            SetCommandCode(12001);
            Deliver(WM_ANALOG_REPLY, "#STA:123456,V1;A00:40;");
            timers.Advance(100);
        }
        return MbResult::Ok;
    });
    SetCommandCode(12001);
    // A reading of 0 fails the calibration: the flag stays false and the stored actual humidity is
    // emptied.
    Deliver(WM_ANALOG_REPLY, "#STA:123456,V1;A00:0;");
    EXPECT_EQ(shown, std::vector<std::string>{kFailure});
    EXPECT_FALSE(g_DeviceProfile.m_bHumidityCalibrated);
    EXPECT_EQ(g_strActualHumidityHSet2_1, "");
    EXPECT_EQ(Text(1130), "100.0");  // the start's default row stays

    // The page says "not calibrated", and nothing went out or was remembered.
    MessageBoxRecorder after;
    Tick();
    EXPECT_FALSE(Enabled(1128));
    Press(1141);
    EXPECT_EQ(after.Texts(), std::vector<std::string>{"Please Calibration Actual Humidity first!"});
    // No step is pending any more, so nothing may be written after the failure.
    SetCommandCode(CODE_NONE);
    ExpectNothingWritten();
}

}  // namespace
