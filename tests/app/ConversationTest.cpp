// The conversation's hard corners, through the main window and the fake
// logger: commands that end while a box is open, Disconnect and hang-up at
// any moment, stale modem parts, Enter on the window's buttons.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTest>

#include "app/StelvarDlg.h"
#include "controls/TabSheet.h"
#include "link/Com.h"
#include "link/CommandState.h"
#include "link/Send.h"
#include "link/Settings.h"
#include "pages/alarm/TQ740HSet5Dlg.h"
#include "pages/setup/device_setup/TQ740HSet1Dlg.h"
#include "res/Resources.h"
#include "storage/batch/BatchInitDlg.h"
#include "support/MainWindowHarness.h"
#include "support/Wait.h"

namespace {

using std::chrono::milliseconds;

const PhoneBookEntry kDevice{"000001", "13800138000", "111111", "222222"};
const std::string kStatus = "#STA:000001;A00:12.5;A01:3.2;K01:0101;O01:01;#";
constexpr int kInfo = 1161;   // the Device Setup page's reply text
constexpr int kReset = 1024;  // the Device Setup page's Reset

struct Conversation : ::testing::Test {
    MainWindowHarness h;
    void SetUp() override {
        h.AddDevice(kDevice);
        h.Connect();
        ASSERT_TRUE(IsPortConnected());
        ASSERT_TRUE(h.Identify(kDevice, kStatus));
    }
    CTQ740HSet1Dlg* SetupPage() const {
        return dynamic_cast<CTQ740HSet1Dlg*>(h.dlg->Sheet()->GetPage(0));
    }
    void SetPasswords(const char* service, const char* query, const char* setup) {
        QSettings s(QString::fromStdString(h.fake.SettingsPath()), QSettings::IniFormat);
        s.setValue("Passwords/DeviceService", service);
        if (query) s.setValue("Passwords/FactoryQuery", query);
        if (setup) s.setValue("Passwords/FactorySetup", setup);
    }
    // The Device Setup page's Reset (service password 999999) is answered and
    // its last step goes out under this setup password and ends the command.
    void ResetChain(const std::string& setupPassword,
                    const std::string& resetReply = "initialize succesed!") {
        const std::string step = setupPassword + "#SD:00,0,0#";
        h.fake.On("999999#RESET#").Reply(resetReply);
        h.fake.On(step).Reply("Set success!");
        SetupPage()->Control<QPushButton>(kReset)->click();
        h.Pump();
        ASSERT_TRUE(h.fake.WaitForReceived("999999#RESET#" + step, 3000));
        ASSERT_TRUE(h.Finish());
    }
    bool ConnectedLooks() const {
        return h.dlg->Control<QPushButton>(1004)->text() == "Disconnect" &&
               !h.dlg->Control(1001)->isEnabled();
    }
    bool DisconnectedLooks() const {
        return h.dlg->Control<QPushButton>(1004)->text() == "Connect" &&
               h.dlg->Control(1001)->isEnabled() && h.dlg->Control(1002)->isEnabled() &&
               h.dlg->Control<QLabel>(1064)->pixmap().toImage() ==
                   LoadBitmap(IDB_FAILURE).toImage();
    }
    // A command whose reply must be handled: later assertions that nothing
    // else happened stand behind it.
    void StatusRoundTrip() {
        h.fake.On("111111#STATUS#").Reply(kStatus);
        h.Press(1010);
        ASSERT_TRUE(h.fake.WaitForReceived("111111#STATUS#"));
        ASSERT_TRUE(h.Finish());
        ASSERT_EQ(h.ResultText(), "Command Success");
    }
};

// ---- The command ends while its handler shows a box --------------------------

TEST_F(Conversation, TheResetChainStopsWhenItsCommandEndedDuringTheFactoryNotice) {
    SetPasswords("999999", nullptr, nullptr);  // no factory passwords: a notice
    h.fake.On("999999#RESET#").Reply("initialize succesed!");
    std::vector<std::string> shown;
    // The notice's own event loop lets timer 1 run past the time-out.
    SetMessageBoxHook([&](const MessageBoxCall& call) {
        shown.push_back(call.text);
        if (call.text.find("factory passwords") != std::string::npos) h.Tick(402);
        return MbResult::Ok;
    });
    SetupPage()->Control<QPushButton>(kReset)->click();
    h.Pump();
    ASSERT_TRUE(WaitUntil([&] { return shown.size() == 2; }, 3000));
    EXPECT_EQ(h.ResultText(), "Command Time Out");
    EXPECT_EQ(GetCommandState().m_nCommandCode, CODE_NONE);

    h.fake.ClearReceived();
    StatusRoundTrip();
    // Nothing was written for the ended command.
    EXPECT_EQ(h.fake.Requests(), std::vector<std::string>{"111111#STATUS#"});
}

TEST_F(Conversation, TheResetChainShowsItsOwnResetReply) {
    SetPasswords("999999", "000000", "123456");
    // With the line ends around it as the device may send them.
    for (const std::string reply :
         {"initialize succesed!", "initialize succesed!\r\n", "\r\ninitialize succesed!\r\n"}) {
        SCOPED_TRACE(testing::PrintToString(reply));
        SetupPage()->Control<QPlainTextEdit>(kInfo)->setPlainText("stale");
        h.dlg->Control<QPushButton>(1164)->click();  // Buffer Clear
        h.fake.ClearReceived();
        ResetChain("123456", reply);
        EXPECT_EQ(h.ResultText(), "Command Success");
        EXPECT_EQ(SetupPage()->Control<QPlainTextEdit>(kInfo)->toPlainText(),
                  "Initialization Completed!");
        EXPECT_NE(h.DataLog().find("Initialization Completed!"), std::string::npos);
        EXPECT_EQ(h.DataLog().find("succesed"), std::string::npos);
    }
}

// Factory passwords that are no six-character, framing-safe text are no
// passwords: the entry keeps its own, and the chain goes on with them.
TEST_F(Conversation, UnusableFactoryPasswordsAreRefused) {
    struct Case {
        const char* query;
        const char* setup;
    };
    const Case cases[] = {
        {"12345", "123456"},  {"123456", "1234567"}, {"12#456", "123456"},
        {"123456", "12,456"}, {"123456", "12\n456"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.query << " / " << c.setup);
        SetPasswords("999999", c.query, c.setup);
        h.boxes.Clear();
        h.fake.ClearReceived();
        ResetChain("222222");
        EXPECT_EQ(h.boxes.Texts().back(), "The factory passwords are not set in " +
                                              AppSettings::FilePath() +
                                              ": the phone book entry keeps its passwords.");
        EXPECT_EQ(GetCurrentDevice(), kDevice);
    }
}

// ---- Disconnect and hang-up ----------------------------------------------------

TEST_F(Conversation, DisconnectRightAfterTheReplyEndsTheCommandWithItsResult) {
    h.fake.On("111111#STATUS#").Reply(kStatus);
    h.Press(1010);
    ASSERT_TRUE(h.AwaitReply());  // answered; the ending tick has not come
    h.Press(1004);
    EXPECT_FALSE(IsPortConnected());
    EXPECT_EQ(h.ResultText(), "Command Success");
    EXPECT_TRUE(h.ResultImageIsSuccess());
    EXPECT_FALSE(h.dlg->Control(1087)->isVisible());
    EXPECT_FALSE(h.dlg->Control(1026)->isVisible());
    EXPECT_EQ(GetCommandState().m_nCommandCode, CODE_NONE);
    EXPECT_TRUE(DisconnectedLooks());
}

TEST_F(Conversation, AHangUpDisconnectsAndEndsTheOpenCommand) {
    h.fake.On("111111#STATUS#").NoReply();
    h.Press(1010);
    ASSERT_TRUE(h.fake.WaitForReceived("111111#STATUS#"));
    h.fake.CloseMaster();
    ASSERT_TRUE(WaitUntil([&] { return DisconnectedLooks(); }, 3000));
    EXPECT_EQ(g_pComPort, nullptr);
    EXPECT_EQ(h.ResultText(), "Command Time Out");
    EXPECT_FALSE(GetCommandState().m_bBusy);
    EXPECT_EQ(GetCommandState().m_nCommandCode, CODE_NONE);
    EXPECT_FALSE(h.dlg->Control(1087)->isVisible());
    EXPECT_TRUE(h.boxes.calls.empty());

    // A page command says why it cannot go.
    h.dlg->Sheet()->SetCurSel(0);
    SetupPage()->Control<QPushButton>(1005)->click();
    EXPECT_EQ(h.boxes.Texts(), std::vector<std::string>{"Before Setup Command ,please Connect!"});

    // The adapter is back: Connect works.
    FakeLogger back;
    back.MapAsCom(1);
    h.Press(1004);
    EXPECT_TRUE(IsPortConnected());
    EXPECT_TRUE(ConnectedLooks());
}

TEST_F(Conversation, AHangUpWhileIdleShowsTheWindowDisconnected) {
    ASSERT_TRUE(ConnectedLooks());
    h.fake.CloseMaster();
    ASSERT_TRUE(WaitUntil([&] { return DisconnectedLooks(); }, 3000));
    EXPECT_EQ(g_pComPort, nullptr);
    EXPECT_TRUE(h.boxes.calls.empty());
}

// ---- Stale modem parts ----------------------------------------------------------

std::size_t Count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

struct ModemConversation : ::testing::Test {
    MainWindowHarness h{/*modem=*/true};
    void SetUp() override {
        h.AddDevice(kDevice);
        h.Connect();
        ASSERT_TRUE(IsPortConnected());
    }
    // The automatic status query gets the first part of a long reply, then
    // the operator stops it.
    void StopWhileAPartIsHeld(const std::string& part) {
        // The modem's "message send" after the part shows that the part was taken.
        h.fake.SetModemEcho("message send\r\n");
        h.fake.On("111111#STATUS#")
            .ReplyParts({{part, milliseconds(0)}, {"message send\r\n", milliseconds(500)}});
        h.SelectDevice("000001");
        ASSERT_TRUE(WaitUntil([&] { return Count(h.DataLog(), "message send") == 2; }, 5000));
        h.Press(1087);
        h.Tick();
        ASSERT_EQ(h.ResultText(), "Command Time Out");
    }
    // The device answers the next status query in one text.
    void StatusReplied(const std::string& reply) {
        h.fake.SetModemEcho("");
        h.fake.On("111111#STATUS#").Reply(reply);
        h.Press(1010);
        ASSERT_TRUE(h.Finish(5000));
    }
};

TEST_F(ModemConversation, APartHeldWhenTheCommandEndedIsNotGluedToTheNextReply) {
    StopWhileAPartIsHeld("#STA:0000001;L:0090;A00:1.0;K01:01;");
    StatusReplied("#STA:0000001;L:0020;K01:0101;O01:01;#");
    EXPECT_EQ(h.ResultText(), "Command Success");
    EXPECT_EQ(GetDeviceProfile().m_nInputCount, 4);
}

TEST_F(ModemConversation, AnAbsurdTotalHoldsNothingBeyondItsCommand) {
    StopWhileAPartIsHeld("#STA:0000001;L:99999999;K01:01;");
    StatusReplied("#STA:0000001;L:0020;K01:0101;O01:01;#");
    EXPECT_EQ(h.ResultText(), "Command Success");
    EXPECT_EQ(GetDeviceProfile().m_nInputCount, 4);
}

TEST_F(ModemConversation, PortLossDropsAHeldPart) {
    StopWhileAPartIsHeld("#STA:0000001;L:0090;A00:1.0;K01:01;");
    h.Press(1004);
    h.Connect();
    ASSERT_TRUE(IsPortConnected());
    StatusReplied("#STA:0000001;L:0020;K01:0101;O01:01;#");
    EXPECT_EQ(GetDeviceProfile().m_nInputCount, 4);
}

// The data log holds the joined reply that was handled, once.
TEST_F(ModemConversation, TheDataLogHoldsTheJoinedReply) {
    const std::string first = "#STA:000001;L:0060;A00:12.5;A01:3.2;";
    const std::string second = "#STA:000001;K01:0101;O01:01;A02:1.0;#";
    h.fake.On("111111#STATUS#").ReplyParts({{first, milliseconds(0)}, {second, milliseconds(700)}});
    h.SelectDevice("000001");
    ASSERT_TRUE(h.Finish(5000));
    ASSERT_EQ(h.ResultText(), "Command Success");
    const std::string data = h.DataLog();
    const std::string joined = first + "K01:0101;O01:01;A02:1.0;#";
    EXPECT_NE(data.find(joined), std::string::npos) << data;
    EXPECT_EQ(data.find("K01:0101"), data.rfind("K01:0101")) << data;
    EXPECT_EQ(data.find(second), std::string::npos) << data;
}

// The modem's echo may come in two bursts; the first ends inside the password.
TEST_F(ModemConversation, ASplitEchoLeaksNoPassword) {
    h.fake.SetModemEcho("message send\r\n");
    h.fake.On("111111#STATUS#").NoReply();
    h.SelectDevice("000001");
    ASSERT_TRUE(h.fake.WaitForReceived("AT+BJSD=11,13800138000,111111#STATUS#\r\n"));
    h.fake.Send("AT+BJSD=11,13800138000,111");
    ASSERT_TRUE(WaitUntil([&] { return h.DataLog().find("13800138000,") != std::string::npos; }));
    const std::string data = h.DataLog();
    EXPECT_NE(data.find("AT+BJSD=11,13800138000,***"), std::string::npos) << data;
    EXPECT_EQ(data.find("13800138000,1"), std::string::npos) << data;
}

// The echo split before its marker: "AT+BJ", then after a pause its rest
// with the modem's notice. Neither is the reply, the log shows no password,
// and the logger's reply ends the command.
TEST_F(ModemConversation, AnEchoSplitBeforeItsMarkerIsSkipped) {
    h.fake.SetModemEcho("AT+BJ");
    h.fake.On("111111#STATUS#")
        .ReplyParts({{"SD=11,13800138000,111111#STATUS#\r\nmessage send\r\n", milliseconds(0)},
                     {"#STA:0000001;L:0020;K01:0101;O01:01;#", milliseconds(700)}});
    h.SelectDevice("000001");
    ASSERT_TRUE(h.Finish(5000));
    EXPECT_EQ(h.ResultText(), "Command Success");
    EXPECT_EQ(GetDeviceProfile().m_nInputCount, 4);
    const std::string data = h.DataLog();
    EXPECT_NE(data.find("SD=11,13800138000,******#STATUS#"), std::string::npos) << data;
    EXPECT_EQ(data.find("111111"), std::string::npos) << data;
}

// The modem sends back what was written in its own way: a line end of CR
// alone or none, the echo's rest glued to the logger's reply, a stray "A" or
// "AT" in place of the echo, a line end in front, a byte changed by line
// noise, its last bytes dropped. The logger's reply ends each Status with
// success, and the data log never shows the password.
TEST_F(ModemConversation, TheReplyAfterTheEchoEndsTheCommandHoweverTheEchoCame) {
    ASSERT_TRUE(h.Identify(kDevice, "#STA:0000001;L:0020;K01:0101;O01:01;#"));
    const std::string echo = "AT+BJSD=11,13800138000,111111#STATUS#";
    const std::string reply = "#STA:0000001;L:0020;K01:0101;O01:01;#";
    struct Case {
        const char* what;
        std::string echo;
        std::vector<FakeLogger::Part> answer;
    } const cases[] = {
        {"CR alone", echo + "\r", {{reply, milliseconds(0)}}},
        {"no line end", echo, {{reply, milliseconds(0)}}},
        {"rest and reply in one burst",
         "AT+BJSD=11,13800138000,111",
         {{"111#STATUS#\r\n" + reply, milliseconds(0)}}},
        {"a stray A", "A", {{reply, milliseconds(0)}}},
        {"a stray AT", "AT", {{reply, milliseconds(0)}}},
        {"CR LF in front",
         "\r\nAT+BJ",
         {{"SD=11,13800138000,111111#STATUS#\r\n", milliseconds(0)}, {reply, milliseconds(700)}}},
        {"a digit of the phone changed",
         "AT+BJSD=11,13800138001,111111#STATUS#\r\n",
         {{reply, milliseconds(0)}}},
        {"cut after the password", "AT+BJSD=11,13800138000,111111\r\n", {{reply, milliseconds(0)}}},
        {"cut, no line end", "AT+BJSD=11,13800138000,111111", {{reply, milliseconds(0)}}},
        // Line noise on the first byte, on the line end, or a byte lost or added.
        {"the first byte changed", "Q" + echo.substr(1) + "\r\n", {{reply, milliseconds(0)}}},
        {"the first byte changed, the reply in its burst",
         "Q" + echo.substr(1) + "\r\n",
         {{reply, milliseconds(0), true}}},
        {"the first byte alone",
         "A",
         {{echo.substr(1) + "\r\n", milliseconds(0)}, {reply, milliseconds(0)}}},
        {"a comma lost", "AT+BJSD=1113800138000,111111#STATUS#\r\n", {{reply, milliseconds(0)}}},
        {"a comma lost, cut after it",
         "AT+BJSD=11",
         {{"13800138000,111111#STATUS#\r\n", milliseconds(0)}, {reply, milliseconds(0)}}},
        {"a byte added", "AT+BJSD=11,13800138000,1111511#STATUS#\r\n", {{reply, milliseconds(0)}}},
        {"the CR changed", echo + "X\n", {{reply, milliseconds(0)}}},
        {"the LF changed", echo + "\rX", {{reply, milliseconds(0)}}},
        {"a byte added before the line end", echo + "X\r\n", {{reply, milliseconds(0)}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        h.fake.SetModemEcho(c.echo);
        h.fake.On("111111#STATUS#").ReplyParts(c.answer);
        h.Press(1010);
        const bool answered = h.Finish(5000);
        if (!answered) h.Press(1087), h.Tick();  // Stop, so the next case starts
        EXPECT_TRUE(answered);
        EXPECT_EQ(h.ResultText(), "Command Success");
    }
    EXPECT_EQ(h.DataLog().find("111111"), std::string::npos) << h.DataLog();
}

// The logger's answer comes in a burst of its own after the modem's echo,
// and reaches the page as it came, whatever became of the echo: cut with its
// line end kept, cut without one, or a run of noise over its password.
TEST_F(ModemConversation, TheAnswerAfterTheEchoReachesThePageAsItCame) {
    ASSERT_TRUE(h.Identify(kDevice, "#STA:0000001;L:0020;K01:0101;O01:01;#"));
    auto* ad = dynamic_cast<CTQ740HSet5Dlg*>(h.dlg->Pages().First(PageRole::Alarm));
    ASSERT_NE(ad, nullptr);
    const std::string phone = "AT+BJSD=11,13800138000,";
    struct Case {
        const char* what;
        std::string echo;
        std::string answer;
        QString text;
        bool ticked;
    } const cases[] = {
        {"cut after the phone, its line end kept", phone + "\r\n", "1,HELLO\r\n", "HELLO", true},
        {"cut in the password, its line end kept", phone + "1\r\n", "0,PUMP", "PUMP", false},
        {"cut in the password, no line end", phone + "111", "1,HELLO", "HELLO", true},
        {"noise over the password", phone + "******#SMS:03#\r\n", "1,HELLO", "HELLO", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ad->Control<QLineEdit>(1029)->clear();
        h.fake.SetModemEcho(c.echo);
        h.fake.On("111111#SMS:03#").Reply(c.answer);
        ad->Control<QPushButton>(1030)->click();  // AD03's Read
        h.Pump();
        ASSERT_TRUE(h.Finish(5000));
        EXPECT_EQ(h.ResultText(), "Command Success");
        EXPECT_EQ(ad->Control<QCheckBox>(1043)->isChecked(), c.ticked);
        EXPECT_EQ(ad->Control<QLineEdit>(1029)->text(), c.text);
    }
    // Ver, its echo cut: the Info box gets the answer whole.
    h.fake.SetModemEcho(phone + "111111#CHECKV\r\n");
    h.fake.On("111111#CHECKVR%").Reply("VER:V2.10");
    h.Press(1014);  // Ver
    ASSERT_TRUE(h.Finish(5000));
    EXPECT_EQ(h.ResultText(), "Command Success");
    auto* setup = dynamic_cast<CTQ740HSet1Dlg*>(h.dlg->Sheet()->GetPage(0));
    ASSERT_NE(setup, nullptr);
    EXPECT_EQ(setup->Control<QPlainTextEdit>(kInfo)->toPlainText().left(9),
              QStringLiteral("VER:V2.10"));
    EXPECT_EQ(h.DataLog().find("111111"), std::string::npos) << h.DataLog();
}

// Line noise changed a digit of the phone in the echo: the rest of the
// echo's line is still the modem's, masked, and the logger's answer ends the
// command, a read block and a password change alike.
TEST_F(ModemConversation, AnEchoWithADigitChangedIsTheModems) {
    ASSERT_TRUE(h.Identify(kDevice, "#STA:0000001;L:0020;K01:0101;O01:01;#"));
    h.fake.SetModemEcho("AT+BJSD=11,13800138001,111111#CHEACK1#\r\n");
    h.fake.On("111111#CHEACK1#").Reply("#STC1:000041;L:0020;TM:2612151030;PS:111111,222222;#");
    h.Press(1006);
    ASSERT_TRUE(h.Finish(5000));
    EXPECT_EQ(h.ResultText(), "Command Success");
    auto* setup = dynamic_cast<CTQ740HSet1Dlg*>(h.dlg->Sheet()->GetPage(0));
    ASSERT_NE(setup, nullptr);
    EXPECT_EQ(setup->Control<QLineEdit>(1042)->text(), QStringLiteral("000041"));

    h.fake.SetModemEcho("AT+BJSD=11,13800138001,222222#PS:555555,666666#\r\n");
    h.fake.On("222222#PS:555555,666666#").Reply("Set success!");
    setup->Control<QLineEdit>(1043)->setText("555555");
    setup->Control<QLineEdit>(1044)->setText("666666");
    setup->Control<QPushButton>(1006)->click();
    h.Pump();
    ASSERT_TRUE(h.Finish(5000));
    EXPECT_EQ(h.ResultText(), "Command Success");
    EXPECT_EQ(GetCurrentDevice().m_strSetupPassword, "666666");

    // The first byte changed: still the echo, and the logger's answer still
    // puts the new passwords in the phone book.
    h.fake.SetModemEcho("QT+BJSD=11,13800138000,666666#PS:123456,777777#\r\n");
    h.fake.On("666666#PS:123456,777777#").Reply("Set success!");
    setup->Control<QLineEdit>(1043)->setText("123456");
    setup->Control<QLineEdit>(1044)->setText("777777");
    setup->Control<QPushButton>(1006)->click();
    h.Pump();
    ASSERT_TRUE(h.Finish(5000));
    EXPECT_EQ(h.ResultText(), "Command Success");
    EXPECT_EQ(GetCurrentDevice().m_strEnquiryPassword, "123456");
    EXPECT_EQ(GetCurrentDevice().m_strSetupPassword, "777777");

    const std::string data = h.DataLog();
    EXPECT_NE(data.find("AT+BJSD=11,13800138001,******#PS:******,******#"), std::string::npos)
        << data;
    EXPECT_NE(data.find("QT+BJSD=11,13800138000,******#PS:******,******#"), std::string::npos)
        << data;
    for (const char* password : {"111111", "222222", "555555", "666666", "123456", "777777"})
        EXPECT_EQ(data.find(password), std::string::npos) << password << "\n" << data;
}

// The modem's own test is echoed as written too; its "OK" after the echo's
// rest is the answer.
TEST_F(ModemConversation, TheModemTestsSplitEchoLeavesItsAnswer) {
    h.fake.On("AT+BJTE\r\n")
        .ReplyParts({{"AT+BJ", milliseconds(0)}, {"TE\r\nOK\r\n", milliseconds(400)}});
    h.Press(1009);
    ASSERT_TRUE(h.Finish(5000));
    EXPECT_EQ(h.ResultText(), "Command Success");
}

// The last step of the Device Setup page's Reset is written inside the
// running command: its echo, split as the modem splits it, is no reply
// either, and the step's own answer ends the command.
TEST_F(ModemConversation, TheResetsLastStepAwaitsItsOwnEcho) {
    ASSERT_TRUE(h.Identify(kDevice, "#STA:0000001;L:0020;K01:0101;O01:01;#"));
    QSettings settings(QString::fromStdString(h.fake.SettingsPath()), QSettings::IniFormat);
    settings.setValue("Passwords/DeviceService", "999999");
    settings.setValue("Passwords/FactoryQuery", "000000");
    settings.setValue("Passwords/FactorySetup", "123456");
    settings.sync();
    h.fake.SetModemEcho("AT+BJ");
    h.fake.On("999999#RESET#")
        .ReplyParts({{"SD=11,13800138000,999999#RESET#\r\n", milliseconds(0)},
                     {"initialize succesed!", milliseconds(700)}});
    h.fake.On("123456#SD:00,0,0#")
        .ReplyParts({{"SD=11,13800138000,123456#SD:00,0,0#\r\n", milliseconds(0)},
                     {"SET fail!", milliseconds(700)}});
    auto* setup = dynamic_cast<CTQ740HSet1Dlg*>(h.dlg->Sheet()->GetPage(0));
    ASSERT_NE(setup, nullptr);
    setup->Control<QPushButton>(kReset)->click();
    h.Pump();
    ASSERT_TRUE(h.fake.WaitForReceived("AT+BJSD=11,13800138000,123456#SD:00,0,0#\r\n", 5000));
    ASSERT_TRUE(h.Finish(5000));
    EXPECT_EQ(h.ResultText(), "Command Fail ");
    const std::string data = h.DataLog();
    EXPECT_EQ(data.find("123456"), std::string::npos) << data;
    EXPECT_EQ(data.find("999999"), std::string::npos) << data;
}

// An alarm text is the operator's: "START PUMP" holds a marker of the join
// but is the whole reply.
TEST_F(ModemConversation, AnAlarmTextHoldingAMarkerReadsBack) {
    h.fake.On("111111#STATUS#").Reply("#STA:0000001;L:0020;K01:0101;O01:01;#");
    h.SelectDevice("000001");
    ASSERT_TRUE(h.Finish(5000));
    auto* ad = dynamic_cast<CTQ740HSet5Dlg*>(h.dlg->Pages().First(PageRole::Alarm));
    ASSERT_NE(ad, nullptr);
    h.fake.On("111111#SMS:03#").Reply("1,START PUMP");
    ad->Control<QPushButton>(1030)->click();  // AD03's Read
    h.Pump();
    ASSERT_TRUE(h.Finish(5000));
    EXPECT_EQ(h.ResultText(), "Command Success");
    EXPECT_TRUE(ad->Control<QCheckBox>(1043)->isChecked());
    EXPECT_EQ(ad->Control<QLineEdit>(1029)->text(), QStringLiteral("START PUMP"));
}

// ---- Keys and ticks ---------------------------------------------------------------

// Enter presses the focused button, as in a dialog; elsewhere it presses "#1".
TEST_F(Conversation, EnterPressesTheFocusedButton) {
    struct Case {
        int focus;
        std::string sent;
    };
    const Case cases[] = {
        {1010, "111111#STATUS#"},
        {1014, "111111#CHECKVR%"},
        {1006, "111111#CHEACK1#"},
        {1003, "111111#CHEACK1#"},  // the port list is no button
    };
    h.dlg->activateWindow();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.focus);
        h.fake.ClearReceived();
        h.fake.On(c.sent).Reply("Set success!");
        QWidget* w = h.dlg->Control(c.focus);
        w->setFocus();
        QTest::keyClick(w, Qt::Key_Return);
        h.Pump();
        ASSERT_TRUE(h.fake.WaitForReceived(c.sent));
        ASSERT_TRUE(h.AwaitReply());
        h.Tick();
        EXPECT_EQ(h.fake.Requests(), std::vector<std::string>{c.sent});
    }
}

TEST_F(Conversation, EnterOnDisconnectDisconnects) {
    h.dlg->activateWindow();
    QWidget* connect = h.dlg->Control(1004);
    connect->setFocus();
    QTest::keyClick(connect, Qt::Key_Return);
    h.Pump();
    EXPECT_FALSE(IsPortConnected());
    EXPECT_TRUE(h.fake.Requests().empty());
}

// A command whose send notice a tick dispatches gets its full time-out.
TEST_F(Conversation, ACommandStartedByATickGetsItsFullTimeOut) {
    h.fake.On("111111#CHEACK1#").Reply("#STC1:000001;#");
    h.fake.On("111111#STATUS#").NoReply();
    h.Press(1006);
    ASSERT_TRUE(h.AwaitReply());
    ASSERT_TRUE(WriteCommand(CODE_STATUS, "111111#STATUS#"));
    NotifyCommandSent();  // dispatched by the tick below
    h.Tick();
    ASSERT_EQ(h.ResultText(), "Command in progress");
    h.Tick();
    EXPECT_EQ(h.dlg->Control<QPushButton>(1087)->text(), "Stop 40");
    h.Tick(400);  // 40 s since it started: still waiting
    EXPECT_TRUE(GetCommandState().m_bBusy);
    EXPECT_EQ(h.ResultText(), "Command in progress");
    h.Tick();
    EXPECT_EQ(h.ResultText(), "Command Time Out");
}

// ---- The batch and a quick reconnect ------------------------------------------------

TEST_F(Conversation, DisconnectAndAQuickConnectEndTheRunningBatch) {
    auto* page = dynamic_cast<CBatchInitDlg*>(h.dlg->Pages().First(PageRole::Batch));
    ASSERT_NE(page, nullptr);
    for (int code : {11002, 11005, 11006})
        RememberCommand(code, "654321#SA:" + std::to_string(code) + "#");
    h.Press(1009);
    h.fake.On("222222#SA:11002#").Reply("Set success!");
    page->Control<QPushButton>(CBatchInitDlg::IDC_BATCH_SETUP)->click();
    ASSERT_TRUE(h.fake.WaitForReceived("222222#SA:11002#"));
    ASSERT_TRUE(h.AwaitReply());
    h.Press(1004);  // Disconnect, and at once Connect again
    h.Connect();
    ASSERT_TRUE(IsPortConnected());
    h.Pump();
    std::vector<std::string> rows;
    for (int i = 0; i < page->List().Count(); ++i) rows.push_back(page->List().Row(i).m_strStatus);
    EXPECT_EQ(rows, (std::vector<std::string>{"Command Success", "Communication Error",
                                              "Communication Error"}));
    EXPECT_FALSE(page->BatchRunning());
    EXPECT_FALSE(IsBatchRunning());

    // The main window's commands go again; nothing else of the batch went out.
    StatusRoundTrip();
    EXPECT_TRUE(h.boxes.calls.empty());
    EXPECT_EQ(h.fake.Requests(), (std::vector<std::string>{"222222#SA:11002#", "111111#STATUS#"}));
}

}  // namespace
