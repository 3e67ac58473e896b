// The operator's batch through the main window and the fake logger: the
// remembered commands listed on the Batch Setup page go out one per result.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>
#include <QTableView>
#include <chrono>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "app/StelvarDlg.h"
#include "controls/TabSheet.h"
#include "link/Com.h"
#include "link/CommandState.h"
#include "link/Send.h"
#include "link/Text.h"
#include "storage/batch/BatchInitDlg.h"
#include "support/FileDialogAnswers.h"
#include "support/MainWindowHarness.h"
#include "support/StorageTestSupport.h"
#include "support/Wait.h"

namespace {

const PhoneBookEntry kDevice{"000001", "13800138000", "111111", "222222"};
const std::string kStatus = "#STA:000001;A00:12.5;A01:3.2;K01:0101;O01:01;#";
const std::string kFlags(26, '0');

struct BatchSession : ::testing::Test {
    MainWindowHarness h;
    CBatchInitDlg* page = nullptr;
    FileDialogAnswers dialogs;

    void SetUp() override {
        ConnectWithoutDevice();
        ASSERT_TRUE(h.Identify(kDevice, kStatus));
    }
    void ConnectWithoutDevice() {
        h.AddDevice(kDevice);
        h.Connect();
        ASSERT_TRUE(IsPortConnected());
        page = dynamic_cast<CBatchInitDlg*>(h.dlg->Pages().First(PageRole::Batch));
        ASSERT_NE(page, nullptr);
    }

    // The commands are remembered under another device's password; the
    // Batch button opens the page with every row ticked.
    void List(const std::map<int, std::string>& records) {
        for (const auto& [code, text] : records) RememberCommand(code, text);
        h.Press(1009);
        ASSERT_EQ(h.dlg->Sheet()->GetCurSel(), h.dlg->Sheet()->IndexOf(page));
    }
    // The sender's notices wait for the event loop: right after the press
    // every queued row reads "Ready".
    void PressBatchSetup() { page->Control<QPushButton>(CBatchInitDlg::IDC_BATCH_SETUP)->click(); }
    // "Open Configure File" or "Save Configure File" on that path.
    void Open(const std::string& path) {
        dialogs.AnswerNext(path);
        page->OnOpenConfigFile();
    }
    void Save(const std::string& path) {
        dialogs.AnswerNext(path);
        page->OnSaveConfigFile();
    }
    void SelectAll() { page->Control<QPushButton>(CBatchInitDlg::IDC_BATCH_SELECT_ALL)->click(); }
    // Every row is answered "Set success!"; the batch runs to its end.
    void SendAll() {
        for (int i = 0; i < page->List().Count(); ++i)
            h.fake.On(page->List().Row(i).m_strCommand).Reply("Set success!");
        PressBatchSetup();
        for (int i = 0; i < page->List().Count(); ++i) {
            AwaitWritten(static_cast<std::size_t>(i) + 1);
            End(i, true);
        }
    }
    std::string Status(int row) const { return page->List().Row(row).m_strStatus; }
    std::vector<std::string> Statuses() const {
        std::vector<std::string> out;
        for (int i = 0; i < page->List().Count(); ++i) out.push_back(Status(i));
        return out;
    }
    bool ButtonsEnabled() const {
        for (int id : {1008, 1007, 1005, 1006, 1009})
            if (!page->Control(id)->isEnabled()) return false;
        return true;
    }
    bool ButtonsDisabled() const {
        for (int id : {1008, 1007, 1005, 1006, 1009})
            if (page->Control(id)->isEnabled()) return false;
        return true;
    }
    // The logger has received the n-th command of the batch and the main
    // window runs its transaction; nothing after it has been written.
    void AwaitWritten(std::size_t n) {
        ASSERT_TRUE(WaitUntil([&] {
            return h.fake.Requests().size() >= n && h.Timer1()->IsActive();
        })) << "command "
            << n << " not written";
        ASSERT_EQ(h.fake.Requests().size(), n);
    }
    // Ends the running command as the logger's table says: with its reply,
    // or by time-out when it gives none.
    void End(int row, bool answered) {
        if (answered) {
            ASSERT_TRUE(h.AwaitReply());
        }
        for (int t = 0; t < 500 && Status(row) == kStatusSending; ++t) h.Tick();
    }
};

TEST_F(BatchSession, EachCommandWaitsForThePreviousResult) {
    List({{11002, "654321#ST:000041#"},
          {11005, "654321#SA:3#"},
          {14003, "654321#OC1:" + kFlags + "#"}});
    h.fake.On("222222#ST:000041#").Reply("Set success!");
    h.fake.On("222222#SA:3#").Reply("SET fail!");
    // The relay's command gets no answer.

    PressBatchSetup();
    EXPECT_TRUE(ButtonsDisabled());  // at once
    EXPECT_TRUE(IsBatchRunning());
    EXPECT_EQ(Statuses(), (std::vector<std::string>{"Ready", "Ready", "Ready"}));

    AwaitWritten(1);
    EXPECT_EQ(Statuses(), (std::vector<std::string>{"Command Sending", "Ready", "Ready"}));
    // No other command may start while the batch runs, not even a second batch.
    h.Press(1006);
    page->OnBnClickedBatchSetup();
    EXPECT_EQ(h.boxes.Texts(),
              (std::vector<std::string>{"Command is in progress...", "Command is in progress..."}));
    End(0, true);
    EXPECT_EQ(Status(0), "Command Success");

    AwaitWritten(2);
    EXPECT_EQ(Statuses(),
              (std::vector<std::string>{"Command Success", "Command Sending", "Ready"}));
    End(1, true);
    EXPECT_EQ(Status(1), "Command Fail ");

    AwaitWritten(3);
    // The batch is over once its last command is written; the result follows.
    ASSERT_TRUE(WaitUntil([&] { return ButtonsEnabled(); }));
    EXPECT_FALSE(IsBatchRunning());
    EXPECT_EQ(Status(2), "Command Sending");
    End(2, false);
    EXPECT_EQ(Statuses(),
              (std::vector<std::string>{"Command Success", "Command Fail ", "Command Time Out"}));
    EXPECT_EQ(h.ResultText(), "Command Time Out");

    // Exactly the listed texts, under the current password, without wrapping
    // or line ends; the relay's flags kept.
    const std::vector<std::string> sent = {"222222#ST:000041#", "222222#SA:3#",
                                           "222222#OC1:" + kFlags + "#"};
    EXPECT_EQ(h.fake.Requests(), sent);
    EXPECT_EQ(h.fake.Received(), sent[0] + sent[1] + sent[2]);
    EXPECT_EQ(GetCommandState().m_nCommandCode, CODE_NONE);
    EXPECT_EQ(h.boxes.calls.size(), 2u);
    // The memory keeps what was remembered.
    EXPECT_EQ(g_CommandRecords.at(11002), "654321#ST:000041#");
}

// The file's last row for code 11005 carries a reset after its line end.
TEST_F(BatchSession, ARowLeftOutOfAFileNeverGoesOnTheLine) {
    List({});
    Open(Fixture("config_second_command.cfg"));
    SelectAll();
    SendAll();
    // The alarm texts are read by their count: their "#" are their own.
    EXPECT_EQ(h.fake.Received(),
              "222222#SA:3#222222#SMSSET02:1,03,A#B#222222#SMSSET04:1,13,#654321#RESET#");
    EXPECT_EQ(Statuses(), std::vector<std::string>(3, "Command Success"));
    EXPECT_EQ(h.boxes.calls.size(), 1u);
}

// Hand-made rows: the password is what stands before the first "#", of at
// most six characters or none; a row without "#", or with more before it, is
// left out.
TEST_F(BatchSession, HandMadeRowsGoOutUnderTheDevicesPasswordFromTheirFirstHash) {
    List({});
    Open(Fixture("config_hand_made.cfg"));
    EXPECT_EQ(h.boxes.Texts(),
              std::vector<std::string>{
                  "2 rows of \"config_hand_made.cfg\" were left out: their commands are illegal!"});
    SelectAll();
    SendAll();
    EXPECT_EQ(h.fake.Requests(), (std::vector<std::string>{"222222#ST:000041#", "222222#SA:3#"}));
    EXPECT_EQ(Statuses(), std::vector<std::string>(2, "Command Success"));
}

// An alarm text written without its password would go out as its own tail
// ("222222#SA:3#", "222222#B#"): more than six characters before the first
// "#" are no password, and the row is left out.
TEST_F(BatchSession, ARowWithMoreThanSixCharactersBeforeItsFirstHashIsLeftOut) {
    List({});
    Open(Fixture("config_long_password.cfg"));
    EXPECT_EQ(h.boxes.Texts(),
              std::vector<std::string>{"3 rows of \"config_long_password.cfg\" were left out: "
                                       "their commands are illegal!"});
    SelectAll();
    SendAll();
    EXPECT_EQ(h.fake.Received(),
              "222222#ST:000041#222222#SMSSET01:1,03,A#B#222222#SMSSET04:1,13,#654321#RESET#");
    EXPECT_EQ(Statuses(), std::vector<std::string>(3, "Command Success"));
}

// Connected with no device selected: the list shows its rows without a
// password.
struct BatchSessionWithoutDevice : BatchSession {
    void SetUp() override { ConnectWithoutDevice(); }
};

// The program's own files, saved with no device selected and with one, open
// whole and go out whole; the command log never shows the password.
TEST_F(BatchSessionWithoutDevice, TheProgramsOwnFileOpensWholeAndGoesOutWhole) {
    const std::string withoutDevice = h.Folder() + "/without.cfg";
    const std::string withDevice = h.Folder() + "/with.cfg";
    Open(Fixture("config_site.cfg"));
    SelectAll();
    Save(withoutDevice);
    const std::string saved = ReadBytes(withoutDevice);
    EXPECT_NE(saved.find("Command=\"#SA:3#\" COM=\"11005\""), std::string::npos) << saved;
    EXPECT_NE(saved.find("Command=\"#SMSSET02:1,03,A#B#\" COM=\"19002\""), std::string::npos)
        << saved;

    ASSERT_TRUE(h.Identify(kDevice, kStatus));
    Open(Fixture("config_site.cfg"));
    SelectAll();
    Save(withDevice);

    for (const std::string& file : {withoutDevice, withDevice}) {
        h.fake.ClearReceived();
        Open(file);
        EXPECT_EQ(page->List().Count(), 2) << file;
        SelectAll();
        SendAll();
        EXPECT_EQ(h.fake.Received(), "222222#SA:3#222222#SMSSET02:1,03,A#B#") << file;
    }
    EXPECT_TRUE(h.boxes.calls.empty()) << h.boxes.Texts()[0];
    const std::string log = h.CommandLog();
    EXPECT_NE(log.find("  ******#SA:3#\r\r\n"), std::string::npos) << log;
    EXPECT_NE(log.find("  ******#SMSSET02:1,03,A#B#\r\r\n"), std::string::npos) << log;
    EXPECT_EQ(log.find("222222"), std::string::npos) << log;
    EXPECT_EQ(h.DataLog().find("222222"), std::string::npos);
}

// The device's setup password goes into the rows when the list is filled (on
// Open, by the main window's "Batch"), not when a device is chosen: a file
// opened with no device selected goes out without a password until "Batch"
// fills the list again under the device chosen.
struct BatchSessionTwoDevices : BatchSession {
    void SetUp() override {
        h.AddDevice({"000007", "13900139000", "333333", "777777"});
        ConnectWithoutDevice();
    }
};

TEST_F(BatchSessionTwoDevices, TheRowsTakeThePasswordWhenTheListIsFilled) {
    Open(Fixture("config_site.cfg"));
    ASSERT_TRUE(h.Identify(kDevice, kStatus));
    SelectAll();
    SendAll();
    EXPECT_EQ(h.fake.Received(), "#SA:3##SMSSET02:1,03,A#B#");

    h.fake.ClearReceived();
    h.Press(1009);  // "Batch": every row ticked, under 000001's password
    SendAll();
    EXPECT_EQ(h.fake.Received(), "222222#SA:3#222222#SMSSET02:1,03,A#B#");

    h.SelectDevice("000007");
    ASSERT_EQ(GetCurrentDevice().m_strID, "000007");
    EXPECT_EQ(page->List().Row(0).m_strCommand, "222222#SA:3#");
    h.Press(1009);
    EXPECT_EQ(page->List().Row(0).m_strCommand, "777777#SA:3#");
    EXPECT_EQ(page->List().Row(1).m_strCommand, "777777#SMSSET02:1,03,A#B#");
}

TEST_F(BatchSession, AResultIsShownAndTheNextCommandReleasedTenMillisecondsLater) {
    List({{11002, "654321#ST:000041#"}, {11005, "654321#SA:3#"}});
    h.fake.On("222222#ST:000041#").Reply("Set success!");
    PressBatchSetup();
    AwaitWritten(1);
    ASSERT_TRUE(h.AwaitReply());
    // Timer 1 ends the command and hands its result to the page, which waits.
    h.Timer1()->Fire();
    EXPECT_EQ(h.ResultText(), "Command Success");
    EXPECT_EQ(Status(0), kStatusSending);
    h.timers.Advance(9);
    EXPECT_EQ(Status(0), kStatusSending);
    EXPECT_EQ(h.fake.Requests().size(), 1u);
    h.timers.Advance(1);
    EXPECT_EQ(Status(0), "Command Success");
    // Released: the second command is the next thing on the line.
    AwaitWritten(2);
    EXPECT_EQ(h.fake.Requests().back(), "222222#SA:3#");
}

TEST_F(BatchSession, AutoStationIdSendsTheNextIdOnEveryPress) {
    List({{11002, "654321#ST:000041#"}, {11005, "654321#SA:3#"}});
    page->ListView()->model()->setData(page->ListView()->model()->index(1, 0), Qt::Unchecked,
                                       Qt::CheckStateRole);
    page->Control<QCheckBox>(CBatchInitDlg::IDC_BATCH_AUTO_STATION_ID)->setChecked(true);
    h.fake.On("222222#ST:000042#").Reply("Set success!");
    h.fake.On("222222#ST:000043#").Reply("Set success!");

    PressBatchSetup();
    EXPECT_EQ(page->List().Row(0).m_strParameters, "000042");
    AwaitWritten(1);
    End(0, true);
    ASSERT_TRUE(WaitUntil([&] { return ButtonsEnabled(); }));
    EXPECT_EQ(Statuses(), (std::vector<std::string>{"Command Success", ""}));

    PressBatchSetup();
    AwaitWritten(2);
    End(0, true);
    EXPECT_EQ(h.fake.Requests(),
              (std::vector<std::string>{"222222#ST:000042#", "222222#ST:000043#"}));
    EXPECT_EQ(page->List().Row(0).m_strCommand, "222222#ST:000043#");
    EXPECT_EQ(page->List().Row(0).m_strParameters, "000043");
    EXPECT_EQ(g_CommandRecords.at(11002), "654321#ST:000041#");
}

TEST_F(BatchSession, AHundredCommandsEachWithItsOwnResultInOrder) {
    std::map<int, std::string> records;
    for (int i = 0; i < 100; ++i) records[20000 + i] = CFormat("654321#LP%02d:%08d#", i % 10, i);
    List(records);
    ASSERT_EQ(page->List().Count(), 100);
    // One in twenty answers success, another one fails, the rest get no answer.
    auto answer = [](int i) {
        return i % 20 == 3 ? "Set success!" : i % 20 == 11 ? "SET fail!" : "";
    };
    std::vector<std::string> sent, expected;
    for (int i = 0; i < 100; ++i) {
        sent.push_back(CFormat("222222#LP%02d:%08d#", i % 10, i));
        if (*answer(i)) h.fake.On(sent.back()).Reply(answer(i));
        expected.push_back(i % 20 == 3    ? "Command Success"
                           : i % 20 == 11 ? "Command Fail "
                                          : "Command Time Out");
    }

    PressBatchSetup();
    for (int i = 0; i < 100; ++i) {
        AwaitWritten(static_cast<std::size_t>(i) + 1);
        ASSERT_EQ(Status(i), "Command Sending") << i;
        if (i + 1 < 100) {
            ASSERT_EQ(Status(i + 1), "Ready") << i;
        }
        if (*answer(i)) {
            End(i, true);
        } else {
            h.Press(1087);  // the operator stops the waiting command
            h.Tick();
            h.timers.Advance(BatchRun::kResultDelayMs);  // the page shows the result
        }
        ASSERT_EQ(Status(i), expected[static_cast<std::size_t>(i)]) << i;
    }
    EXPECT_EQ(h.fake.Requests(), sent);
    EXPECT_EQ(Statuses(), expected);
    EXPECT_TRUE(ButtonsEnabled());
    EXPECT_FALSE(IsBatchRunning());
}

TEST_F(BatchSession, AnUnpluggedPortEndsTheBatchWithCommunicationErrors) {
    List({{11002, "654321#ST:000041#"}, {11005, "654321#SA:3#"}, {11006, "654321#SD:04,1,120#"}});
    PressBatchSetup();
    AwaitWritten(1);
    h.fake.CloseMaster();
    End(0, false);
    EXPECT_EQ(Status(0), "Command Time Out");
    // The rest cannot be written: each row says so and the batch ends.
    ASSERT_TRUE(WaitUntil([&] { return !page->BatchRunning(); }));
    h.Pump();
    EXPECT_EQ(Statuses(), (std::vector<std::string>{"Command Time Out", "Communication Error",
                                                    "Communication Error"}));
    EXPECT_TRUE(ButtonsEnabled());
    EXPECT_FALSE(IsBatchRunning());
    EXPECT_EQ(GetCommandState().m_nCommandCode, CODE_NONE);
    EXPECT_FALSE(h.Timer1()->IsActive());
}

TEST_F(BatchSession, DisconnectDuringTheBatchEndsItAndTheNextBatchRuns) {
    List({{11002, "654321#ST:000041#"}, {11005, "654321#SA:3#"}});
    h.fake.On("222222#ST:000041#").Reply("Set success!");
    h.fake.On("222222#SA:3#").Reply("Set success!");
    PressBatchSetup();
    AwaitWritten(1);
    // Answered, and the operator disconnects before the command has ended.
    ASSERT_TRUE(h.AwaitReply());
    h.Press(1004);
    ASSERT_EQ(g_pComPort, nullptr);
    // Disconnect ends the command as its reply set it, and the batch with it.
    EXPECT_FALSE(page->BatchRunning());
    h.Pump();
    EXPECT_EQ(Statuses(), (std::vector<std::string>{"Command Success", "Communication Error"}));
    EXPECT_TRUE(ButtonsEnabled());
    EXPECT_FALSE(IsBatchRunning());
    EXPECT_TRUE(h.boxes.calls.empty());

    // Connected again, the same list goes out.
    h.fake.ClearReceived();
    h.Connect();
    ASSERT_TRUE(IsPortConnected());
    PressBatchSetup();
    AwaitWritten(1);
    End(0, true);
    AwaitWritten(2);
    End(1, true);
    EXPECT_EQ(Statuses(), (std::vector<std::string>{"Command Success", "Command Success"}));
    EXPECT_EQ(h.fake.Requests(), (std::vector<std::string>{"222222#ST:000041#", "222222#SA:3#"}));
}

// The sender has written a row and its send notice waits in the queue when
// the operator disconnects: the notice starts nothing.
TEST_F(BatchSession, ASendNoticeQueuedAtDisconnectStartsNothing) {
    List({{11002, "654321#ST:000041#"}, {11005, "654321#SA:3#"}});
    PressBatchSetup();
    // No event is handled meanwhile, so the notice stays queued; Disconnect
    // joins the sender, which has posted it by then.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (h.fake.Requests().empty() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(h.fake.Requests(), std::vector<std::string>{"222222#ST:000041#"});
    h.dlg->Control<QPushButton>(1004)->click();  // Disconnect
    ASSERT_EQ(g_pComPort, nullptr);
    h.Pump();
    h.Tick();
    EXPECT_NE(h.ResultText(), "Command in progress");
    EXPECT_FALSE(GetCommandState().m_bBusy);
    EXPECT_FALSE(h.Timer1()->IsActive());
    EXPECT_EQ(Statuses(), (std::vector<std::string>{"Communication Error", "Communication Error"}));

    // Connected again, the operator's next command goes out and ends.
    h.Connect();
    ASSERT_TRUE(IsPortConnected());
    h.fake.On("111111#STATUS#").Reply(kStatus);
    h.Press(1010);
    ASSERT_TRUE(h.Finish());
    EXPECT_EQ(h.ResultText(), "Command Success");
    EXPECT_TRUE(h.boxes.calls.empty()) << h.boxes.Texts()[0];
    EXPECT_EQ(h.fake.Requests(), (std::vector<std::string>{"222222#ST:000041#", "111111#STATUS#"}));
}

TEST_F(BatchSession, ClosingTheWindowDuringTheBatchEndsItCleanly) {
    List({{11002, "654321#ST:000041#"}, {11005, "654321#SA:3#"}, {11006, "654321#SD:04,1,120#"}});
    PressBatchSetup();
    AwaitWritten(1);
    h.dlg->close();
    h.dlg.reset();
    EXPECT_FALSE(IsBatchRunning());
    EXPECT_EQ(h.fake.Requests().size(), 1u);
}

TEST_F(BatchSession, RefusedWhileAMainWindowCommandRuns) {
    List({{11002, "654321#ST:000041#"}});
    h.fake.On("111111#STATUS#").NoReply();  // the fixture's fake answered it
    h.Press(1010);                          // Status
    ASSERT_TRUE(WaitUntil([] { return GetCommandState().m_bBusy; }));
    PressBatchSetup();
    EXPECT_EQ(h.boxes.Texts(), std::vector<std::string>{"Command is in progress..."});
    EXPECT_EQ(Statuses(), std::vector<std::string>{""});
    EXPECT_FALSE(IsBatchRunning());
    h.Press(1087);  // Stop
    h.Tick();
    EXPECT_EQ(h.ResultText(), "Command Time Out");
    EXPECT_TRUE(h.fake.WaitForReceived("111111#STATUS#"));
    EXPECT_EQ(h.fake.Received(), "111111#STATUS#");
}

TEST(BatchSessionModem, TheModemLinkEmptiesThePageAndDisablesItsButtons) {
    MainWindowHarness h(/*modem=*/true);
    auto* page = dynamic_cast<CBatchInitDlg*>(h.dlg->Pages().First(PageRole::Batch));
    ASSERT_NE(page, nullptr);
    RememberCommand(11005, "222222#SA:3#");
    SendMessage(page, WM_BATCH_CONTROL, 1, 0);
    ASSERT_EQ(page->List().Count(), 1);
    h.Connect();
    EXPECT_EQ(page->List().Count(), 0);
    for (int id : {1008, 1007, 1005, 1006}) EXPECT_FALSE(page->Control(id)->isEnabled()) << id;
    EXPECT_TRUE(page->Control(1009)->isEnabled());
}

}  // namespace
