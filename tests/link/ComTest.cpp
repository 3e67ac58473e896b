// The serial port against a fake logger on a pseudo-terminal.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QEvent>
#include <QEventLoop>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "link/Com.h"
#include "support/FakeLogger.h"
#include "support/MessageBoxRecorder.h"
#include "support/ShortBurstBound.h"
#include "support/Wait.h"

namespace {

using namespace std::chrono_literals;
using Part = FakeLogger::Part;

// The port's owner: collects the received texts on the user-interface thread.
class TextCollector : public QObject, public MessageTarget {
public:
    // Counts WM_COM_CLOSED notices and records the wParam of each WM_COM_DROPPED. For
    // WM_COM_RECEIVED it stores the text, then calls onText if one is set. Every message is
    // answered with 0.
    LRESULT WindowProc(unsigned msg, WPARAM wParam, LPARAM lParam) override {
        if (msg == WM_COM_CLOSED) ++hangUps;
        if (msg == WM_COM_DROPPED) drops.push_back(static_cast<std::size_t>(wParam));
        if (msg != WM_COM_RECEIVED) return 0;
        texts.push_back(ParamText(lParam));
        if (onText) onText(ParamText(lParam));
        return 0;
    }
    // The object the port's notices are delivered on; the delivery test filters its MetaCall
    // events.
    QObject* MessageContext() override { return this; }

    std::vector<std::string> texts;
    std::function<void(const std::string&)> onText;
    int hangUps = 0;                 // WM_COM_CLOSED notices
    std::vector<std::size_t> drops;  // WM_COM_DROPPED notices, with their bound
};

// Measured on the steady clock, so a change of wall time cannot skew the under-a-second checks on
// ReleasePort.
long long MillisecondsOf(const std::function<void()>& action) {
    const auto start = std::chrono::steady_clock::now();
    action();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 start)
        .count();
}

// Another copy of this program trying the same device.
bool AnotherCopyCanOpen(const std::string& device) {
    // Opens without becoming the controlling terminal, and without blocking on the line. Success
    // means no other descriptor holds an exclusive flock on the device; closing the descriptor
    // drops any lock taken here.
    const int fd = open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return false;
    const bool locked = flock(fd, LOCK_EX | LOCK_NB) == 0;
    close(fd);
    return locked;
}

// Maps the fake logger as port 1 before each test. Releasing in TearDown keeps a failed test from
// leaving the port open for the next one.
class ComTest : public ::testing::Test {
protected:
    void SetUp() override { fake.MapAsCom(1); }
    void TearDown() override { com.ReleasePort(); }

    // What the Connect button does.
    bool Connect(unsigned baud = 9600) {
        // InitPort must return 1 and OpenPort succeed. On any failure the port is released, so a
        // failed Connect leaves g_pComPort null.
        Com::AllocatePort();
        if (com.InitPort(&owner, baud, 1) == 1 && com.OpenPort(&com)) return true;
        com.ReleasePort();
        return false;
    }
    // Total characters received, so a wait can end on the bytes that arrived however they were
    // split into texts.
    std::size_t ReceivedLength() const {
        std::size_t n = 0;
        for (const auto& t : owner.texts) n += t.size();
        return n;
    }

    FakeLogger fake;
    TextCollector owner;
    Com com;
};

TEST_F(ComTest, OpensRawEightNoneOneAtTheBaudOfTheLink) {
    const struct {
        unsigned baud;
        speed_t expected;
    } cases[] = {{1200, B1200}, {2400, B2400},  {4800, B4800},
                 {9600, B9600}, {19200, B9600}, {0, B9600}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.baud);
        ASSERT_TRUE(Connect(c.baud));
        EXPECT_TRUE(IsPortConnected());
        const termios line = fake.LineSettings();
        EXPECT_EQ(cfgetospeed(&line), c.expected);
        EXPECT_EQ(cfgetispeed(&line), c.expected);
        // Eight data bits, no parity, one stop bit, no flow control, no input translation, no line
        // editing or echo and no output processing.
        EXPECT_EQ(line.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
        EXPECT_EQ(line.c_cflag & (PARENB | CSTOPB | CRTSCTS), 0u);
        EXPECT_EQ(line.c_iflag & (IXON | IXOFF | ICRNL | ISTRIP), 0u);
        EXPECT_EQ(line.c_lflag & (ICANON | ECHO | ISIG), 0u);
        EXPECT_EQ(line.c_oflag & OPOST, 0u);
        // ReleasePort answers 1 when it released a port and clears g_pComPort.
        EXPECT_EQ(com.ReleasePort(), 1);
        EXPECT_FALSE(IsPortConnected());
        EXPECT_EQ(g_pComPort, nullptr);
    }
}

TEST_F(ComTest, WritesTheTextUnchangedAndTheReplyComesBack) {
    fake.On("123456#STATUS#").Reply("#STA:01;#");
    ASSERT_TRUE(Connect());

    // The fake replies only to this exact text, so the reply also shows that nothing was added to
    // it.
    EXPECT_EQ(com.WritePort(std::string("123456#STATUS#")), 1);
    ASSERT_TRUE(WaitUntil([&] { return owner.texts.size() == 1; }));
    EXPECT_EQ(owner.texts[0], "#STA:01;#");

    const std::string wrapped = "AT+BJSD=11,13800138000,123456#STATUS#\r\n";
    EXPECT_EQ(com.WritePort(wrapped), 1);
    EXPECT_TRUE(WaitUntil([&] { return fake.Requests().size() == 2; }));
    EXPECT_EQ(fake.Requests(), (std::vector<std::string>{"123456#STATUS#", wrapped}));
    // The concatenation shows that both writes reached the line byte for byte, CR LF included.
    EXPECT_EQ(fake.Received(), "123456#STATUS#" + wrapped);
}

TEST_F(ComTest, EachBurstArrivesAsOneText) {
    const std::string longReply = [] {
        std::string s;
        for (int i = 0; i < 3000; ++i) s += static_cast<char>('A' + i % 26);
        return s;
    }();
    // CR LF, the XON and XOFF characters and bytes with the high bit set must all pass, as the
    // line is raw.
    const std::string rawBytes = "\r\n\x11\x13\x03\x1a\x7f\xff\x80 end";
    const struct {
        const char* what;
        std::vector<Part> sent;
        std::vector<std::string> texts;
    } cases[] = {
        {"100 ms gap", {{"AB", 0ms}, {"CD", 100ms}}, {"ABCD"}},
        {"gap read by the next read", {{"AB", 0ms}, {"CD", 250ms}}, {"ABCD"}},
        {"gap longer than the pause", {{"AB", 0ms}, {"CD", 600ms}}, {"AB", "CD"}},
        {"3000 bytes in one go", {{longReply, 0ms}}, {longReply}},
        {"NUL cuts its chunk", {{std::string("AB\0CD", 5), 0ms}, {"EF", 250ms}}, {"ABEF"}},
        {"bytes unchanged", {{rawBytes, 0ms}}, {rawBytes}},
    };
    ASSERT_TRUE(Connect());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        owner.texts.clear();
        std::size_t expected = 0;
        for (const auto& t : c.texts) expected += t.size();

        fake.SendParts(c.sent);
        // Waits on the byte count, because the number of texts is what is being tested.
        EXPECT_TRUE(WaitUntil([&] { return ReceivedLength() >= expected; }, 3000));
        EXPECT_EQ(owner.texts, c.texts);
    }
}

// A far end that says where its bursts end decides them, not its writer's
// pace: a stall inside a burst longer than the pause keeps it whole, and the
// next burst is a text of its own even when it follows at once.
TEST_F(ComTest, AFarEndThatMarksItsBurstsDecidesWhereTheyEnd) {
    const std::string longReply = [] {
        std::string s;
        for (int i = 0; i < 70000; ++i) s += static_cast<char>('A' + i % 26);
        return s;
    }();
    // The 70000-byte reply is split at byte 40000 to send a stall inside one burst.
    const std::string head = longReply.substr(0, 40000);
    const std::string rest = longReply.substr(40000);
    const struct {
        const char* what;
        std::vector<Part> sent;
        std::vector<std::string> texts;
    } cases[] = {
        {"a writer stalled inside the burst", {{"AB", 0ms}, {"CD", 300ms, true}}, {"ABCD"}},
        {"a long burst stalled", {{head, 0ms}, {rest, 300ms, true}}, {longReply}},
        {"two bursts back to back", {{"AB", 0ms}, {"CD", 0ms}}, {"AB", "CD"}},
        {"a long burst, the next at once", {{longReply, 0ms}, {"CD", 0ms}}, {longReply, "CD"}},
    };
    // Each text by its length and first bytes.
    auto shown = [](const std::vector<std::string>& texts) {
        std::string s;
        for (const auto& t : texts)
            s += "[" + std::to_string(t.size()) + " " + t.substr(0, 8) + "]";
        return s;
    };
    // In this mode a part flagged true belongs to the burst before it, as the never-pausing case
    // states.
    fake.MarkBurstEnds();
    ASSERT_TRUE(Connect());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        owner.texts.clear();
        // The sentinel closes the last burst of each case, so no case's bytes reach the next; its
        // 8 characters count toward the wait.
        std::size_t expected = std::string("sentinel").size();
        for (const auto& t : c.texts) expected += t.size();
        fake.SendParts(c.sent);
        fake.Send("sentinel");
        ASSERT_TRUE(WaitUntil([&] { return ReceivedLength() >= expected; }, 5000));
        std::vector<std::string> texts = c.texts;
        texts.push_back("sentinel");
        // A short summary first, so a failure prints lengths and heads instead of 70000
        // characters; then the full comparison.
        EXPECT_EQ(shown(owner.texts), shown(texts));
        EXPECT_TRUE(owner.texts == texts);
    }
}

// A burst longer than the bound is no reply: none of it is handed on, the
// owner hears of it once, and the line works again once it has ended.
TEST_F(ComTest, ABurstBeyondTheLongestTextIsDroppedWhole) {
    // kBound is the longest text accepted, and each drop notice carries it as wParam.
    constexpr std::size_t kBound = 4096;
    const ShortBurstBound shortBound(kBound);
    auto bytes = [](std::size_t n) {
        std::string s;
        for (std::size_t i = 0; i < n; ++i) s += static_cast<char>('A' + i % 23);
        return s;
    };
    std::vector<Part> neverPausing;  // 512 bytes every 10 ms, one burst
    // 24 parts of 512 bytes, 12288 in all, three times the bound with no pause between them.
    for (std::size_t sent = 0; sent < 3 * kBound; sent += 512)
        neverPausing.push_back({bytes(512), 10ms, true});
    const struct {
        const char* what;
        std::vector<Part> sent;
        std::vector<std::string> texts;  // before the sentinel
    } cases[] = {
        {"at the bound", {{bytes(kBound), 0ms}}, {bytes(kBound)}},
        {"one byte over", {{bytes(kBound + 1), 0ms}}, {}},
        {"a line that never pauses", neverPausing, {}},
    };
    fake.MarkBurstEnds();
    ASSERT_TRUE(Connect());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        owner.texts.clear();
        owner.drops.clear();
        fake.SendParts(c.sent);
        // The text, or the notice of the drop, comes once the burst ends.
        EXPECT_TRUE(WaitUntil(
            [&] { return c.texts.empty() ? !owner.drops.empty() : !owner.texts.empty(); }, 10000));
        fake.Send("sentinel");
        ASSERT_TRUE(WaitUntil(
            [&] { return !owner.texts.empty() && owner.texts.back() == "sentinel"; }, 5000));
        std::vector<std::string> expected = c.texts;
        expected.push_back("sentinel");
        EXPECT_TRUE(owner.texts == expected) << owner.texts.size() << " texts";
        // One notice carrying 4096 when the burst is dropped, none when it fits.
        EXPECT_EQ(owner.drops, std::vector<std::size_t>(c.texts.empty() ? 1 : 0, kBound));
    }
}

TEST_F(ComTest, WithoutAnOpenPortWritesAndReadsNothing) {
    // Without any port, writing, reading and releasing all answer 0.
    char buffer[1025] = {};
    EXPECT_EQ(com.WritePort(std::string("123456#STATUS#")), 0);
    EXPECT_EQ(com.ReadPort(buffer), 0);
    EXPECT_EQ(com.ReleasePort(), 0);

    Com::AllocatePort();  // prepared, never opened
    // Prepared but never opened: InitPort answers 1, but the port is not connected and writes
    // fail. Releasing it still answers 1.
    EXPECT_EQ(com.InitPort(&owner, 9600, 1), 1);
    EXPECT_FALSE(IsPortConnected());
    EXPECT_EQ(com.WritePort(std::string("x")), 0);
    EXPECT_EQ(com.ReleasePort(), 1);

    ASSERT_TRUE(Connect());
    EXPECT_EQ(com.ReleasePort(), 1);
    EXPECT_EQ(com.WritePort(std::string("x")), 0);
    EXPECT_EQ(fake.Received(), "");
}

TEST_F(ComTest, PortNumbersOutsideOneToSixteenAreNeverOpened) {
    // 0 and 17 are the values just outside the accepted range of 1 to 16.
    for (int port : {0, 17}) {
        Com::AllocatePort();
        com.InitPort(&owner, 9600, port);
        EXPECT_EQ(com.OpenPort(&com), 0) << port;
        com.ReleasePort();
    }
}

TEST_F(ComTest, DisconnectReturnsAtOnceWhileTheThreadWaitsOrGathers) {
    ASSERT_TRUE(Connect());
    EXPECT_LT(MillisecondsOf([&] { com.ReleasePort(); }), 1000);

    ASSERT_TRUE(Connect());
    fake.Send("half a reply");
    // After 50 ms the thread is still gathering the burst, so release must also end a gather in
    // progress.
    std::this_thread::sleep_for(50ms);  // inside the first pause of the burst
    EXPECT_LT(MillisecondsOf([&] { com.ReleasePort(); }), 1000);
    // The half reply never arrives: on the next connection the next text is
    // the first one handled.
    ASSERT_TRUE(Connect());
    // The half reply from before the release must not come before the sentinel.
    fake.Send("sentinel");
    EXPECT_TRUE(WaitUntil([&] { return !owner.texts.empty(); }));
    EXPECT_EQ(owner.texts, std::vector<std::string>{"sentinel"});
}

// Disconnect on the user-interface thread while the receive thread waits for
// that very thread to take its text: the text is dropped, nothing hangs.
TEST_F(ComTest, DisconnectBeforeTheTextIsHandledDropsIt) {
    struct DisconnectOnDelivery : QObject {
        std::function<void()> action;
        bool eventFilter(QObject*, QEvent* e) override {
            // On the first queued delivery to the owner, the port is released before the delivery
            // runs. std::exchange clears the action, so it runs once. Returning false lets the
            // delivery go on, and the test expects it to hand over nothing.
            if (e->type() == QEvent::MetaCall && action) std::exchange(action, nullptr)();
            return false;
        }
    } filter;
    long long took = -1;
    filter.action = [&] { took = MillisecondsOf([&] { com.ReleasePort(); }); };
    owner.installEventFilter(&filter);

    ASSERT_TRUE(Connect());
    fake.Send("#STA:01;#");
    ASSERT_TRUE(WaitUntil([&] { return took >= 0; }, 3000));
    // Runs whatever the release left queued before checking that no text was stored.
    ProcessPendingEvents();
    EXPECT_LT(took, 1000);
    EXPECT_TRUE(owner.texts.empty());
    EXPECT_EQ(g_pComPort, nullptr);
}

// The handler shows a modal box (a nested event loop) and the operator
// disconnects from inside it.
TEST_F(ComTest, DisconnectFromInsideTheHandlersNestedLoopDoesNotHang) {
    long long took = -1;
    std::string seenAfterDisconnect;
    owner.onText = [&](const std::string& text) {
        QEventLoop modal;
        // The timer fires inside modal.exec(), so the release runs while the handler is still on
        // the stack; quit then lets exec return.
        QTimer::singleShot(0, [&] {
            took = MillisecondsOf([&] { com.ReleasePort(); });
            modal.quit();
        });
        modal.exec();
        // The text parameter is still readable after the port has been released.
        seenAfterDisconnect = text;  // the text outlives the port
    };
    ASSERT_TRUE(Connect());
    fake.Send("Set success!");
    ASSERT_TRUE(WaitUntil([&] { return took >= 0; }, 3000));
    EXPECT_LT(took, 1000);
    EXPECT_EQ(seenAfterDisconnect, "Set success!");
    EXPECT_EQ(g_pComPort, nullptr);
    EXPECT_EQ(com.WritePort(std::string("x")), 0);
}

TEST_F(ComTest, HangUpClosesThePortAndConnectWorksAgain) {
    for (bool midBurst : {false, true}) {
        SCOPED_TRACE(midBurst ? "mid-burst" : "idle");
        // Each round closes the master of a logger of its own to hang up the line, with the thread
        // idle or in the middle of a burst.
        FakeLogger logger;
        logger.MapAsCom(1);
        ASSERT_TRUE(Connect());
        if (midBurst) {
            logger.Send("#STC1:partial");
            std::this_thread::sleep_for(50ms);
        }
        logger.CloseMaster();
        EXPECT_TRUE(WaitUntil([] { return !IsPortConnected(); }, 2000));
        // A hang-up clears the connected state but leaves g_pComPort for ReleasePort to free.
        EXPECT_NE(g_pComPort, nullptr);  // until the operator disconnects
        EXPECT_EQ(com.WritePort(std::string("x")), 0);
        EXPECT_LT(MillisecondsOf([&] { com.ReleasePort(); }), 1000);
    }

    owner.texts.clear();
    fake.On("pw#CHECKVR%").Reply("VER 1.0");
    // The port is opened again after the hang-ups and carries a reply as before.
    ASSERT_TRUE(Connect());
    EXPECT_EQ(com.WritePort(std::string("pw#CHECKVR%")), 1);
    EXPECT_TRUE(WaitUntil([&] { return owner.texts == std::vector<std::string>{"VER 1.0"}; }));
}

// The owner hears of a hang-up once; a Disconnect is its own and posts nothing.
TEST_F(ComTest, AHangUpIsPostedToTheOwner) {
    {
        FakeLogger logger;
        logger.MapAsCom(1);
        ASSERT_TRUE(Connect());
        logger.CloseMaster();
        EXPECT_TRUE(WaitUntil([&] { return owner.hangUps == 1; }, 2000));
        com.ReleasePort();
    }
    // The hang-up count must stay 1 through a later Connect, a ReleasePort and an exchange of
    // texts.
    ASSERT_TRUE(Connect());
    com.ReleasePort();
    fake.On("pw#CHECKVR%").Reply("VER 1.0");
    ASSERT_TRUE(Connect());
    ASSERT_EQ(com.WritePort(std::string("pw#CHECKVR%")), 1);
    ASSERT_TRUE(WaitUntil([&] { return owner.texts == std::vector<std::string>{"VER 1.0"}; }));
    EXPECT_EQ(owner.hangUps, 1);
}

TEST_F(ComTest, ASecondOpenOfThePortFails) {
    ASSERT_TRUE(Connect());
    EXPECT_EQ(com.OpenPort(&com), 0);  // not reopened in place
    // An open port holds an exclusive flock on the device, so a second copy is refused until the
    // release.
    EXPECT_FALSE(AnotherCopyCanOpen(fake.SlavePath()));
    com.ReleasePort();
    EXPECT_TRUE(AnotherCopyCanOpen(fake.SlavePath()));

    // The other way round: another copy holds the device.
    const int other = open(fake.SlavePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(other, 0);
    ASSERT_EQ(flock(other, LOCK_EX | LOCK_NB), 0);
    // A copy that holds the lock makes Connect fail and leaves no port behind.
    EXPECT_FALSE(Connect());
    EXPECT_EQ(g_pComPort, nullptr);
    close(other);
    EXPECT_TRUE(Connect());
    com.ReleasePort();

    // A program that opens the device plainly, without a lock or exclusive
    // mode, is not seen: the port opens and both share the line.
    const int plain = open(fake.SlavePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(plain, 0);
    EXPECT_TRUE(Connect());
    close(plain);
}

TEST_F(ComTest, AWriteThatCannotFinishFails) {
    ASSERT_TRUE(Connect());
    // With the fake not reading, a 1 MiB write cannot drain; closing the master after 100 ms must
    // make WritePort return 0 instead of waiting forever.
    fake.HoldReading(true);  // the line backs up
    std::thread unplug([&] {
        std::this_thread::sleep_for(100ms);
        fake.CloseMaster();
    });
    EXPECT_EQ(com.WritePort(std::string(1 << 20, 'x')), 0);
    unplug.join();
}

// The batch sender thread writes while the operator disconnects.
TEST_F(ComTest, WritesFromAnotherThreadNeverOverlapDisconnect) {
    // Twenty rounds, to give the race between writes and release many chances to show.
    for (int round = 0; round < 20; ++round) {
        ASSERT_TRUE(Connect());
        std::atomic<int> written{0};
        std::atomic<bool> released{false};
        int afterRelease = -1;
        std::thread sender([&] {
            while (!released) written += com.WritePort(std::string("pw#STATUS#"));
            afterRelease = com.WritePort(std::string("pw#STATUS#"));
        });
        while (written == 0) std::this_thread::yield();
        com.ReleasePort();
        released = true;
        sender.join();
        // The write after release, read only after join, must answer 0.
        EXPECT_EQ(afterRelease, 0);
    }
}

TEST_F(ComTest, ThreadWithoutItsWakeUpPipeReportsAndEnds) {
    MessageBoxRecorder boxes;
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &old), 0);
    // Opening /dev/null finds the lowest free descriptor number, and closing it frees that number
    // again.
    const int lowestFree = open("/dev/null", O_RDONLY);
    ASSERT_GE(lowestFree, 0);
    close(lowestFree);
    // Room for the port's descriptor, none for the thread's pipe.
    rlimit tight = old;
    // With the limit one past that number, the port's descriptor can still open but the thread's
    // two-ended pipe cannot.
    tight.rlim_cur = static_cast<rlim_t>(lowestFree + 1);
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &tight), 0);
    const bool connected = Connect();
    const bool reported = WaitUntil([&] { return !boxes.calls.empty(); }, 2000);
    // The limit is restored before any assertion, so a failure cannot leave later tests short of
    // descriptors.
    setrlimit(RLIMIT_NOFILE, &old);

    ASSERT_TRUE(connected);
    ASSERT_TRUE(reported);
    EXPECT_EQ(boxes.calls[0].text, "Failed to create event for thread!");
    EXPECT_EQ(boxes.calls[0].caption, "GPSError!");
    EXPECT_EQ(boxes.calls[0].icon, MbIcon::Warning);
    EXPECT_FALSE(IsPortConnected());
    EXPECT_LT(MillisecondsOf([&] { com.ReleasePort(); }), 1000);
}

// ---- The fake logger as a GSM modem, as later tests use it ----------------

TEST_F(ComTest, FakeModemEchoesThenAnswersTheWrappedCommand) {
    // In modem mode the fake echoes a wrapped command and then answers the command inside it;
    // burst marks keep the echo and the answer as two texts.
    fake.SetModemMode(true);
    fake.MarkBurstEnds();
    fake.On("pw#STATUS#").Reply("#STA:01;#");
    ASSERT_TRUE(Connect());

    const std::string wrapped = "AT+BJSD=11,13800138000,pw#STATUS#\r\n";
    EXPECT_EQ(com.WritePort(wrapped), 1);
    EXPECT_TRUE(WaitUntil([&] { return owner.texts.size() == 2; }, 3000));
    EXPECT_EQ(owner.texts, (std::vector<std::string>{wrapped, "#STA:01;#"}));

    owner.texts.clear();
    // A set echo replaces the echo of the command; the inner command has no reply set, so only the
    // echo arrives.
    fake.SetModemEcho("message send\r\n");
    EXPECT_EQ(com.WritePort(std::string("AT+BJSD=5,12345,pw#AD02:1,2#\r\n")), 1);
    EXPECT_TRUE(WaitUntil([&] { return owner.texts.size() == 1; }, 3000));
    EXPECT_EQ(owner.texts,
              std::vector<std::string>{"message send\r\n"});  // the command itself unknown

    owner.texts.clear();
    // Each of the two replies set here answers one of the two writes, in order.
    fake.SetModemReplies("TEST OK\r\n", "VERSION 2\r\n");
    EXPECT_EQ(com.WritePort(std::string("AT+BJTE\r\n")), 1);
    EXPECT_TRUE(WaitUntil([&] { return owner.texts.size() == 1; }, 3000));
    EXPECT_EQ(com.WritePort(std::string("AT+BJDS\r\n")), 1);
    EXPECT_TRUE(WaitUntil([&] { return owner.texts.size() == 2; }, 3000));
    EXPECT_EQ(owner.texts, (std::vector<std::string>{"TEST OK\r\n", "VERSION 2\r\n"}));
    EXPECT_TRUE(fake.ModemErrors().empty());
}

TEST_F(ComTest, FakeModemRecordsALengthThatIsNotThePhoneNumbers) {
    fake.SetModemMode(true);
    ASSERT_TRUE(Connect());
    // The field after "AT+BJSD=" gives the number's length: 8 here, against the 11 characters of
    // 13800138000, while the earlier commands give 11 and 5 to match.
    EXPECT_EQ(com.WritePort(std::string("AT+BJSD=8,13800138000,pw#STATUS#\r\n")), 1);
    EXPECT_TRUE(WaitUntil([&] { return !fake.ModemErrors().empty(); }));
    EXPECT_EQ(fake.ModemErrors(),
              std::vector<std::string>{"length 8 for the 11 characters of \"13800138000\""});
}

}  // namespace
