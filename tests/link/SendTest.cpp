/*
 * Tests the sending side of the link: how WriteCommand frames a command for each link mode, what
 * the command state keeps when no port is open, the order in which ready checks refuse, the
 * per-code command memory, and the WM_COM_SENT notice posted to the port owner. RecordingWindow is
 * installed as g_hComOwner and stores every message it gets, but posted messages only reach it
 * when Pump runs. The SendTest fixture sets the owner, current device, command code and records in
 * SetUp, asserts that no port is connected so every write fails, and undoes these in TearDown. The
 * pure ReadyRefusal tests build their own CommandState and device and leave the globals alone.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <atomic>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "link/Com.h"
#include "link/CommandBuild.h"
#include "link/CommandState.h"
#include "link/Messages.h"
#include "link/Send.h"
#include "storage/phone_book/AddressBook.h"
#include "support/MessageBoxRecorder.h"

namespace {

// Stands in for the main window: records what reaches it.
class RecordingWindow : public MessageTarget {
public:
    struct Message {
        unsigned msg;
        WPARAM wParam;
        LPARAM lParam;
    };

    // Returns 0 for every message after appending it, so tests inspect received rather than return
    // values.
    LRESULT WindowProc(unsigned msg, WPARAM wParam, LPARAM lParam) override {
        received.push_back({msg, wParam, lParam});
        return 0;
    }
    QObject* MessageContext() override { return &m_context; }

    // Everything posted so far, handled.
    void Pump() {
        // Qt events are processed first and the posted messages are dispatched after that.
        QCoreApplication::processEvents();
        DispatchPostedMessages();
    }

    std::vector<Message> received;

private:
    QObject m_context;
};

// The fields are the ID, phone number, query password and setup password, in the order the refusal
// tests check them.
const PhoneBookEntry kDevice{"Site1", "13800138000", "111111", "222222"};

class SendTest : public ::testing::Test {
protected:
    // The port assertion comes last, after the globals are set, so a port left open by an earlier
    // test fails this one at once.
    void SetUp() override {
        ResetCommandState();
        SetCommandCode(CODE_NONE);
        g_CurrentDevice = kDevice;
        m_savedOwner = g_hComOwner;
        g_hComOwner = &m_window;
        ClearCommandRecords();
        ASSERT_FALSE(IsPortConnected());
    }
    void TearDown() override {
        // The pump runs before the owner is swapped back, so messages posted during the test reach
        // m_window and not the saved owner.
        m_window.Pump();
        g_hComOwner = m_savedOwner;
        g_CurrentDevice = {};
        ResetCommandState();
        ClearCommandRecords();
    }

    RecordingWindow m_window;

private:
    MessageTarget* m_savedOwner = nullptr;
};

// ---- Framing ---------------------------------------------------------------

TEST_F(SendTest, CommandTextsAreFramedByLink) {
    struct Case {
        const char* what;
        int linkMode;
        std::string phone;
        std::string text;
        bool wrap;
        std::string written;
    };
    // DeviceCommand frames the password and the text with '#', and VersionQuery ends with '%'
    // instead.
    const std::string status = DeviceCommand("111111", "STATUS");
    const std::string version = VersionQuery("111111");
    ASSERT_EQ(status, "111111#STATUS#");
    ASSERT_EQ(version, "111111#CHECKVR%");
    // On the modem link a wrapped text becomes "AT+BJSD=<phone length>,<phone>,<text>\r\n", so
    // "112" gives length 3. The modem's own commands are passed with wrap false and go out
    // unwrapped. The direct link writes the text as it is, whatever wrap says.
    const Case cases[] = {
        {"direct: no terminator", 0, "13800138000", status, true, "111111#STATUS#"},
        {"direct: version query", 0, "13800138000", version, true, "111111#CHECKVR%"},
        {"direct: set command", 0, "13800138000", DeviceCommand("222222", "AD02:00100,00000"), true,
         "222222#AD02:00100,00000#"},
        {"modem: wrapped", 1, "13800138000", status, true,
         "AT+BJSD=11,13800138000,111111#STATUS#\r\n"},
        {"modem: version query", 1, "13800138000", version, true,
         "AT+BJSD=11,13800138000,111111#CHECKVR%\r\n"},
        {"modem: short number", 1, "112", status, true, "AT+BJSD=3,112,111111#STATUS#\r\n"},
        {"modem: its own test command", 1, "13800138000", kModemTestCommand, false, "AT+BJTE\r\n"},
        {"modem: its own version command", 1, "13800138000", kModemVersionCommand, false,
         "AT+BJDS\r\n"},
        {"direct: batch, never wrapped", 0, "13800138000", status, false, "111111#STATUS#"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetLinkMode(c.linkMode);
        g_CurrentDevice.m_strPhone = c.phone;
        // The write fails because no port is open, yet the framed text and the code must already
        // be stored in the command state.
        EXPECT_FALSE(WriteCommand(CODE_STATUS, c.text, c.wrap));  // no port open
        EXPECT_EQ(GetCommandState().m_strLastCommand, c.written);
        EXPECT_EQ(GetCommandState().m_nCommandCode, CODE_STATUS);
    }
}

// The Status button on the modem link, with no port open: the wrapped text and
// the code are stored, the write fails, no transaction starts.
TEST_F(SendTest, SendingWithNoOpenPortStoresCodeAndTextAndPostsNothing) {
    SetLinkMode(1);
    SendDeviceCommand(CODE_STATUS, "111111#STATUS#");

    const CommandState state = GetCommandState();
    EXPECT_EQ(state.m_nCommandCode, CODE_STATUS);
    EXPECT_EQ(state.m_strLastCommand, "AT+BJSD=11,13800138000,111111#STATUS#\r\n");
    EXPECT_FALSE(state.m_bBusy);
    m_window.Pump();
    EXPECT_TRUE(m_window.received.empty());
}

TEST_F(SendTest, NotifyCommandSentPostsComSentToTheOwner) {
    NotifyCommandSent();
    EXPECT_TRUE(m_window.received.empty());  // posted, not sent
    m_window.Pump();
    ASSERT_EQ(m_window.received.size(), 1u);
    EXPECT_EQ(m_window.received[0].msg, WM_COM_SENT);
    EXPECT_EQ(m_window.received[0].wParam, 0u);
    EXPECT_EQ(m_window.received[0].lParam, 0);
}

// ---- Ready checks ----------------------------------------------------------

struct ReadyCase {
    const char* what;
    bool portOpen;
    bool busy;
    PhoneBookEntry device;
    std::optional<std::string> refusal;
};

// Each row fails at one check and at every later one too, so only the order
// of the checks picks its message.
void ExpectRefusals(ReadyCheck check, const std::vector<ReadyCase>& cases) {
    for (const ReadyCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh state with only the busy flag set, so that the port, busy and device inputs
        // alone pick the refusal.
        CommandState state;
        state.m_bBusy = c.busy;
        EXPECT_EQ(ReadyRefusal(check, c.portOpen, state, c.device), c.refusal);
    }
}

// A chain waiting between two of its commands holds every check back as a
// command awaiting its reply does; only Clear, which ends the chain, gets
// through, and not past a reply still awaited.
TEST(ReadyCheck, AWaitingStepHoldsEveryCheckButClear) {
    // A waiting step refuses the Page and Empty checks with the page text, and refuses MainWindow
    // with the window text. A step that Ends passes MainWindow unless busy is set. With nothing
    // waiting and not busy, MainWindow passes.
    const PhoneBookEntry device{"000001", "13800138000", "111111", "222222"};
    const char* const kWindow = "Command is Progress , Don't Disconnect!";
    const char* const kPage = "Command is in progress...";
    struct Case {
        ReadyCheck check;
        WaitingStep waiting;
        bool busy;
        bool stepWaiting;
        std::optional<std::string> refusal;
    };
    using enum ReadyCheck;
    using enum WaitingStep;
    const Case cases[] = {
        {Page, Holds, false, true, kPage},
        {Empty, Holds, false, true, kPage},
        {MainWindow, Holds, false, true, kWindow},
        {MainWindow, Ends, false, true, std::nullopt},
        {MainWindow, Ends, true, false, kWindow},
        {MainWindow, Ends, true, true, kWindow},
        {MainWindow, Holds, false, false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "check " << static_cast<int>(c.check) << ", "
                                          << (c.waiting == Holds ? "holds" : "ends") << ", busy "
                                          << c.busy << ", step waiting " << c.stepWaiting);
        CommandState state;
        state.m_bBusy = c.busy;
        state.m_bStepWaiting = c.stepWaiting;
        // The port is open and no batch is running in every row, so only busy, the waiting step
        // and the way the step is treated vary.
        EXPECT_EQ(ReadyRefusal(c.check, true, state, device, false, c.waiting), c.refusal);
    }
}

// The rows expect this order: port, busy, device, phone, query password, setup password. The "port
// closed" row is also busy, yet the port message wins. A comma in the phone or a '#' in a password
// is refused. A setup password longer than six is refused, while a shorter one is accepted.
TEST(ReadyCheck, CanSendCommandRefusesInOrder) {
    ExpectRefusals(
        ReadyCheck::Page,
        {
            {"port closed", false, true, {}, "Before Setup Command ,please Connect!"},
            {"busy", true, true, {}, "Command is in progress..."},
            {"no device", true, false, {}, "Before Setup Command ,please Select Device ID!"},
            {"no phone",
             true,
             false,
             {"Site1", "", "", ""},
             "Device Phone Number is NULL ,please Edit Phone Book!"},
            {"phone breaks the wrapping",
             true,
             false,
             {"Site1", "138,0013", "", ""},
             "Device Phone Number is error ,please Edit Phone Book!"},
            {"no query password",
             true,
             false,
             {"Site1", "13800138000", "", ""},
             "Device QueryPassword is NULL ,please Edit Phone Book!"},
            {"query password breaks the text",
             true,
             false,
             {"Site1", "13800138000", "11#11", ""},
             "Device QueryPassword is error ,please Edit Phone Book!"},
            {"no setup password, even for a read",
             true,
             false,
             {"Site1", "13800138000", "111111", ""},
             "Device SetupPassword is NULL ,please Edit Phone Book!"},
            {"setup password breaks the text",
             true,
             false,
             {"Site1", "13800138000", "111111", "2222#"},
             "Device SetupPassword is error ,please Edit Phone Book!"},
            // A hand-made phone book's: a batch row could not carry it.
            {"setup password longer than six",
             true,
             false,
             {"Site1", "13800138000", "111111", "2222222"},
             "Device SetupPassword is error ,please Edit Phone Book!"},
            {"a shorter setup password",
             true,
             false,
             {"Site1", "13800138000", "111111", "2222"},
             std::nullopt},
            {"ready", true, false, kDevice, std::nullopt},
        });
}

// The Empty check keeps the same order and ends its messages with "empty" instead of "NULL". CR
// and LF inside the phone or passwords are refused.
TEST(ReadyCheck, CheckReadyToSendSaysEmpty) {
    ExpectRefusals(
        ReadyCheck::Empty,
        {
            {"port closed", false, true, {}, "Before Setup Command ,please Connect!"},
            {"busy", true, true, {}, "Command is in progress..."},
            {"no device", true, false, {}, "Before Setup Command ,please Select Device ID!"},
            {"no phone",
             true,
             false,
             {"Site1", "", "", ""},
             "Device Phone Number is empty ,please Edit Phone Book!"},
            {"phone breaks the wrapping",
             true,
             false,
             {"Site1", "138\r\n", "", ""},
             "Device Phone Number is error ,please Edit Phone Book!"},
            {"no query password",
             true,
             false,
             {"Site1", "13800138000", "", ""},
             "Device QueryPassword is empty ,please Edit Phone Book!"},
            {"query password breaks the text",
             true,
             false,
             {"Site1", "13800138000", "1111\n", ""},
             "Device QueryPassword is error ,please Edit Phone Book!"},
            {"no setup password, even for a read",
             true,
             false,
             {"Site1", "13800138000", "111111", ""},
             "Device SetupPassword is empty ,please Edit Phone Book!"},
            {"setup password breaks the text",
             true,
             false,
             {"Site1", "13800138000", "111111", "22\r22"},
             "Device SetupPassword is error ,please Edit Phone Book!"},
            {"ready", true, false, kDevice, std::nullopt},
        });
}

// With the port closed in every row, MainWindow still refuses on busy with its own text, then on
// the device fields, where embedded NUL bytes count as errors.
TEST(ReadyCheck, CheckCommandPreconditionsIgnoresThePort) {
    ExpectRefusals(
        ReadyCheck::MainWindow,
        {
            {"busy", false, true, {}, "Command is Progress , Don't Disconnect!"},
            {"no device", false, false, {}, "Before Setup Command ,please Select Device ID!"},
            {"no phone",
             false,
             false,
             {"Site1", "", "", ""},
             "Device Phone Number is NULL ,please Edit Phone Book!"},
            {"phone breaks the wrapping",
             false,
             false,
             {"Site1", std::string("138\0", 4), "", ""},
             "Device Phone Number is error ,please Edit Phone Book!"},
            {"no query password",
             false,
             false,
             {"Site1", "13800138000", "", ""},
             "Device QueryPassword is NULL ,please Edit Phone Book!"},
            {"query password breaks the text",
             false,
             false,
             {"Site1", "13800138000", std::string("11\0", 3), ""},
             "Device QueryPassword is error ,please Edit Phone Book!"},
            {"no setup password, even for a read",
             false,
             false,
             {"Site1", "13800138000", "111111", ""},
             "Device SetupPassword is NULL ,please Edit Phone Book!"},
            {"setup password breaks the text",
             false,
             false,
             {"Site1", "13800138000", "111111", std::string("\0", 1)},
             "Device SetupPassword is error ,please Edit Phone Book!"},
            {"port closed is no refusal", false, false, kDevice, std::nullopt},
        });
}

TEST_F(SendTest, ReadyChecksShowTheirRefusalAsTheDefaultMessage) {
    MessageBoxRecorder boxes;
    // Each wrapper shows its refusal in a message box and returns false. The port is closed here,
    // so the first two refuse on it.
    EXPECT_FALSE(CanSendCommand());
    EXPECT_FALSE(CheckReadyToSend());
    EXPECT_TRUE(CheckCommandPreconditions());  // the port is not its business
    ASSERT_EQ(boxes.Texts(), (std::vector<std::string>{"Before Setup Command ,please Connect!",
                                                       "Before Setup Command ,please Connect!"}));
    EXPECT_EQ(boxes.calls[0].caption, kProgramName);
    EXPECT_EQ(boxes.calls[0].icon, MbIcon::Warning);
    EXPECT_EQ(boxes.calls[0].buttons, MbButtons::Ok);

    boxes.Clear();
    g_CurrentDevice.m_strSetupPassword.clear();
    EXPECT_FALSE(CheckCommandPreconditions());
    // With the setup password also cleared, the busy refusal is still the one shown, because busy
    // is checked before the device fields.
    SetBusy(true);
    EXPECT_FALSE(CheckCommandPreconditions());
    EXPECT_EQ(boxes.Texts(),
              (std::vector<std::string>{"Device SetupPassword is NULL ,please Edit Phone Book!",
                                        "Command is Progress , Don't Disconnect!"}));
}

// ---- Command memory --------------------------------------------------------

// With no port open every write fails: the memory still ends as the command
// says, under the code it names, and no transaction starts.
TEST_F(SendTest, APageCommandIsRememberedAsItSaysEvenWhenTheWriteFails) {
    // Each row expects this from the command: a Remember mode of AfterSend or BeforeSend stores
    // the text under the fifth field's code, or under the command's own code when that is 0. A
    // nonzero fourth field removes that code's record. Remember::No leaves the memory untouched.
    // The command state takes the command's own code either way.
    struct Case {
        PageCommand command;
        std::map<int, std::string> memory;
    };
    const std::map<int, std::string> before{{12151, "222222#MUS2:1,2,0,1,5,1#"}};
    const Case cases[] = {
        {{12151, "222222#BT:8,1#", Remember::AfterSend, 0, 12112},
         {{12112, "222222#BT:8,1#"}, {12151, "222222#MUS2:1,2,0,1,5,1#"}}},
        {{12151, "222222#BT:8,1#", Remember::BeforeSend, 0, 12112},
         {{12112, "222222#BT:8,1#"}, {12151, "222222#MUS2:1,2,0,1,5,1#"}}},
        {{12151, "222222#MUS2:3,4,0,1,5,1#", Remember::AfterSend, 0, 0},
         {{12151, "222222#MUS2:3,4,0,1,5,1#"}}},
        {{12100, "222222#AD00:1#", Remember::No, 0, 0}, before},
        {{11001, "222222#SD:01#", Remember::BeforeSend, 12151, 0}, {{11001, "222222#SD:01#"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command.text);
        // Each row starts from the same one-entry memory, so rows do not depend on one another.
        g_CommandRecords = before;
        EXPECT_FALSE(SendPageCommand(c.command));
        EXPECT_EQ(g_CommandRecords, c.memory);
        EXPECT_EQ(GetCommandState().m_nCommandCode, c.command.code);
    }
    m_window.Pump();
    EXPECT_TRUE(m_window.received.empty());
}

// The records are a std::map, so a second text for a code replaces the first and iteration runs in
// ascending code order.
TEST_F(SendTest, CommandMemoryKeepsTheLastTextPerCodeInCodeOrder) {
    RememberCommand(12005, "222222#AD00:1#");
    RememberCommand(11002, "222222#ST:000041#");
    RememberCommand(12005, "222222#AD00:2#");
    RememberCommand(11001, "222222#SD:01#");
    EXPECT_EQ(g_CommandRecords, (std::map<int, std::string>{{11001, "222222#SD:01#"},
                                                            {11002, "222222#ST:000041#"},
                                                            {12005, "222222#AD00:2#"}}));
    std::vector<int> order;
    for (const auto& [code, text] : g_CommandRecords) order.push_back(code);
    EXPECT_EQ(order, (std::vector<int>{11001, 11002, 12005}));

    ForgetCommand(11002);
    ForgetCommand(99999);  // not there: nothing happens
    EXPECT_EQ(g_CommandRecords.size(), 2u);
    EXPECT_EQ(g_CommandRecords.count(11002), 0u);
    ClearCommandRecords();
    EXPECT_TRUE(g_CommandRecords.empty());
}

}  // namespace

namespace {

// Between the commands of a batch nothing else may start, whichever check runs.
TEST(ReadyCheck, ARunningBatchRefusesEveryCheck) {
    // The fifth argument marks a running batch: even an idle state with a ready device is refused
    // on every check, but for Page a closed port is still reported first.
    const PhoneBookEntry device{"000001", "13800138000", "111111", "222222"};
    const CommandState idle;
    for (ReadyCheck check : {ReadyCheck::Page, ReadyCheck::Empty, ReadyCheck::MainWindow})
        EXPECT_EQ(ReadyRefusal(check, true, idle, device, true), "Command is in progress...");
    EXPECT_EQ(ReadyRefusal(ReadyCheck::Page, false, idle, device, true),
              "Before Setup Command ,please Connect!");
}

TEST(PortOwner, TheBatchSenderThreadNotifiesWhileTheWindowClearsTheOwner) {
    // The batch sender thread posts its send notice to the port's owner while
    // the main window may be clearing it (closing): the owner is read and
    // written as one shared value.
    RecordingWindow owner;
    // The owner is a local here, outside any fixture, so it is cleared before the test returns.
    g_hComOwner = &owner;
    std::atomic<bool> stop{false};
    std::atomic<int> posted{0};
    std::thread sender([&] {
        while (!stop) {
            NotifyCommandSent();
            ++posted;
        }
    });
    while (posted < 200) std::this_thread::yield();
    for (int i = 0; i < 2000; ++i) {
        g_hComOwner = nullptr;
        g_hComOwner = &owner;
    }
    stop = true;
    sender.join();
    // The owner is cleared before pumping so no later notice can target the local window after it
    // is destroyed. Every message that did arrive must be a WM_COM_SENT.
    g_hComOwner = nullptr;
    owner.Pump();
    EXPECT_FALSE(owner.received.empty());
    for (const auto& m : owner.received) EXPECT_EQ(m.msg, WM_COM_SENT);
}

}  // namespace
