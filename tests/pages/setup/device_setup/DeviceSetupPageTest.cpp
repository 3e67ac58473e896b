// The Device Setup page in a page sheet: what the operator sees and what each
// button writes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <set>

#include "controls/TabSheet.h"
#include "link/Com.h"
#include "link/CommandState.h"
#include "link/Send.h"
#include "link/Settings.h"
#include "link/Text.h"
#include "pages/setup/device_setup/DeviceSetupCommands.h"
#include "pages/setup/device_setup/TQ740HSet1Dlg.h"
#include "storage/phone_book/AddressBook.h"
#include "support/FakeLogger.h"
#include "support/MessageBoxRecorder.h"
#include "support/PageHarness.h"
#include "support/SetupTestData.h"
#include "support/Wait.h"

namespace {

// The device every test starts from. Each expected command begins with its fourth value, 222222,
// so that is the password the page puts in front of a command; only the reset uses a different
// one.
const PhoneBookEntry kDevice{"000041", "13800138000", "111111", "222222"};

// The base fixture, opened through the PageTest harness; these two helpers read what the page
// shows.
class DeviceSetupPage : public PageTest<CTQ740HSet1Dlg> {
protected:
    // Each test starts with the same device, because the expected command texts below embed its
    // password and station ID.
    DeviceSetupPage() { g_CurrentDevice = kDevice; }
    // Resets the global settings path that SetServicePassword writes through, so one test's file
    // does not carry into the next.
    ~DeviceSetupPage() override { AppSettings::SetFilePath(""); }

    // Group boxes by caption (the untitled one around the passwords as "").
    std::set<std::string> ShownGroups() const {
        // isHidden rather than isVisible. The sheet is not shown on screen in most tests, so
        // isVisible would be false for every box, while isHidden reports only an explicit hide.
        std::set<std::string> shown;
        for (QGroupBox* g : m_page->findChildren<QGroupBox*>())
            if (!g->isHidden()) shown.insert(FromQ(g->title()));
        return shown;
    }
    // Returns the item texts of combo box id in list order, so comparing with an entries helper
    // also checks their order.
    std::vector<std::string> Entries(int id) const {
        std::vector<std::string> v;
        for (int i = 0; i < List(id)->count(); ++i) v.push_back(FromQ(List(id)->itemText(i)));
        return v;
    }
};

// The page with COM1 connected to a fake logger, as after Connect.
class DeviceSetupSending : public DeviceSetupPage {
protected:
    // Every test of this fixture starts connected. Tests on the plain DeviceSetupPage fixture are
    // not connected, which WithoutAConnectionNothingIsSent relies on.
    void SetUp() override { Connect(); }
    // Writes the password as Passwords/DeviceService in the INI file at AppSettings::FilePath.
    // That is the place the reset refusal tells the operator to set it.
    void SetServicePassword(const char* password) {
        QSettings settings(ToQ(AppSettings::FilePath()), QSettings::IniFormat);
        settings.setValue(QStringLiteral("Passwords/DeviceService"), QString::fromLatin1(password));
        settings.sync();
    }
};

// ---- Opening and the model branches ------------------------------------------

TEST_F(DeviceSetupPage, OpensWithEmptyListsUnlitLampsAndItsLimits) {
    // Open() without a model gives the MODEL_VELKOR lists, as the entry checks below show.
    CTQ740HSet1Dlg& page = Open();
    EXPECT_EQ(page.windowTitle(), QStringLiteral("SET1"));
    // isVisibleTo asks whether the page is shown within the sheet, whether or not the sheet itself
    // is on screen.
    EXPECT_TRUE(page.isVisibleTo(m_sheet.get()));

    // The expected entries come from the helpers of DeviceSetupCommands.h, so these lines check
    // which list each combo gets, not the wording of each item.
    EXPECT_EQ(Entries(1039), LoggingIntervalEntries(MODEL_VELKOR));
    EXPECT_EQ(Entries(1040), GprsUploadIntervalEntries(MODEL_VELKOR));
    EXPECT_EQ(Entries(1013), SmsUploadIntervalEntries());
    EXPECT_EQ(Entries(1037), OperationStatusEntries());
    EXPECT_EQ(Entries(1038), HourEntries());
    EXPECT_EQ(Entries(1041), GprsDataFormatEntries());
    EXPECT_EQ(Entries(1022), ProtocolEntries());
    EXPECT_EQ(Entries(1015), AlarmTypeEntries());
    // The two alarm type combos share one list.
    EXPECT_EQ(Entries(1017), AlarmTypeEntries());
    EXPECT_EQ(Entries(1053), RecordCountEntries());
    EXPECT_EQ(Entries(1028), FlowUnitEntries());
    // An index of -1 means nothing is selected. That is why an early press of a sender that needs
    // a choice gets a "Please select ..." refusal.
    for (int id : {1037, 1038, 1039, 1040, 1041, 1013, 1022, 1015, 1017, 1053, 1028})
        EXPECT_EQ(List(id)->currentIndex(), -1) << id;

    // Before any reply every lamp is dark and the progress bar sits at 0 of a maximum of 100.
    for (int id : {1083, 1084, 1085, 1086, 1087}) EXPECT_FALSE(page.IsLampLit(id)) << id;
    EXPECT_EQ(page.Control<QProgressBar>(1026)->value(), 0);
    EXPECT_EQ(page.Control<QProgressBar>(1026)->maximum(), 100);

    // Typed text stays within the limits and the digits.
    QTest::keyClicks(Edit(1042), "12a34567");
    EXPECT_EQ(Text(1042), "123456");
    // This field takes four characters: "123456" keeps "1234".
    QTest::keyClicks(Edit(1175), "123456");
    EXPECT_EQ(Text(1175), "1234");
    // The field is disabled on the default model, so the keys are ignored.
    QTest::keyClicks(Edit(1057), "12345");
    EXPECT_EQ(Text(1057), "");  // usable on model S only
    // A text the program sets is kept whole.
    SetText(1042, "1234567");
    EXPECT_EQ(Text(1042), "1234567");

    // The interval captions are magenta.
    EXPECT_EQ(page.Control<QLabel>(1107)->palette().color(QPalette::WindowText),
              QColor(255, 0, 255));
    EXPECT_EQ(page.Control<QLabel>(1108)->palette().color(QPalette::WindowText),
              QColor(255, 0, 255));
}

TEST_F(DeviceSetupPage, GroupsShownPerModel) {
    // Groups shown on every model; "" is the untitled box around the passwords.
    const std::set<std::string> common{
        "Device Properties", "", "SMS Upload Setup", "Alarm Phone Number", "GSM Network", "Info"};
    struct Case {
        int model;
        std::set<std::string> extra;
    };
    // Extra groups per model. S and VELKOR show only the common ones.
    const Case cases[] = {
        {MODEL_TQ740_L, {"Mode Setup"}},
        {MODEL_TQ740_WM, {"Mode Setup", "Flow Rate Measuring Unit"}},
        {MODEL_TQ740_S, {}},
        {MODEL_VELKOR, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        CTQ740HSet1Dlg& page = Open(c.model);
        std::set<std::string> expected = common;
        expected.insert(c.extra.begin(), c.extra.end());
        EXPECT_EQ(ShownGroups(), expected);

        // Mode controls belong to L and WM only, and flow controls to WM only. Each control is
        // checked against the flag for its model.
        const bool mode = c.model == MODEL_TQ740_L || c.model == MODEL_TQ740_WM;
        const bool flow = c.model == MODEL_TQ740_WM;
        for (int id : {1066, 1172, 1037}) EXPECT_EQ(!page.Control(id)->isHidden(), mode) << id;
        for (int id : {1029, 1183, 1028}) EXPECT_EQ(!page.Control(id)->isHidden(), flow) << id;
        // The interval rows are hidden for L and WM (and sit in a hidden group anyway).
        for (int id : {1107, 1108, 1175, 1176, 1055, 1056})
            EXPECT_TRUE(page.Control(id)->isHidden());
        // Control 1177 is exactly 180 high on the two mode models and has another height on the
        // others.
        EXPECT_EQ(page.Control(1177)->height() == 180, mode);

        // ModBus: hidden always, usable only on S.
        EXPECT_TRUE(page.Control(1027)->isHidden());
        for (int id : {1270, 1057, 1271})
            EXPECT_EQ(page.Control(id)->isEnabled(), c.model == MODEL_TQ740_S) << id;
        if (c.model == MODEL_TQ740_S) {
            // On model S the field is usable and stops at three characters: "12345" gives "123".
            QTest::keyClicks(Edit(1057), "12345");
            EXPECT_EQ(Text(1057), "123");
        }

        // The senders of model 7 stay reachable on every model.
        for (int id : {1005, 1006, 1007, 1011, 1009, 1020, 1023, 1024, 1025})
            EXPECT_FALSE(page.Control(id)->isHidden()) << id;
        // Hidden on each model. Several of these (1008, 1012, 1014, 1016, 1018, 1019) are still
        // pressed in the send tests and write their commands, so hiding a sender does not disable
        // it.
        for (int id : {1008, 1010, 1012, 1014, 1016, 1018, 1019, 1085, 1086, 1087, 1038, 1015, 1017,
                       1046, 1049})
            EXPECT_TRUE(page.Control(id)->isHidden()) << id;

        // The short steps.
        EXPECT_EQ(Entries(1039), LoggingIntervalEntries(c.model));
        // "01 Minute" is offered exactly on the models IsShortStepModel accepts.
        EXPECT_EQ(List(1039)->findText(QStringLiteral("01 Minute")) >= 0,
                  IsShortStepModel(c.model));
    }
}

TEST_F(DeviceSetupPage, TheWmModelMovesTheInfoBoxDown) {
    // VELKOR serves as the baseline. On WM both boxes move 55 down and get fixed heights, 60 for
    // the group and 40 for the info box, whatever the baseline heights were.
    Open(MODEL_VELKOR);
    const QRect group7 = m_page->Control(1174)->geometry();
    const QRect info7 = m_page->Control(1161)->geometry();
    Open(MODEL_TQ740_WM);
    const QRect group5 = m_page->Control(1174)->geometry();
    const QRect info5 = m_page->Control(1161)->geometry();
    EXPECT_EQ(group5, QRect(group7.left(), group7.top() + 55, group7.width(), 60));
    EXPECT_EQ(info5, QRect(info7.left(), info7.top() + 55, info7.width(), 40));
}

// ---- Read-back of block 1 ---------------------------------------------------

TEST_F(DeviceSetupPage, ABlockOneReplyFillsThePageAndRemembersItsCommands) {
    CTQ740HSet1Dlg& page = Open();
    // Seeds a domain-name record so the reply can be seen to drop it. The records expected below
    // hold no 11015 entry.
    RememberCommand(11015, "222222#IY:old.example.com!#");
    const std::string reply = kFullRead1Reply;
    // The reply arrives as the text parameter of WM_READ1_REPLY, and the handler returns 0.
    EXPECT_EQ(SendMessage(&page, WM_READ1_REPLY, 0, TextParam(reply)), 0);

    const std::map<int, std::string> texts{{1042, "000041"},         {1045, "2403151230"},
                                           {1043, "111111"},         {1044, "222222"},
                                           {1047, "+8613800138000"}, {1051, "13900139000"},
                                           {1052, "13700137000"},    {1048, "cmnet"},
                                           {1067, "192.168.1.10"},   {1021, "logger.example.com"},
                                           {1050, "5000"},           {1175, "0030"},
                                           {1176, "0060"},           {1057, ""}};
    for (const auto& [id, text] : texts) EXPECT_EQ(Text(id), text) << id;
    const std::map<int, std::string> selections{
        {1039, "01 Minute"}, {1040, "05 Second"}, {1041, "Packet Data"}, {1053, "02"},
        {1013, "15 Minute"}, {1022, "UDP"},       {1028, "UKGPM"}};
    for (const auto& [id, text] : selections) EXPECT_EQ(Selected(id), text) << id;
    // Lamps 1083 to 1087 are set each on its own from the reply, so lit and dark ones can be
    // mixed.
    EXPECT_TRUE(page.IsLampLit(1083));
    EXPECT_FALSE(page.IsLampLit(1084));
    EXPECT_TRUE(page.IsLampLit(1085));
    EXPECT_TRUE(page.IsLampLit(1086));
    EXPECT_FALSE(page.IsLampLit(1087));
    EXPECT_EQ(page.Control<QProgressBar>(1026)->value(), 50);

    // The domain name's old command went with "IA:1".
    EXPECT_EQ(g_CommandRecords, (std::map<int, std::string>{{11002, "222222#ST:000041#"},
                                                            {11004, "222222#TM:2403151230#"},
                                                            {11005, "222222#SA:5#"},
                                                            {11007, "222222#CP:+8613800138000!,3#"},
                                                            {11009, "222222#AP1:13900139000!#"},
                                                            {11010, "222222#AP2:13700137000!#"}}));
    // Reading back only fills the page; it writes nothing to the line.
    EXPECT_TRUE(Written().empty());  // nothing is sent

    // The passwords read back stay masked until the operator edits them.
    for (int id : {1043, 1044}) EXPECT_EQ(Edit(id)->echoMode(), QLineEdit::Password);
    QFocusEvent in(QEvent::FocusIn);
    QCoreApplication::sendEvent(Edit(1043), &in);
    EXPECT_EQ(Edit(1043)->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(Edit(1044)->echoMode(), QLineEdit::Password);
    LoseFocus(1043);
    EXPECT_EQ(Edit(1043)->echoMode(), QLineEdit::Password);
    EXPECT_EQ(Text(1043), "111111");
}

TEST_F(DeviceSetupPage, KeysMissingFromTheReplyLeaveTheirFields) {
    CTQ740HSet1Dlg& page = Open();
    SetText(1051, "13911112222");
    SetText(1045, "2401010000");
    Select(1013, "01 Hour");
    // The reply carries only STC1, XH and IA. Every field whose key is absent keeps what the
    // operator had set.
    const std::string reply = "#STC1:000077;XH:31;IA:0;#";
    SendMessage(&page, WM_READ1_REPLY, 0, TextParam(reply));
    EXPECT_EQ(Text(1042), "000077");
    EXPECT_EQ(Text(1051), "13911112222");
    EXPECT_EQ(Text(1045), "2401010000");
    EXPECT_EQ(Selected(1013), "01 Hour");
    EXPECT_EQ(page.Control<QProgressBar>(1026)->value(), 100);  // 103: full
    EXPECT_FALSE(page.IsLampLit(1086));
    EXPECT_TRUE(page.IsLampLit(1087));
    // The new station ID is remembered as the same ST command its sender would write.
    EXPECT_EQ(g_CommandRecords, (std::map<int, std::string>{{11002, "222222#ST:000077#"}}));

    // An empty text changes nothing.
    SendMessage(&page, WM_READ1_REPLY, 0, TextParam(std::string()));
    EXPECT_EQ(Text(1042), "000077");
}

TEST_F(DeviceSetupPage, ClearEmptiesThePageButKeepsTheRememberedCommands) {
    CTQ740HSet1Dlg& page = Open();
    const std::string reply = kFullRead1Reply;
    SendMessage(&page, WM_READ1_REPLY, 0, TextParam(reply));
    const std::string info = "VER:5.2";
    SendMessage(&page, WM_VERSION_REPLY, 0, TextParam(info));
    // A copy of the records, to show below that clearing the page leaves them as they were.
    const auto remembered = g_CommandRecords;

    // Clearing empties every text field, resets each combo to no selection, empties the info box,
    // and puts the bar and lamps back to their opening state.
    SendMessage(&page, WM_CLEAR_PAGE);
    for (int id :
         {1042, 1043, 1044, 1045, 1047, 1048, 1050, 1021, 1051, 1052, 1057, 1175, 1176, 1067})
        EXPECT_EQ(Text(id), "") << id;
    for (int id : {1037, 1038, 1039, 1040, 1041, 1013, 1022, 1015, 1017, 1053, 1028})
        EXPECT_EQ(List(id)->currentIndex(), -1) << id;
    EXPECT_TRUE(page.Control<QPlainTextEdit>(1161)->toPlainText().isEmpty());
    EXPECT_EQ(page.Control<QProgressBar>(1026)->value(), 0);
    for (int id : {1083, 1084, 1085, 1086, 1087}) EXPECT_FALSE(page.IsLampLit(id)) << id;
    EXPECT_EQ(g_CommandRecords, remembered);
}

TEST_F(DeviceSetupPage, InfoBoxAndStationTexts) {
    CTQ740HSet1Dlg& page = Open();
    auto* info = page.Control<QPlainTextEdit>(1161);
    // Returns the handler's result so ignored messages can be checked for 0.
    auto send = [&](unsigned msg, const std::string& text) {
        return SendMessage(&page, msg, 0, TextParam(text));
    };
    // Only this exact text is replaced by the English message. With one more "!" it is shown as
    // received, and an empty text leaves the box as it was.
    send(WM_VERSION_REPLY, "initialize succesed!");
    EXPECT_EQ(info->toPlainText(), QStringLiteral("Initialization Completed!"));
    send(WM_VERSION_REPLY, "initialize succesed!!");
    EXPECT_EQ(info->toPlainText(), QStringLiteral("initialize succesed!!"));
    send(WM_VERSION_REPLY, "");
    EXPECT_EQ(info->toPlainText(), QStringLiteral("initialize succesed!!"));
    // A block-two text goes above the current info text, joined by a newline. An empty one changes
    // nothing.
    send(WM_READ2_REPLY, "second");
    EXPECT_EQ(info->toPlainText(), QStringLiteral("second\ninitialize succesed!!"));
    send(WM_READ2_REPLY, "");
    EXPECT_EQ(info->toPlainText(), QStringLiteral("second\ninitialize succesed!!"));

    // The STC value fills the station field cut to four characters: "98765" gives "9876". A reply
    // without STC leaves the field alone.
    send(WM_STATION_REPLY, "#STC:98765;");
    EXPECT_EQ(Text(1042), "9876");
    send(WM_STATION_REPLY, "#STA:1;");
    EXPECT_EQ(Text(1042), "9876");

    // Ignored messages.
    EXPECT_EQ(SendMessage(&page, WM_ENABLE_BAND_SELECTION, 1, 1), 0);
    EXPECT_EQ(send(WM_READ3_REPLY, "#STC3:..."), 0);
    EXPECT_EQ(Text(1042), "9876");
    EXPECT_TRUE(g_CommandRecords.empty());
}

// ---- Sending ----------------------------------------------------------------

struct SendCase {
    const char* what;
    int model;
    std::function<void()> fill;
    int button;
    std::string written;
    int code;
    bool remembered;
};

TEST_F(DeviceSetupSending, EachSenderWritesItsCommandAndRemembersIt) {
    // text and pick return closures rather than acting at once, so each fill runs after Open, on
    // the page of its own case's model.
    auto text = [this](int id, std::string t) { return [=, this] { SetText(id, t); }; };
    auto pick = [this](int id, std::string t) { return [=, this] { Select(id, t); }; };
    // PS and MO are sent without being remembered; every other sender stores its text under its
    // code. An empty alarm 2 number still goes out as "AP2:!". Selecting "05 Second", "Packet
    // Data" and "02" gives SD:12,1,2.
    const SendCase cases[] = {
        {"ST", MODEL_VELKOR, text(1042, "000041"), 1005, "222222#ST:000041#", 11002, true},
        {"PS", MODEL_VELKOR,
         [=] {
             text(1043, "123456")();
             text(1044, "654321")();
         },
         1006, "222222#PS:123456,654321#", 11003, false},
        {"TM", MODEL_VELKOR, text(1045, "2403151230"), 1007, "222222#TM:2403151230#", 11004, true},
        {"SA 05", MODEL_VELKOR, pick(1039, "05 Minute"), 1011, "222222#SA:1#", 11005, true},
        {"SA 01", MODEL_VELKOR, pick(1039, "01 Minute"), 1011, "222222#SA:5#", 11005, true},
        {"CP", MODEL_VELKOR,
         [=] {
             pick(1013, "24 Hour")();
             text(1047, "+8613800138000")();
         },
         1009, "222222#CP:+8613800138000!,9#", 11007, true},
        {"AP1", MODEL_VELKOR, text(1051, "13900139000"), 1020, "222222#AP1:13900139000!#", 11009,
         true},
        {"AP2 empty", MODEL_VELKOR, [] {}, 1023, "222222#AP2:!#", 11010, true},
        {"SD", MODEL_VELKOR,
         [=] {
             pick(1040, "05 Second")();
             pick(1041, "Packet Data")();
             pick(1053, "02")();
         },
         1008, "222222#SD:12,1,2#", 11006, true},
        {"ID", MODEL_VELKOR, text(1048, "cmnet"), 1012, "222222#ID:cmnet!#", 11011, true},
        {"IU", MODEL_VELKOR, pick(1022, "UDP"), 1019, "222222#IU:1#", 11012, true},
        {"IH", MODEL_VELKOR, text(1050, "5000"), 1018, "222222#IH:5000#", 11013, true},
        {"IT", MODEL_VELKOR, text(1175, "0030"), 1055, "222222#IT:0030#", 11016, true},
        {"IR", MODEL_VELKOR, text(1176, "0060"), 1056, "222222#IR:0060#", 11017, true},
        {"MO on L", MODEL_TQ740_L, pick(1037, "Sleep Mode"), 1066, "222222#MO:1#", 11001, false},
        {"MO on WM", MODEL_TQ740_WM, pick(1037, "7 min Sleep Mode"), 1066, "222222#MO:3#", 11001,
         false},
        {"DW on WM", MODEL_TQ740_WM, pick(1028, "LPM"), 1029, "222222#DW:4#", 11020, true},
        {"DR on S", MODEL_TQ740_S, text(1057, "007"), 1027, "222222#DR:007#", 11018, true},
    };
    for (const SendCase& c : cases) {
        SCOPED_TRACE(c.what);
        Open(c.model);
        // Each remembered case expects the records to hold its own entry alone, so the records and
        // the line must start empty for every case.
        Restart();
        c.fill();
        Press(c.button);
        ExpectOnTheLine(c.written, c.code);
        // A remembered case must leave exactly one record, its own code and text; the others must
        // leave none.
        if (c.remembered)
            EXPECT_EQ(g_CommandRecords, (std::map<int, std::string>{{c.code, c.written}}));
        else
            EXPECT_TRUE(g_CommandRecords.empty());
    }
}

// The server IP and domain name replace each other in the records. After IP the domain entry is
// gone, and sending the domain again removes the IP entry.
TEST_F(DeviceSetupSending, ServerIpAndDomainNameReplaceEachOther) {
    Open();
    SetText(1021, "logger.example.com");
    Press(1016);
    ExpectOnTheLine("222222#IY:logger.example.com!#", 11015);
    Restart();
    RememberCommand(11015, "222222#IY:logger.example.com!#");
    SetText(1067, "192.168.1.10");
    Press(1014);
    ExpectOnTheLine("222222#IP:192.168.1.10!#", 11014);
    EXPECT_EQ(g_CommandRecords, (std::map<int, std::string>{{11014, "222222#IP:192.168.1.10!#"}}));
    // Clears what the fake received, so the wait matches only the second domain-name write.
    fake.ClearReceived();
    Press(1016);
    EXPECT_TRUE(fake.WaitForReceived("222222#IY:logger.example.com!#"));
    EXPECT_EQ(g_CommandRecords,
              (std::map<int, std::string>{{11015, "222222#IY:logger.example.com!#"}}));
}

TEST_F(DeviceSetupSending, OnTheModemLinkTheCommandIsWrappedForThePhone) {
    Open();
    // With link mode 1 the command is wrapped in an AT line that carries the device phone number
    // and ends in CR LF.
    g_CurrentDevice.m_strPhone = "13800138";
    SetLinkMode(1);
    SetText(1042, "41");
    // Losing focus pads "41" to "000041" before the press, as the kill-focus cases show.
    LoseFocus(1042);
    Press(1005);
    ExpectOnTheLine("AT+BJSD=8,13800138,222222#ST:000041#\r\n", 11002);
    // The command memory keeps the plain text.
    EXPECT_EQ(g_CommandRecords.at(11002), "222222#ST:000041#");
}

// Each refusal case fills the page short of what its sender needs. It expects that sender's single
// message box and nothing on the line.
TEST_F(DeviceSetupSending, EachRefusalShowsItsMessageAndWritesNothing) {
    struct Case {
        int model;
        std::function<void()> fill;
        int button;
        std::string message;
    };
    auto text = [this](int id, std::string t) { return [=, this] { SetText(id, t); }; };
    const Case cases[] = {
        {MODEL_VELKOR, [] {}, 1005, "Station ID  is error !"},
        {MODEL_VELKOR, [] {}, 1006, "Device Query Password is NULL!"},
        {MODEL_VELKOR, text(1043, "123456"), 1006, "Device Setup Password is NULL!"},
        {MODEL_VELKOR, [] {}, 1007, "Device DateTime is NULL!"},
        {MODEL_VELKOR, [] {}, 1011, "Please select Data Logging Interval!"},
        {MODEL_VELKOR, [] {}, 1009, "Please select SMS Upload Interval!"},
        {MODEL_VELKOR, [this] { Select(1013, "00"); }, 1009, "Control Centre Number is NULL!"},
        {MODEL_VELKOR, [] {}, 1008, "Please select GPRS Upload Interval!"},
        {MODEL_VELKOR, [] {}, 1012, "Access Point is NULL!"},
        {MODEL_TQ740_H, text(1048, std::string(30, 'a')), 1012, "Access Point is too Long!"},
        {MODEL_VELKOR, [] {}, 1019, "Please select Connect Type!"},
        {MODEL_VELKOR, [] {}, 1018, "GPRS Port is NULL!"},
        {MODEL_VELKOR, text(1067, "0.0.0.0"), 1014, "GPRS Server IP is NULL!"},
        {MODEL_VELKOR, [] {}, 1016, "Domain Name is NULL!"},
        {MODEL_VELKOR, [] {}, 1055, "Acknowledge Interval is NULL!"},
        {MODEL_VELKOR, [] {}, 1056, "Reconnect Interval is empty!"},
        {MODEL_TQ740_S, [] {}, 1027, "ModBus Address is empty!"},
        {MODEL_TQ740_WM, [] {}, 1029, "Please select Flow Rate Measuring Unit!"},
        {MODEL_TQ740_L, [] {}, 1066, "Operation Type is not select!"},
        // A "#" would end the command and start another on the line.
        {MODEL_VELKOR, text(1051, "139#222222#RESET"), 1020,
         "Alarm Phone 1 is Illegal characters!"},
        {MODEL_VELKOR, text(1045, "24#ST:1"), 1007, "Device DateTime is Illegal characters!"},
        {MODEL_VELKOR,
         [this] {
             Select(1013, "00");
             SetText(1047, "139\r\n222222#RESET");
         },
         1009, "Control Centre Number is Illegal characters!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        Open(c.model);
        Restart();
        MessageBoxRecorder boxes;
        c.fill();
        Press(c.button);
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>{c.message});
        ASSERT_FALSE(boxes.calls.empty());
        // Every refusal box carries the program name as its caption.
        EXPECT_EQ(boxes.calls[0].caption, kProgramName);
        ExpectNothingWritten();
    }
}

// Without Connect both an ordinary sender and the reset answer with the same message. The last
// command and the records stay empty.
TEST_F(DeviceSetupPage, WithoutAConnectionNothingIsSent) {
    Open();
    SetText(1042, "000041");
    MessageBoxRecorder boxes;
    Press(1005);
    Press(1024);
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"Before Setup Command ,please Connect!",
                                                       "Before Setup Command ,please Connect!"}));
    EXPECT_TRUE(GetCommandState().m_strLastCommand.empty());
    EXPECT_TRUE(g_CommandRecords.empty());
}

// Each case breaks one condition of the ready check and presses both the station sender and the
// reset. The service password is set, yet the reset shows only the ready message and no warning,
// so this check runs before the warning.
TEST_F(DeviceSetupSending, TheReadyCheckRunsFirstForEveryButton) {
    Open();
    SetText(1042, "000041");
    SetServicePassword("888888");
    struct Case {
        std::function<void()> state;
        std::string message;
    };
    const Case cases[] = {
        {[] { SetBusy(true); }, "Command is in progress..."},
        {[] { g_CurrentDevice.m_strID.clear(); }, "Before Setup Command ,please Select Device ID!"},
        {[] { g_CurrentDevice.m_strPhone.clear(); },
         "Device Phone Number is NULL ,please Edit Phone Book!"},
        // "NULL" is an ordinary phone number: the password checks still run.
        {[] {
             g_CurrentDevice.m_strPhone = "NULL";
             g_CurrentDevice.m_strEnquiryPassword.clear();
         },
         "Device QueryPassword is NULL ,please Edit Phone Book!"},
        {[] {
             g_CurrentDevice.m_strPhone = "NULL";
             g_CurrentDevice.m_strSetupPassword.clear();
         },
         "Device SetupPassword is NULL ,please Edit Phone Book!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        for (int button : {1005, 1024}) {
            Restart();
            // The device is restored on each pass because each case changes one of its fields.
            g_CurrentDevice = kDevice;
            c.state();
            MessageBoxRecorder boxes;
            Press(button);
            EXPECT_EQ(boxes.Texts(), std::vector<std::string>{c.message}) << button;
            // Busy is cleared after each press so the busy case cannot block the next pass.
            SetBusy(false);
            ExpectNothingWritten();
        }
    }
    // With the "NULL" number and both passwords the command goes.
    Restart();
    g_CurrentDevice = kDevice;
    g_CurrentDevice.m_strPhone = "NULL";
    Press(1005);
    ExpectOnTheLine("222222#ST:000041#", 11002);
}

// Nothing answers the warning here, and the command is written, so the recorder's default answer
// lets the reset go on. The reset uses the service password in place of the device password and is
// not remembered.
TEST_F(DeviceSetupSending, ResetCarriesTheServicePasswordAfterTheWarning) {
    SetServicePassword("888888");
    Open();
    MessageBoxRecorder boxes;
    Press(1024);
    ASSERT_EQ(boxes.calls.size(), 1u);
    EXPECT_EQ(boxes.calls[0].text, "This operation will initialize all the settings!\n");
    EXPECT_EQ(boxes.calls[0].caption, "Attention");
    EXPECT_EQ(boxes.calls[0].buttons, MbButtons::OkCancel);
    EXPECT_EQ(boxes.calls[0].icon, MbIcon::Warning);
    ExpectOnTheLine("888888#RESET#", 11019);
    EXPECT_TRUE(g_CommandRecords.empty());
}

TEST_F(DeviceSetupSending, ResetCancelledSendsNothing) {
    SetServicePassword("888888");
    Open();
    MessageBoxRecorder boxes;
    // Cancel stops the reset after the warning: one box and nothing written.
    boxes.AnswerNext(MbResult::Cancel);
    Press(1024);
    EXPECT_EQ(boxes.calls.size(), 1u);
    ExpectNothingWritten();
}

// With no service password in the settings file the reset is refused before any warning. The
// message names the file path.
TEST_F(DeviceSetupSending, WithoutTheServicePasswordTheResetIsRefused) {
    Open();
    MessageBoxRecorder boxes;
    Press(1024);
    EXPECT_EQ(boxes.Texts(),
              std::vector<std::string>{
                  "Device Service Password is NULL ,please set DeviceService in [Passwords] of " +
                  AppSettings::FilePath() + "!"});
    ExpectNothingWritten();
}

// ---- Field checks -----------------------------------------------------------

TEST_F(DeviceSetupPage, KillFocusChecksPadOrEmptyTheirFields) {
    // The cases run in turn on one page, each replacing the previous text. Short numeric fields
    // are padded on the left with zeros, for example "41" to "000041" and "5" to "0005". Too long
    // or bad input empties the field and shows one message, and the station field's box alone has
    // the caption "Error".
    Open();
    struct Case {
        int id;
        std::string typed;
        std::string after;
        std::string message;  // empty: none
    };
    const Case cases[] = {
        {1042, "41", "000041", ""},
        {1042, "1234567", "", "TStation ID is Six digits!"},
        {1043, "12", "000012", ""},
        {1043, "1234567", "", "Enquiry Password  is error !"},
        {1044, "1234567", "", "Setup Password  is error !"},
        {1047, "+8613800138000", "+8613800138000", ""},
        {1047, "138-0013", "", "PhoneNumber is error!"},
        {1175, "5", "0005", ""},
        {1176, "abc", "0000", ""},
        {1176, "0060", "0060", ""},
        {1057, "7", "007", ""},
        {1042, "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + " " + c.typed);
        MessageBoxRecorder boxes;
        SetText(c.id, c.typed);
        LoseFocus(c.id);
        EXPECT_EQ(Text(c.id), c.after);
        if (c.message.empty()) {
            EXPECT_TRUE(boxes.calls.empty());
        } else {
            ASSERT_EQ(boxes.Texts(), std::vector<std::string>{c.message});
            EXPECT_EQ(boxes.calls[0].caption, c.id == 1042 ? "Error" : kProgramName);
        }
    }
}

// Focus here comes from the window system, so the sheet is shown and made active, and each focus
// change is awaited. Opening the edit's own context menu takes focus to the popup, yet no check
// may run and the text must stay as typed.
TEST_F(DeviceSetupPage, TheEditsOwnContextMenuIsNotLeavingTheField) {
    Open();
    m_sheet->show();
    m_sheet->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_sheet.get()));
    QLineEdit* station = Edit(1042);
    station->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(WaitUntil([&] { return station->hasFocus(); }));
    SetText(1042, "42");

    // The operator right-clicks the field to paste: while the menu is open
    // the text is what was typed, and no check has run.
    MessageBoxRecorder boxes;
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5),
                            station->mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(station, &click);
    ASSERT_TRUE(WaitUntil([] { return QApplication::activePopupWidget() != nullptr; }));
    EXPECT_EQ(Text(1042), "42");
    EXPECT_TRUE(boxes.calls.empty());
    // Closing the menu leaves the text unchecked; only moving to another field runs the check.
    QApplication::activePopupWidget()->close();
    ASSERT_TRUE(WaitUntil([] { return QApplication::activePopupWidget() == nullptr; }));
    EXPECT_EQ(Text(1042), "42");

    // Leaving the field for another one still checks it.
    Edit(1043)->setFocus(Qt::TabFocusReason);
    // The check runs on the way out: "42" is padded to "000042" without a message.
    ASSERT_TRUE(WaitUntil([&] { return Text(1042) == "000042"; }));
    EXPECT_TRUE(boxes.calls.empty());
}

// There is no LoseFocus here, so these checks run as the text changes. A text over the limit
// empties the field with one message. The phone limit is 19 on VELKOR and 18 on WM, and the access
// point limit is 34.
TEST_F(DeviceSetupPage, PhoneAndAccessPointLengthsAreCheckedOnEveryChange) {
    struct Case {
        int model;
        int id;
        std::size_t length;
        std::string message;
    };
    const Case cases[] = {
        {MODEL_VELKOR, 1051, 19, ""},
        {MODEL_VELKOR, 1051, 20, "Phone Number over 19 Number!"},
        {MODEL_VELKOR, 1052, 20, "Phone Number over 19 Number!"},
        {MODEL_VELKOR, 1047, 20, "Phone Number over 19 Number!"},
        {MODEL_TQ740_WM, 1052, 19, "Phone Number over 18 Number!"},
        {MODEL_TQ740_WM, 1051, 18, ""},
        {MODEL_VELKOR, 1048, 35, "Access point over 34 Number!"},
        {MODEL_VELKOR, 1048, 34, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + " " + std::to_string(c.length));
        Open(c.model);
        MessageBoxRecorder boxes;
        const std::string typed(c.length, '1');
        SetText(c.id, typed);
        if (c.message.empty()) {
            EXPECT_TRUE(boxes.calls.empty());
            EXPECT_EQ(Text(c.id), typed);
        } else {
            EXPECT_EQ(boxes.Texts(), std::vector<std::string>{c.message});
            EXPECT_EQ(Text(c.id), "");
        }
    }
}

// The PC clock may tick between the two readings, so either second's ten-character text is
// accepted. The button only fills the field and sends nothing.
TEST_F(DeviceSetupPage, TheClockButtonPutsThePcTimeIntoTheField) {
    Open();
    const std::time_t before = std::time(nullptr);
    Press(1025);
    const std::time_t after = std::time(nullptr);
    const std::string shown = Text(1045);
    EXPECT_TRUE(shown == ClockText(before) || shown == ClockText(after)) << shown;
    EXPECT_EQ(shown.size(), 10u);
    EXPECT_TRUE(Written().empty());
}

}  // namespace
