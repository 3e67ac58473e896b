// The operator's session with a logger on the direct link and through a GSM
// modem: commands on the line, replies, results and both logs.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/StelvarDlg.h"
#include "controls/TabSheet.h"
#include "link/Com.h"
#include "link/CommandState.h"
#include "link/Send.h"
#include "pages/setup/device_setup/TQ740HSet1Dlg.h"
#include "support/MainWindowHarness.h"
#include "support/ShortBurstBound.h"
#include "support/Wait.h"

namespace {

const PhoneBookEntry kDevice{"000001", "13800138000", "111111", "222222"};
const std::string kStatus = "#STA:000001;A00:12.5;A01:3.2;K01:0101;O01:01;#";

struct Engine : ::testing::Test {
    MainWindowHarness h;
    void SetUp() override {
        h.AddDevice(kDevice);
        h.Connect();
        ASSERT_TRUE(IsPortConnected());
    }
    // Selects the device; its automatic status query is answered.
    void Identify() { ASSERT_TRUE(h.Identify(kDevice, kStatus)); }
};

TEST_F(Engine, StatusOnSelectionThenReadBlockOne) {
    h.fake.On("111111#STATUS#").Reply(kStatus);
    h.SelectDevice("000001");
    EXPECT_TRUE(h.fake.WaitForReceived("111111#STATUS#"));
    EXPECT_EQ(h.fake.Received(), "111111#STATUS#");  // no terminator on the direct link
    EXPECT_EQ(h.ResultText(), "Command in progress");
    ASSERT_TRUE(h.Finish());
    EXPECT_EQ(h.ResultText(), "Command Success");
    EXPECT_EQ(GetDeviceProfile().m_nAnalogCount, 15);
    EXPECT_EQ(GetDeviceProfile().m_nInputCount, 4);
    EXPECT_EQ(GetDeviceProfile().m_nRelayCount, 2);
    EXPECT_EQ(GetCurrentDevice().m_strID, "000001");
    EXPECT_EQ(GetCommandState().m_strDeviceId, "000001");
    EXPECT_EQ(GetCommandState().m_nCommandCode, -1);

    h.fake.ClearReceived();
    h.fake.On("111111#CHEACK1#").Reply("#STC1:000001;TM:2612151030;PS:111111,222222;#");
    h.Press(1006);
    EXPECT_TRUE(h.fake.WaitForReceived("111111#CHEACK1#"));
    ASSERT_TRUE(h.Finish());
    EXPECT_EQ(h.ResultText(), "Command Success");
    EXPECT_TRUE(h.ResultImageIsSuccess());
    EXPECT_FALSE(h.dlg->Control(1026)->isVisible());
    EXPECT_FALSE(h.dlg->Control(1087)->isVisible());

    // Both commands logged with the password masked, CR CR LF line ends.
    const std::string log = h.CommandLog();
    EXPECT_NE(log.find("  ******#STATUS#\r\r\n"), std::string::npos) << log;
    EXPECT_NE(log.find("  ******#CHEACK1#\r\r\n"), std::string::npos) << log;
    EXPECT_EQ(log.find("111111"), std::string::npos);
    EXPECT_EQ(log.size(), 2 * std::string("2026-12-15 10:30:00  ******#STATUS#\r\r\n").size() + 1);
    // The data log masks the passwords the reply carries, newest first.
    const std::string data = h.DataLog();
    EXPECT_NE(data.find("PS:******,******;"), std::string::npos) << data;
    EXPECT_LT(data.find("#STC1:"), data.find("#STA:"));
    EXPECT_EQ(data.find("->["), 0u);
}

// A burst of line ends alone is no answer: Status and "#1" wait for theirs.
TEST_F(Engine, ABurstOfLineEndsIsNoAnswer) {
    Identify();
    struct Case {
        int button;
        std::string request, answer;
    } const cases[] = {{1010, "111111#STATUS#", kStatus},
                       {1006, "111111#CHEACK1#", "#STC1:000001;TM:2612151030;#"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request);
        h.fake.ClearReceived();
        h.fake.On(c.request).ReplyParts(
            {{"\r\n", std::chrono::milliseconds(0)}, {c.answer, std::chrono::milliseconds(0)}});
        h.Press(c.button);
        ASSERT_TRUE(h.fake.WaitForReceived(c.request));
        ASSERT_TRUE(h.Finish());
        EXPECT_EQ(h.ResultText(), "Command Success");
    }
    EXPECT_EQ(h.DataLog().find("-\n\n\n"), std::string::npos) << h.DataLog();  // no empty entry
}

TEST_F(Engine, BlockOneFillsTheDeviceSetupPage) {
    Identify();
    h.fake.On("111111#CHEACK1#").Reply("#STC1:000041;TM:2403151230;PS:111111,222222;SA:5;#");
    h.Press(1006);
    ASSERT_TRUE(h.Finish());
    auto* page = dynamic_cast<CTQ740HSet1Dlg*>(h.dlg->Sheet()->GetPage(0));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->Control<QLineEdit>(1042)->text(), "000041");
    EXPECT_EQ(g_CommandRecords.at(11002), "222222#ST:000041#");
    EXPECT_EQ(h.dlg->Sheet()->GetCurSel(), 0);
}

// A block-1 reply just over 64 KiB that the logger sends without a pause is
// one reply.
TEST_F(Engine, ALongBlockOneWithoutAPauseIsOneReply) {
    Identify();
    std::string reply = "#STC1:000041;TM:2403151230;SA:5;ZZ:";
    reply += std::string(65572 - reply.size() - 2, 'x') + ";#";
    ASSERT_EQ(reply.size(), 65572u);
    h.fake.On("111111#CHEACK1#").Reply(reply);
    h.Press(1006);
    ASSERT_TRUE(h.Finish(30000));
    EXPECT_EQ(h.ResultText(), "Command Success");
    auto* page = dynamic_cast<CTQ740HSet1Dlg*>(h.dlg->Sheet()->GetPage(0));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->Control<QLineEdit>(1042)->text(), "000041");
}

// A burst longer than any reply is noted in the data log and answers
// nothing: the reply after the pause ends the command.
TEST_F(Engine, ABurstBeyondTheLongestReplyIsNotedAndIsNoReply) {
    const ShortBurstBound shortBound(4096);
    Identify();
    const std::string flood = "#STC1:000041;" + std::string(5000, 'x') + ";#";
    const std::string note = "Dropped a burst of more than 4096 bytes: no reply is that long.";
    h.fake.On("111111#CHEACK1#").Reply(flood);
    h.Press(1006);
    ASSERT_TRUE(WaitUntil([&] { return h.DataLog().find(note) != std::string::npos; }, 10000));
    h.fake.Send("#STC1:000042;#");
    ASSERT_TRUE(h.Finish());
    EXPECT_EQ(h.ResultText(), "Command Success");
    auto* page = dynamic_cast<CTQ740HSet1Dlg*>(h.dlg->Sheet()->GetPage(0));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->Control<QLineEdit>(1042)->text(), "000042");
    const std::string data = h.DataLog();
    EXPECT_EQ(data.find(note), data.rfind(note));
    EXPECT_EQ(data.find("000041"), std::string::npos);
}

TEST_F(Engine, SecondSelectionSendsNoStatusQuery) {
    Identify();
    h.SelectDevice("000001");
    ProcessPendingEvents();
    EXPECT_FALSE(GetCommandState().m_bBusy);
    // The Status button's query is then the first thing on the line.
    h.Press(1010);
    ASSERT_TRUE(h.fake.WaitForReceived("111111#STATUS#"));
    EXPECT_EQ(h.fake.Received(), "111111#STATUS#");
}

TEST_F(Engine, NoReplyTimesOutAndALateReplyIsDropped) {
    Identify();
    h.fake.On("111111#CHEACK2#").NoReply();
    h.Press(1007);
    ASSERT_TRUE(h.fake.WaitForReceived("111111#CHEACK2#"));
    EXPECT_TRUE(GetCommandState().m_bBusy);
    h.Tick(401);  // 40 s of 100 ms ticks: still waiting
    EXPECT_TRUE(GetCommandState().m_bBusy);
    EXPECT_EQ(h.dlg->Control<QPushButton>(1087)->text(), "Stop 0");
    h.Tick();
    EXPECT_FALSE(GetCommandState().m_bBusy);
    EXPECT_EQ(h.ResultText(), "Command Time Out");
    EXPECT_EQ(GetCommandState().m_nCommandCode, -1);

    const std::string before = h.DataLog();
    const int delivered = h.Deliveries();
    h.fake.Send("#STC2:late;#");
    // The window gets the late text and drops it.
    ASSERT_TRUE(WaitUntil([&] { return h.Deliveries() > delivered; }));
    EXPECT_EQ(h.DataLog(), before);
}

TEST_F(Engine, StopEndsTheCommandWithTheResultItHas) {
    Identify();
    h.fake.On("111111#STATUS#").NoReply();
    h.Press(1010);
    ASSERT_TRUE(h.fake.WaitForReceived("111111#STATUS#"));
    h.Tick(3);
    EXPECT_EQ(h.dlg->Control<QPushButton>(1087)->text(), "Stop 40");
    h.Press(1087);
    h.Tick();
    EXPECT_EQ(h.ResultText(), "Command Time Out");
    EXPECT_FALSE(h.dlg->Control(1087)->isVisible());
}

TEST_F(Engine, VersionQueryEndsInPercent) {
    Identify();
    h.fake.On("111111#CHECKVR%").Reply("VER:2.1");
    h.Press(1014);
    ASSERT_TRUE(h.fake.WaitForReceived("111111#CHECKVR%"));
    ASSERT_TRUE(h.Finish());
    EXPECT_EQ(h.ResultText(), "Command Success");
    EXPECT_NE(h.CommandLog().find("  ******#CHECKVR%\r\r\n"), std::string::npos);
}

TEST_F(Engine, WholeTextAnswersAreFinal) {
    Identify();
    struct Case {
        std::string answer;
        std::string result;
    } const cases[] = {{"Password is error!", "Password Error"},
                       {"SMS format is error!", "Data Error"},
                       // The line ends around it are not part of it.
                       {"\r\nPassword is error!\r\n", "Password Error"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.answer));
        h.fake.On("111111#CHEACK1#").Reply(c.answer);
        h.Press(1006);
        ASSERT_TRUE(h.Finish());
        EXPECT_EQ(h.ResultText(), c.result);
    }
}

TEST_F(Engine, AReplyWithoutItsMarkerIsADataError) {
    Identify();
    h.fake.On("111111#CHEACK1#").Reply("#STC1:000001;TM:2612151030");  // no closing "#"
    h.Press(1006);
    ASSERT_TRUE(h.Finish());
    EXPECT_EQ(h.ResultText(), "Data Error");
}

TEST_F(Engine, AnUnroutedCodeEndsByTimeOutButItsTextIsLogged) {
    Identify();
    // An alarm-text read of channel 26 is not routed.
    ASSERT_TRUE(WriteCommand(19126, "111111#RA26#"));
    NotifyCommandSent();
    h.Pump();
    h.fake.Send("#RA26:text#");
    ASSERT_TRUE(WaitUntil([&] { return h.DataLog().find("#RA26:text#") != std::string::npos; }));
    EXPECT_TRUE(GetCommandState().m_bBusy);
    h.Tick(402);
    EXPECT_EQ(h.ResultText(), "Command Time Out");
}

TEST_F(Engine, ARecordQueryStaysPendingForLateReplies) {
    Identify();
    ASSERT_TRUE(WriteCommand(CODE_RECORD_QUERY, "111111#REDEEM0000#"));
    NotifyCommandSent();
    h.Pump();
    h.Tick(402);
    EXPECT_EQ(h.ResultText(), "Command Time Out");
    EXPECT_EQ(GetCommandState().m_nCommandCode, CODE_RECORD_QUERY);
    h.fake.Send("#STD:late#");
    EXPECT_TRUE(WaitUntil([&] { return h.DataLog().find("#STD:late#") != std::string::npos; }));
}

// A command started from inside a reply handler posts its notice; the next
// tick must start it, not end it as "answered".
TEST_F(Engine, APostedSendNoticeRunsBeforeTheNextTick) {
    Identify();
    h.fake.On("111111#CHEACK1#").Reply("#STC1:000001;#");
    h.Press(1006);
    ASSERT_TRUE(h.AwaitReply());  // answered; timer 1 still runs
    ASSERT_TRUE(WriteCommand(CODE_STATUS, "111111#STATUS#"));
    NotifyCommandSent();  // not pumped
    h.Tick();
    EXPECT_TRUE(GetCommandState().m_bBusy);
    EXPECT_EQ(h.ResultText(), "Command in progress");
    EXPECT_EQ(GetCommandState().m_nCommandCode, CODE_STATUS);
}

TEST_F(Engine, InitChainOnTheDirectLink) {
    Identify();
    RememberCommand(11002, "222222#ST:000001#");
    h.fake.On("222222#RESET#").Reply("initialize succesed!");
    h.fake.On("222222#SD:00,0,0#").Reply("Set success!");
    h.Press(1015, /*ctrl=*/true);
    ASSERT_TRUE(h.fake.WaitForReceived("222222#RESET#222222#SD:00,0,0#", 3000));
    ASSERT_TRUE(h.Finish());
    EXPECT_EQ(h.ResultText(), "Command Success");
    EXPECT_TRUE(g_CommandRecords.empty());
    EXPECT_NE(h.DataLog().find("Initialization Completed!"), std::string::npos);
    // The step runs inside the reset's transaction: one log line only.
    const std::string log = h.CommandLog();
    EXPECT_NE(log.find("******#RESET#"), std::string::npos);
    EXPECT_EQ(log.find("SD:00"), std::string::npos);
}

TEST_F(Engine, InitChainStopsWhenTheResetIsRefused) {
    Identify();
    h.fake.On("222222#RESET#").Reply("Password is error!");
    h.Press(1015, true);
    ASSERT_TRUE(h.Finish());
    EXPECT_EQ(h.ResultText(), "Password Error");
    // No "SD" step follows: the next thing on the line is the Status query.
    h.Press(1010);
    ASSERT_TRUE(h.fake.WaitForReceived("222222#RESET#111111#STATUS#"));
    EXPECT_EQ(h.fake.Received(), "222222#RESET#111111#STATUS#");
}

TEST_F(Engine, AFailedLastInitStepIsACommandFail) {
    Identify();
    h.fake.On("222222#RESET#").Reply("initialize succesed!");
    h.fake.On("222222#SD:00,0,0#").Reply("SET fail!");
    h.Press(1015, true);
    ASSERT_TRUE(h.fake.WaitForReceived("222222#SD:00,0,0#", 3000));
    ASSERT_TRUE(h.Finish());
    EXPECT_EQ(h.ResultText(), "Command Fail ");
}

TEST_F(Engine, InitNeedsCtrlAndTheDirectLink) {
    Identify();
    h.Press(1015);
    EXPECT_EQ(h.boxes.Texts(), std::vector<std::string>{"Press <Ctrl> Key + Init"});
    EXPECT_EQ(h.boxes.calls[0].icon, MbIcon::None);
    // Nothing went out: the Status button's query is the first thing on the line.
    h.Press(1010);
    ASSERT_TRUE(h.fake.WaitForReceived("111111#STATUS#"));
    EXPECT_EQ(h.fake.Received(), "111111#STATUS#");
}

TEST_F(Engine, DisconnectRefusedWhileBusyThenAllowed) {
    Identify();
    h.fake.On("111111#STATUS#").NoReply();
    h.Press(1010);
    h.Press(1004);
    EXPECT_EQ(h.boxes.Texts(), std::vector<std::string>{"Command is Progress , Don't Disconnect!"});
    EXPECT_TRUE(IsPortConnected());
    h.Press(1087);
    h.Tick();
    h.Press(1004);
    EXPECT_FALSE(IsPortConnected());
    EXPECT_EQ(h.dlg->Control<QPushButton>(1004)->text(), "Connect");
    EXPECT_TRUE(h.dlg->Control(1001)->isEnabled());
    // Connect works again.
    h.Press(1004);
    EXPECT_TRUE(IsPortConnected());
}

// The program knows what it writes: a device command is masked however its
// password begins, the modem's own commands are logged as they are.
TEST(EngineCommandLog, ADevicePasswordThatLooksLikeAModemCommandIsMasked) {
    for (const bool modem : {false, true}) {
        SCOPED_TRACE(modem ? "modem" : "direct");
        MainWindowHarness h(modem);
        h.AddDevice({"000001", "13800138000", "AT+123", "AT+BJS"});
        h.Connect();
        const std::string status =
            modem ? "AT+BJSD=11,13800138000,AT+123#STATUS#\r\n" : "AT+123#STATUS#";
        h.fake.On(modem ? "AT+123#STATUS#" : status).Reply("#STA:000001;L:0020;K01:01;O01:1;#");
        h.SelectDevice("000001");
        ASSERT_TRUE(h.fake.WaitForReceived(status));
        ASSERT_TRUE(h.Finish());
        auto* setup = dynamic_cast<CTQ740HSet1Dlg*>(h.dlg->Sheet()->GetPage(0));
        ASSERT_NE(setup, nullptr);
        setup->Control<QLineEdit>(CTQ740HSet1Dlg::IDC_ENQUIRY_PASSWORD)->setText("555555");
        setup->Control<QLineEdit>(CTQ740HSet1Dlg::IDC_SETUP_PASSWORD)->setText("666666");
        const std::string change = "AT+BJS#PS:555555,666666#";
        h.fake.On(change).Reply("Set success!");
        setup->Control<QPushButton>(CTQ740HSet1Dlg::IDC_PASSWORD_SEND)->click();
        h.Pump();
        ASSERT_TRUE(h.fake.WaitForReceived(change));
        ASSERT_TRUE(h.Finish());
        if (modem) {
            h.Press(1009);  // M test
            ASSERT_TRUE(h.fake.WaitForReceived("AT+BJTE\r\n"));
            ASSERT_TRUE(h.Finish());
        }
        const std::string log = h.CommandLog();
        for (const char* secret : {"AT+123", "AT+BJS#", "555555", "666666"})
            EXPECT_EQ(log.find(secret), std::string::npos) << secret << "\n" << log;
        const std::string wrap = modem ? "AT+BJSD=11,13800138000," : "";
        EXPECT_NE(log.find("  " + wrap + "******#STATUS#"), std::string::npos) << log;
        EXPECT_NE(log.find("  " + wrap + "******#PS:******,******#"), std::string::npos) << log;
        if (modem) {
            EXPECT_NE(log.find("  AT+BJTE\r\r\n"), std::string::npos) << log;
        }
    }
}

TEST(EngineRefusals, SelectionNeedsAnOpenPortAndKeepsThePreviousDevice) {
    MainWindowHarness h;
    h.AddDevice(kDevice);
    h.SelectDevice("000001");
    EXPECT_EQ(h.boxes.Texts(), std::vector<std::string>{"First please Select Port to Connect!"});
    EXPECT_EQ(h.dlg->Control<QComboBox>(1005)->currentIndex(), -1);
    EXPECT_EQ(GetCurrentDevice().m_strID, "");
}

TEST(EngineRefusals, ConnectWithoutAPortAndWithABadPort) {
    MainWindowHarness h;
    h.Press(1004);
    h.dlg->Control<QComboBox>(1003)->setCurrentIndex(1);  // COM2 maps to no device here
    h.Press(1004);
    EXPECT_EQ(h.boxes.Texts(), (std::vector<std::string>{"Before Connect ,please select COM Port!",
                                                         "Connect Error,Port Invalid!"}));
    EXPECT_FALSE(IsPortConnected());
}

struct ModemEngine : ::testing::Test {
    MainWindowHarness h{/*modem=*/true};
    void SetUp() override {
        h.AddDevice(kDevice);
        h.Connect();
        ASSERT_TRUE(IsPortConnected());
    }
};

TEST_F(ModemEngine, StatusWrappedEchoIgnoredLongReplyJoined) {
    // A status reply longer than one SMS: the first part announces the total.
    const std::string first = "#STA:000001;L:0060;A00:12.5;A01:3.2;";
    const std::string second = "#STA:000001;K01:0101;O01:01;A02:1.0;#";
    h.fake.On("111111#STATUS#")
        .ReplyParts(
            {{first, std::chrono::milliseconds(0)}, {second, std::chrono::milliseconds(700)}});
    h.SelectDevice("000001");
    EXPECT_TRUE(h.fake.WaitForReceived("AT+BJSD=11,13800138000,111111#STATUS#\r\n"));
    ASSERT_TRUE(h.Finish(5000));
    EXPECT_EQ(h.ResultText(), "Command Success");
    EXPECT_EQ(GetDeviceProfile().m_nInputCount, 4);
    EXPECT_EQ(GetDeviceProfile().m_nRelayCount, 2);
    // The echo and the joined reply are both in the data log; the echo masked.
    const std::string data = h.DataLog();
    EXPECT_NE(data.find("AT+BJSD=11,13800138000,******#STATUS#"), std::string::npos) << data;
    EXPECT_EQ(data.find("111111"), std::string::npos);
    EXPECT_NE(h.CommandLog().find("  AT+BJSD=11,13800138000,******#STATUS#\r\r\n\r\r\n"),
              std::string::npos);
}

TEST_F(ModemEngine, ModemButtons) {
    EXPECT_FALSE(h.dlg->Control(1015)->isVisible());
    EXPECT_TRUE(h.dlg->Control(1016)->isVisible());
    EXPECT_EQ(h.dlg->Control<QPushButton>(1009)->text(), "M test");
    h.Press(1009);
    ASSERT_TRUE(h.fake.WaitForReceived("AT+BJTE\r\n"));
    ASSERT_TRUE(h.Finish());
    EXPECT_EQ(h.ResultText(), "Command Success");
    h.Press(1016);
    EXPECT_EQ(h.boxes.Texts(), std::vector<std::string>{});
    ASSERT_TRUE(h.fake.WaitForReceived("AT+BJTE\r\nAT+BJDS\r\n")) << h.fake.Received();
    ASSERT_TRUE(h.Finish()) << h.DataLog();
    EXPECT_EQ(h.ResultText(), "Command Success");
    // Init is ignored on the modem link.
    h.Press(1015, true);
    EXPECT_TRUE(h.boxes.calls.empty());
}

}  // namespace

namespace {

// Closing the window at any moment releases the port and ends the receive
// thread: no hang, no crash, the port free for the next program.
TEST(EngineClose, ClosingWhileACommandRunsAndRepliesArrive) {
    MainWindowHarness h;
    h.AddDevice(kDevice);
    h.Connect();
    h.fake.On("111111#STATUS#").NoReply();
    h.SelectDevice("000001");
    ASSERT_TRUE(h.fake.WaitForReceived("111111#STATUS#"));
    // The window takes a reply (the command stays open until the next tick);
    // another text is on its way while the window closes.
    const int delivered = h.Deliveries();
    h.fake.Send("#STA:000001;K01:01;#");
    ASSERT_TRUE(WaitUntil([&] { return h.Deliveries() > delivered; }));
    h.fake.Send("#STA:000001;K01:01;#");
    h.dlg->close();
    EXPECT_EQ(g_pComPort, nullptr);
    h.dlg.reset();
    // The port can be opened again.
    Com com;
    Com::AllocatePort();
    EXPECT_EQ(com.InitPort(nullptr, 9600, 1), 1);
    EXPECT_NE(com.OpenPort(nullptr), 0);
    com.ReleasePort();
}

}  // namespace
