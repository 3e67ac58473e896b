/*
 * Plays a serial logger on a pseudo-terminal whose slave path the program opens as a COM port,
 * while a background thread owns the master side. Run collects the program's bytes into a request,
 * ends the request after kRequestGap of silence, and passes it to HandleRequest, which queues
 * reply parts in m_schedule by due time and burst number. Run then moves due parts into m_outbox
 * and writes them out. Tests set rules, send bytes, hold reading or mark bursts through calls that
 * take m_lock and then call Wake to cut the thread's poll short.
 */
#include "support/FakeLogger.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <QFile>
#include <QSettings>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "link/Settings.h"
#include "link/Text.h"
#include "support/Wait.h"

namespace {

using Clock = std::chrono::steady_clock;

// Built-in modem requests are matched as whole strings, line ending included; the wrap prefix is
// matched only at the start of a request.
const std::string kModemTest = "AT+BJTE\r\n";
const std::string kModemVersion = "AT+BJDS\r\n";
const std::string kModemWrap = "AT+BJSD=";

// An empty string counts as not digits, so a blank length field is rejected.
bool AllDigits(const std::string& s) {
    return !s.empty() &&
           std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

// ---- Answer ----------------------------------------------------------------

void FakeLogger::Answer::Reply(std::string bytes) {
    // One part with no gap: the reply is scheduled as soon as the request ends.
    m_fake->SetRule(m_request, {{std::move(bytes), Ms{0}}}, true);
}

void FakeLogger::Answer::ReplyParts(std::vector<Part> parts) {
    m_fake->SetRule(m_request, std::move(parts), true);
}

// A rule with reply false still matches, so HandleRequest swallows the request and never falls
// through to the built-in modem answers.
void FakeLogger::Answer::NoReply() { m_fake->SetRule(m_request, {}, false); }

// ---- FakeLogger ------------------------------------------------------------

FakeLogger::FakeLogger() {
    // On failure the thread is never started, so no requests are served and Wake has no pipe to
    // write.
    if (openpty(&m_master, &m_slave, nullptr, nullptr, nullptr) != 0) {
        ADD_FAILURE() << "openpty failed: " << std::strerror(errno);
        return;
    }
    char name[256] = {};
    // If the name cannot be read, the slave path stays empty and MapAsCom maps the port to an
    // empty path.
    if (ttyname_r(m_slave, name, sizeof name) == 0) m_slavePath = name;
    // Raw from the start, so nothing is echoed before the program sets the line.
    termios raw{};
    tcgetattr(m_slave, &raw);
    cfmakeraw(&raw);
    tcsetattr(m_slave, TCSANOW, &raw);
    // Non-blocking, so Run's read and write loops stop at EAGAIN instead of stalling the thread.
    fcntl(m_master, F_SETFL, fcntl(m_master, F_GETFL) | O_NONBLOCK);
    fcntl(m_master, F_SETFD, FD_CLOEXEC);
    fcntl(m_slave, F_SETFD, FD_CLOEXEC);
    if (pipe2(m_wake, O_CLOEXEC | O_NONBLOCK) != 0) {
        ADD_FAILURE() << "pipe2 failed: " << std::strerror(errno);
        return;
    }
    m_thread = std::thread(&FakeLogger::Run, this);
}

// CloseMaster runs first so the thread has stopped before the wake pipe it polls is closed.
FakeLogger::~FakeLogger() {
    CloseMaster();
    if (m_wake[0] >= 0) close(m_wake[0]);
    if (m_wake[1] >= 0) close(m_wake[1]);
    if (!m_settingsPath.empty()) AppSettings::SetFilePath(m_previousSettings);
}

void FakeLogger::MapAsCom(int port) {
    // Only the first call swaps the settings file; later calls add ports to the same temporary
    // file.
    if (m_settingsPath.empty()) {
        const std::string current = AppSettings::FilePath();
        AppSettings::SetFilePath("");
        // Setting an empty path falls back to the default; if that equals the current path, the
        // default was in use, and an empty m_previousSettings brings it back in the destructor.
        const bool isDefault = AppSettings::FilePath() == current;
        m_previousSettings = isDefault ? std::string() : current;
        m_settingsDir = std::make_unique<QTemporaryDir>();
        m_settingsPath = FromQ(m_settingsDir->filePath(QStringLiteral("Velkor_Setup.ini")));
        // A test's own settings stay; the user's real file is never read.
        if (!isDefault && QFile::exists(ToQ(current)))
            QFile::copy(ToQ(current), ToQ(m_settingsPath));
        AppSettings::SetFilePath(m_settingsPath);
    }
    QSettings settings(ToQ(m_settingsPath), QSettings::IniFormat);
    // For port 3, key Ports/COM3 is set to the slave path.
    settings.setValue(ToQ(CFormat("Ports/COM%d", port)), ToQ(m_slavePath));
    settings.sync();
}

FakeLogger::Answer FakeLogger::On(std::string request) { return Answer(this, std::move(request)); }

// A later rule for the same request replaces the earlier one.
void FakeLogger::SetRule(const std::string& request, std::vector<Part> parts, bool reply) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_rules[request] = Rule{reply, std::move(parts)};
}

void FakeLogger::Send(std::string bytes) { SendParts({{std::move(bytes), Ms{0}}}); }

void FakeLogger::SendParts(std::vector<Part> parts) {
    {
        std::lock_guard<std::mutex> lock(m_lock);
        // Parts are timed from now, so a second call schedules alongside earlier parts rather than
        // after them.
        Schedule(parts, Clock::now());
    }
    Wake();
}

void FakeLogger::SetModemMode(bool on) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_modem = on;
}

void FakeLogger::SetModemReplies(std::string test, std::string version) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_modemTest = std::move(test);
    m_modemVersion = std::move(version);
}

void FakeLogger::SetModemEcho(std::string echo) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_modemEcho = std::move(echo);
    m_modemEchoOff = false;
}

void FakeLogger::SetModemEchoOff() {
    std::lock_guard<std::mutex> lock(m_lock);
    m_modemEchoOff = true;
}

std::vector<std::string> FakeLogger::ModemErrors() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_modemErrors;
}

std::string FakeLogger::Received() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_received;
}

std::vector<std::string> FakeLogger::Requests() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_requests;
}

void FakeLogger::ClearReceived() {
    std::lock_guard<std::mutex> lock(m_lock);
    m_received.clear();
    m_taken = 0;
    m_requests.clear();
}

// Only bytes up to m_taken count, so the match is made only within requests Run has already closed
// and handled.
bool FakeLogger::WaitForReceived(const std::string& expected, int timeoutMs) const {
    return WaitUntil(
        [&] {
            std::lock_guard<std::mutex> lock(m_lock);
            return std::string_view(m_received).substr(0, m_taken).find(expected) !=
                   std::string_view::npos;
        },
        timeoutMs);
}

// Wake lets Run drop or restore POLLIN at once instead of after its current timeout.
void FakeLogger::HoldReading(bool hold) {
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_hold = hold;
    }
    Wake();
}

termios FakeLogger::LineSettings() const {
    termios settings{};
    if (m_slave >= 0) tcgetattr(m_slave, &settings);
    return settings;
}

void FakeLogger::MarkBurstEnds() {
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_marked = true;
    }
    // CloseMaster hands nullptr for the same path.
    SetFarEnd(m_slavePath, &m_marks);
}

void FakeLogger::Marks::Reading(bool reading) {
    {
        std::lock_guard<std::mutex> lock(fake->m_lock);
        fake->m_lineReading = reading;
    }
    fake->Wake();
}

bool FakeLogger::Marks::BurstWritten() {
    std::lock_guard<std::mutex> lock(fake->m_lock);
    return fake->BurstWritten();
}

// True once no byte of the latest burst moved to the outbox is still waiting to be written or
// scheduled; callers hold m_lock.
bool FakeLogger::BurstWritten() const {
    return m_outbox.empty() && std::none_of(m_schedule.begin(), m_schedule.end(),
                                            [&](auto& due) { return due.second.burst == m_burst; });
}

bool FakeLogger::LastBurstTaken() const {
    // Also false while the line reports it is in a read.
    if (m_lineReading || !BurstWritten()) return false;
    // Polling the line first hands it what the kernel still buffers for it:
    // nothing readable means every byte written was read or flushed.
    pollfd line{m_slave, POLLIN, 0};
    return poll(&line, 1, 0) == 0;
}

void FakeLogger::CloseMaster() {
    bool marked = false;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        // The exchange makes a second call skip SetFarEnd; closed descriptors are set to -1 and
        // the joined thread is no longer joinable, so repeating the close is harmless.
        marked = std::exchange(m_marked, false);
        m_stop = true;
    }
    // Once: a later fake may get the same device.
    if (marked) SetFarEnd(m_slavePath, nullptr);
    Wake();
    if (m_thread.joinable()) m_thread.join();
    if (m_master >= 0) close(m_master);
    if (m_slave >= 0) close(m_slave);
    m_master = m_slave = -1;
}

void FakeLogger::Wake() {
    if (m_wake[1] < 0) return;
    const char byte = 0;
    // If the pipe is full the write fails, but a byte is already pending and poll still wakes.
    [[maybe_unused]] const ssize_t n = write(m_wake[1], &byte, 1);
}

// Gaps add up from start, and every part but the first may join the previous burst. Parts A (0
// ms), B (10 ms, joined), C (5 ms, not joined) give A at start and B at +10 ms in burst n+1, and C
// at +15 ms in burst n+2. Callers hold m_lock.
void FakeLogger::Schedule(const std::vector<Part>& parts, TimePoint start) {
    TimePoint at = start;
    bool first = true;
    for (const Part& part : parts) {
        at += part.gap;
        if (first || !part.joined) ++m_bursts;
        m_schedule.emplace(at, Due{part.bytes, m_bursts});
        first = false;
    }
}

void FakeLogger::HandleRequest(const std::string& request, TimePoint now) {
    m_requests.push_back(request);
    // An exact rule wins over the modem handling.
    if (auto rule = m_rules.find(request); rule != m_rules.end()) {
        if (rule->second.reply) Schedule(rule->second.parts, now);
        return;
    }
    if (!m_modem) return;
    if (request == kModemTest || request == kModemVersion) {
        Schedule({{request == kModemTest ? m_modemTest : m_modemVersion, Ms{0}}}, now);
        return;
    }
    if (request.rfind(kModemWrap, 0) != 0) return;

    // AT+BJSD=<length of the phone number>,<phone number>,<command>\r\n
    std::string body = request.substr(kModemWrap.size());
    // For "3,123,X\r\n": first is 1, second is 5, and after the line ending is cut, length is "3",
    // phone "123" and command "X".
    const std::size_t first = body.find(',');
    const std::size_t second = first == std::string::npos ? first : body.find(',', first + 1);
    if (body.size() < 2 || body.compare(body.size() - 2, 2, "\r\n") != 0 ||
        second == std::string::npos) {
        m_modemErrors.push_back("malformed: " + request);
        return;
    }
    body.resize(body.size() - 2);
    const std::string length = body.substr(0, first);
    const std::string phone = body.substr(first + 1, second - first - 1);
    const std::string command = body.substr(second + 1);
    // The six-digit cap keeps stoul in range; a mismatch such as "2" for "123" is recorded and
    // gets no echo.
    if (!AllDigits(length) || length.size() > 6 || std::stoul(length) != phone.size()) {
        m_modemErrors.push_back(CFormat("length %s for the %zu characters of \"%s\"",
                                        length.c_str(), phone.size(), phone.c_str()));
        return;
    }
    // The echo is the whole wrapped request unless a custom echo was set.
    if (!m_modemEchoOff) Schedule({{m_modemEcho.empty() ? request : m_modemEcho, Ms{0}}}, now);
    // The inner command is looked up without its line ending, unlike direct requests.
    if (auto rule = m_rules.find(command); rule != m_rules.end() && rule->second.reply) {
        std::vector<Part> parts = rule->second.parts;
        // The modem delay is added only to the first part, so later parts shift with it.
        if (!parts.empty() && !m_marked) parts.front().gap += kModemAnswerDelay;
        Schedule(parts, now);
    }
}

void FakeLogger::Run() {
    std::string request;  // being written by the program
    TimePoint lastByte{};
    for (;;) {
        bool hold = false;
        bool sending = false;
        int timeoutMs = -1;
        {
            std::lock_guard<std::mutex> lock(m_lock);
            if (m_stop) return;
            const TimePoint now = Clock::now();
            // kRequestGap of silence ends a request; bytes arriving sooner extend the same one.
            if (!request.empty() && now - lastByte >= kRequestGap) {
                HandleRequest(request, now);
                request.clear();
                m_taken = m_received.size();
            }
            // With marked bursts a new burst waits until the last one is
            // taken, and so do the new bursts after it.
            bool waiting = false;
            for (auto due = m_schedule.begin(); due != m_schedule.end() && due->first <= now;) {
                // Parts of the current burst always pass; the first held part of a new burst makes
                // every later new-burst part wait too, keeping their order.
                if (m_marked && due->second.burst != m_burst && (waiting || !LastBurstTaken())) {
                    waiting = true;
                    ++due;
                    continue;
                }
                m_burst = due->second.burst;
                m_outbox += due->second.bytes;
                due = m_schedule.erase(due);
            }
            sending = !m_outbox.empty();
            hold = m_hold;
            TimePoint next = TimePoint::max();
            if (!m_schedule.empty()) next = m_schedule.begin()->first;
            // Waiting depends on the line, not a due time, so it is checked again every
            // millisecond.
            if (waiting) next = std::min(next, now + Ms{1});
            if (!request.empty()) next = std::min(next, lastByte + kRequestGap);
            // Rounding up means the poll never wakes before the due time; a past time gives 0.
            // With nothing pending, -1 blocks until a byte or a Wake.
            if (next != TimePoint::max())
                timeoutMs = static_cast<int>(
                    std::max<long long>(0, std::chrono::ceil<Ms>(next - now).count()));
        }

        // Without POLLIN the program's writes stay in the pty buffer; POLLOUT is asked only when
        // there is something to write.
        const short events = static_cast<short>((hold ? 0 : POLLIN) | (sending ? POLLOUT : 0));
        pollfd fds[2] = {{m_master, events, 0}, {m_wake[0], POLLIN, 0}};
        // Any other poll error ends the thread for good.
        if (poll(fds, 2, timeoutMs) < 0 && errno != EINTR) return;
        if (fds[1].revents & POLLIN) {
            char drain[64];
            // Emptied fully so the next poll blocks until a new Wake.
            while (read(m_wake[0], drain, sizeof drain) > 0) {
            }
        }
        if (fds[0].revents & POLLIN) {
            char buffer[4096];
            for (;;) {
                // A hold set while this loop was waiting stops the reading at
                // once: the line backs up from the next byte on.
                {
                    std::lock_guard<std::mutex> lock(m_lock);
                    if (m_hold) break;
                }
                const ssize_t n = read(m_master, buffer, sizeof buffer);
                // Zero or an error, including EAGAIN, ends this batch.
                if (n <= 0) break;
                std::lock_guard<std::mutex> lock(m_lock);
                m_received.append(buffer, static_cast<std::size_t>(n));
                request.append(buffer, static_cast<std::size_t>(n));
                lastByte = Clock::now();
            }
        }
        if (sending && (fds[0].revents & POLLOUT)) {
            // Written and taken off together: the receive thread never hears
            // that a burst is written before it is.
            std::lock_guard<std::mutex> lock(m_lock);
            // A partial write leaves the rest at the front of the outbox for the next POLLOUT.
            const ssize_t n = write(m_master, m_outbox.data(), m_outbox.size());
            if (n > 0) m_outbox.erase(0, static_cast<std::size_t>(n));
        }
    }
}
