#pragma once
// A logger at the far end of a pseudo-terminal. The program opens the slave
// side through Com (MapAsCom points a COM port at it); the fake reads the
// master side, records every byte and answers requests from its table.
//
//   FakeLogger fake;
//   fake.MapAsCom(1);
//   fake.On("123456#STATUS#").Reply("#STA:...#");
//   ... the operator presses Status ...
//   EXPECT_TRUE(fake.WaitForReceived("123456#STATUS#"));
//
// A request is what the program writes until the line stays quiet for
// kRequestGap; only a request whose whole text matches an entry is answered.
// In modem mode the fake also plays the GSM modem: it answers the modem's own
// commands and unwraps "AT+BJSD=<length>,<phone>,<command>\r\n", echoing it as
// a burst of its own before the answer to the command comes.
//
// With MarkBurstEnds() the fake tells the receive thread where each of its
// bursts ends: every part is a burst of its own (unless joined), written once
// the last one has been read and ended, and read whole however the fake's
// writer is scheduled. Without it the receive thread's pause decides, as on a
// real line.

#include <termios.h>

#include <QTemporaryDir>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "link/Com.h"

class FakeLogger {
public:
    using Ms = std::chrono::milliseconds;
    // One piece of an answer, sent gap after the previous piece (the first:
    // after the request). Joined, it goes on the burst before it, as a writer
    // that stalled for gap would send it.
    struct Part {
        std::string bytes;
        Ms gap{0};
        bool joined = false;
    };

    // What On() returns: says how the fake answers that request.
    class Answer {
    public:
        void Reply(std::string bytes);  // any bytes, garbage included
        void ReplyParts(std::vector<Part> parts);
        void NoReply();

    private:
        friend class FakeLogger;
        Answer(FakeLogger* fake, std::string request)
            : m_fake(fake), m_request(std::move(request)) {}
        FakeLogger* m_fake;
        std::string m_request;
    };

    // Longest pause inside one request, shortest pause after it.
    static constexpr Ms kRequestGap{30};
    // In modem mode: from the echo to the answer, long enough for the echo to
    // arrive as a text of its own. With marked bursts the answer follows at
    // once: it is a burst of its own anyway.
    static constexpr Ms kModemAnswerDelay{600};

    FakeLogger();
    ~FakeLogger();
    FakeLogger(const FakeLogger&) = delete;
    FakeLogger& operator=(const FakeLogger&) = delete;

    const std::string& SlavePath() const { return m_slavePath; }
    // Maps COM<port> to the slave in a temporary copy of the settings file
    // (other settings kept); the previous file comes back with the fake's end.
    void MapAsCom(int port);
    const std::string& SettingsPath() const { return m_settingsPath; }

    Answer On(std::string request);
    void Send(std::string bytes);  // unsolicited, now
    void SendParts(std::vector<Part> parts);

    // Modem mode: "AT+BJTE\r\n" and "AT+BJDS\r\n" are answered with the given
    // texts unless the table says otherwise.
    void SetModemMode(bool on);
    void SetModemReplies(std::string test, std::string version);
    void SetModemEcho(std::string echo);  // empty: the request itself
    // The modem sends back nothing of what was written; SetModemEcho() ends it.
    void SetModemEchoOff();
    // Wrapped requests the fake could not take (bad form, length not that of
    // the phone number); they get no echo and no answer.
    std::vector<std::string> ModemErrors() const;

    std::string Received() const;  // every byte so far
    std::vector<std::string> Requests() const;
    void ClearReceived();
    // Runs the Qt event loop until Received() holds expected in requests the
    // fake has taken as such (a pause of kRequestGap after them): what the
    // program writes next is a request of its own.
    bool WaitForReceived(const std::string& expected, int timeoutMs = 2000) const;

    // While held the fake stops reading, so the program's writes back up.
    void HoldReading(bool hold);
    // Says where the fake's bursts end to the receive thread (see above).
    void MarkBurstEnds();
    termios LineSettings() const;  // as the program set them
    // Hangs up: closes the master side (adapter unplugged, far end gone).
    void CloseMaster();

private:
    using TimePoint = std::chrono::steady_clock::time_point;

    // What the receive thread asks the fake.
    struct Marks : FarEnd {
        FakeLogger* fake;
        explicit Marks(FakeLogger* f) : fake(f) {}
        void Reading(bool reading) override;
        bool BurstWritten() override;
    };
    // Bytes due at a time, and the burst they belong to.
    struct Due {
        std::string bytes;
        std::uint64_t burst = 0;
    };

    void Run();
    void Wake();
    // Every byte of the burst being written is on the line; m_lock held.
    bool BurstWritten() const;
    // With marked bursts: the last burst has been read and ended (or thrown
    // away); m_lock held.
    bool LastBurstTaken() const;
    void HandleRequest(const std::string& request, TimePoint now);   // m_lock held
    void Schedule(const std::vector<Part>& parts, TimePoint start);  // m_lock held
    void SetRule(const std::string& request, std::vector<Part> parts, bool reply);

    struct Rule {
        bool reply = true;
        std::vector<Part> parts;
    };

    int m_master = -1;
    int m_slave = -1;  // held so the master never sees the slave closed
    int m_wake[2] = {-1, -1};
    std::string m_slavePath;

    mutable std::mutex m_lock;
    bool m_stop = false;
    bool m_hold = false;
    std::string m_received;
    std::size_t m_taken = 0;  // the front of m_received that ended as requests
    std::vector<std::string> m_requests;
    std::map<std::string, Rule> m_rules;
    std::multimap<TimePoint, Due> m_schedule;
    std::string m_outbox;        // due, not yet taken by the line
    std::uint64_t m_bursts = 0;  // the last burst scheduled
    std::uint64_t m_burst = 0;   // the burst being written
    Marks m_marks{this};
    bool m_marked = false;
    bool m_lineReading = false;  // the receive thread is reading a burst
    bool m_modem = false;
    std::string m_modemTest = "OK\r\n";
    std::string m_modemVersion = "BJ GSM MODEM V1.0\r\n";
    std::string m_modemEcho;
    bool m_modemEchoOff = false;
    std::vector<std::string> m_modemErrors;

    std::unique_ptr<QTemporaryDir> m_settingsDir;
    std::string m_settingsPath;
    std::string m_previousSettings;  // empty: the default file
    std::thread m_thread;
};
