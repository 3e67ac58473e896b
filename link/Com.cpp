#include "link/Com.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QMetaObject>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

#include "link/MessageBox.h"
#include "link/Settings.h"

namespace {

constexpr int kReadChunk = 1024;       // bytes per read
constexpr int kWriteTimeoutMs = 1000;  // a write must be done within this

using Clock = std::chrono::steady_clock;

// One received text on its way to the owner's thread. The queued call shares
// it, because that call may still run after the port block is gone.
struct Delivery {
    enum class State { Queued, Handling, Handled, Dropped };
    std::mutex lock;
    std::condition_variable changed;
    State state = State::Queued;
    bool released = false;  // the port is closing: the receive thread stops waiting
    std::string text;
};

}  // namespace

struct ComPortState {
    int m_hPort = -1;         // the open descriptor, -1 when closed
    int m_nPort = 0;          // 1-16
    std::string m_strDevice;  // what COMn was opened as
    // Port open and receive thread running; the thread's loop condition.
    std::atomic<bool> m_bConnected{false};
    std::uint8_t m_nByteSize = 0;  // 8
    std::uint8_t m_nParity = 0;    // 0 none, 1 odd, 2 even
    std::uint8_t m_nStopBits = 0;  // 0 one, 2 two
    std::uint32_t m_dwBaudRate = 0;
    std::thread m_hWatchThread;

    // Where the receive thread delivers, taken on the user-interface thread at open.
    MessageTarget* m_pOwner = nullptr;
    QObject* m_pOwnerContext = nullptr;

    // Shared between the receive thread and ClosePort.
    std::mutex m_threadLock;
    int m_wakeRead = -1;  // the thread's wake-up pipe; ClosePort writes to it
    int m_wakeWrite = -1;
    bool m_bClosing = false;
    std::shared_ptr<Delivery> m_pDelivery;  // the text waiting for the owner
};

ComPortState* g_pComPort = nullptr;
std::atomic<MessageTarget*> g_hComOwner{nullptr};

namespace {

std::atomic<std::size_t> g_longestBurst{kLongestBurst};

std::mutex g_farEndLock;
std::map<std::string, FarEnd*> g_farEnds;  // by device

// Calls action with the far end of the line at device; false when it has none.
template <typename Action>
bool WithFarEnd(const std::string& device, Action action) {
    std::lock_guard<std::mutex> lock(g_farEndLock);
    const auto end = g_farEnds.find(device);
    if (end == g_farEnds.end()) return false;
    action(*end->second);
    return true;
}

// Serialises every write against closing and freeing the block, so the batch
// sender thread never writes to a descriptor that Disconnect is closing.
std::mutex g_portLock;

std::function<void()>& ShowWaitCursor() {
    static std::function<void()> show;
    return show;
}

std::function<void()>& RestoreCursor() {
    static std::function<void()> restore;
    return restore;
}

class WaitCursor {
public:
    WaitCursor() : m_bShown(ShowWaitCursor() && RestoreCursor()) {
        if (m_bShown) ShowWaitCursor()();
    }
    ~WaitCursor() {
        if (m_bShown) RestoreCursor()();
    }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    bool m_bShown;
};

speed_t SpeedOf(std::uint32_t baud) {
    switch (baud) {
        case 1200:
            return B1200;
        case 2400:
            return B2400;
        case 4800:
            return B4800;
        default:
            return B9600;
    }
}

tcflag_t DataBitsOf(std::uint8_t bits) {
    switch (bits) {
        case 5:
            return CS5;
        case 6:
            return CS6;
        case 7:
            return CS7;
        default:
            return CS8;
    }
}

// Closes the descriptor of the block; the receive thread has ended.
void CloseDescriptor(ComPortState* port) {
    std::lock_guard<std::mutex> lock(g_portLock);
    if (port->m_hPort < 0) return;
    int dtr = TIOCM_DTR;
    ioctl(port->m_hPort, TIOCMBIC, &dtr);  // a pseudo-terminal has no modem lines
    tcflush(port->m_hPort, TCIOFLUSH);
    ioctl(port->m_hPort, TIOCNXCL);  // the flag outlives us while others hold the device
    close(port->m_hPort);
    port->m_hPort = -1;
}

// Up to kReadChunk bytes, 0 when none. A read error or end of file (the line
// hung up: adapter unplugged, far end closed) sets hungUp.
int ReadFrom(ComPortState* port, char* buffer, bool* hungUp) {
    for (;;) {
        const ssize_t n = read(port->m_hPort, buffer, kReadChunk);
        if (n > 0) return static_cast<int>(n);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return 0;
        if (hungUp) *hungUp = true;
        return 0;
    }
}

// Waits ms; false as soon as the port starts closing.
bool Pause(ComPortState* port, int wakeFd, int ms) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        pollfd wake{wakeFd, POLLIN, 0};
        const int r = poll(&wake, 1, left.count() > 0 ? static_cast<int>(left.count()) : 0);
        if (r > 0) return false;
        if (r == 0) return port->m_bConnected;
        if (errno != EINTR) return false;
    }
}

// Hands the text to the owner on the owner's thread and waits until it has
// been handled, so texts arrive one at a time. ClosePort ends the wait: a text
// still queued is then dropped, one being handled goes on without us.
void Deliver(ComPortState* port, std::string text) {
    MessageTarget* owner = port->m_pOwner;
    QObject* context = port->m_pOwnerContext;
    if (!owner || !context) return;

    auto delivery = std::make_shared<Delivery>();
    delivery->text = std::move(text);
    {
        std::lock_guard<std::mutex> lock(port->m_threadLock);
        if (port->m_bClosing) return;
        port->m_pDelivery = delivery;
    }
    QMetaObject::invokeMethod(
        context,
        [delivery, owner] {
            {
                std::lock_guard<std::mutex> lock(delivery->lock);
                if (delivery->state != Delivery::State::Queued) return;
                delivery->state = Delivery::State::Handling;
            }
            if (owner->IsWindowCreated())
                owner->WindowProc(WM_COM_RECEIVED, 0, TextParam(delivery->text));
            std::lock_guard<std::mutex> lock(delivery->lock);
            delivery->state = Delivery::State::Handled;
            delivery->changed.notify_all();
        },
        Qt::QueuedConnection);
    {
        std::unique_lock<std::mutex> lock(delivery->lock);
        delivery->changed.wait(lock, [&] {
            return delivery->state == Delivery::State::Handled ||
                   delivery->state == Delivery::State::Dropped || delivery->released;
        });
    }
    std::lock_guard<std::mutex> lock(port->m_threadLock);
    port->m_pDelivery.reset();
}

// Shows the failure on the user-interface thread; the receive thread does not wait.
void ReportThreadFailure() {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return;
    QMetaObject::invokeMethod(
        app,
        [] {
            ShowMessageBox({"Failed to create event for thread!", "GPSError!", MbButtons::Ok,
                            MbIcon::Warning});
        },
        Qt::QueuedConnection);
}

// Waits for input without spinning, gathers each burst and delivers it at the
// pause that ends it (or where the line's far end says it ends). A burst that
// grows beyond the longest one is dropped and told to the owner. Ends when
// ClosePort wakes it or the line hangs up.
void CommWatchThread(ComPortState* port) {
    int wake[2] = {-1, -1};
    bool started = pipe2(wake, O_CLOEXEC | O_NONBLOCK) == 0;
    if (!started) ReportThreadFailure();
    {
        std::lock_guard<std::mutex> lock(port->m_threadLock);
        if (port->m_bClosing) started = false;
        port->m_wakeRead = wake[0];
        port->m_wakeWrite = wake[1];
    }

    bool lineLost = false;
    while (started && port->m_bConnected) {
        pollfd fds[2] = {{port->m_hPort, POLLIN, 0}, {wake[0], POLLIN, 0}};
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (fds[1].revents) break;  // ClosePort
        if (!fds[0].revents) continue;

        const std::size_t longest = LongestBurst();
        const std::string& device = port->m_strDevice;
        const bool farEnd = WithFarEnd(device, [](FarEnd& end) { end.Reading(true); });
        const int pauseMs = farEnd ? kFarEndPauseMs : kBurstPauseMs;
        std::string text;
        bool dropped = false;
        bool hungUp = false;
        bool closing = !Pause(port, wake[0], pauseMs);
        while (!closing) {
            // Asked before the read, so that no byte written before the
            // answer is left on the line.
            bool written = true;
            if (farEnd) WithFarEnd(device, [&](FarEnd& end) { written = end.BurstWritten(); });
            char buffer[kReadChunk + 1] = {};
            const int n = ReadFrom(port, buffer, &hungUp);
            if (n <= 0 && (written || hungUp)) break;
            if (n <= 0) {
                closing = !Pause(port, wake[0], pauseMs);
                continue;
            }
            // A NUL cuts the chunk.
            const std::size_t kept = strnlen(buffer, static_cast<std::size_t>(n));
            if (!dropped && text.size() + kept > longest) {
                // No part of it is a reply: the rest is read and thrown away
                // until the line pauses.
                dropped = true;
                std::string().swap(text);
            }
            if (!dropped) text.append(buffer, kept);
            closing = !Pause(port, wake[0], pauseMs);
        }
        if (farEnd) WithFarEnd(device, [](FarEnd& end) { end.Reading(false); });
        if (closing) break;
        // A hang-up can also show as an error flag with nothing to read.
        if (!dropped && text.empty() && (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)))
            hungUp = true;
        if (dropped && port->m_pOwner) PostMessage(port->m_pOwner, WM_COM_DROPPED, longest);
        if (!text.empty()) Deliver(port, std::move(text));
        if (hungUp) {
            lineLost = true;
            break;
        }
    }

    port->m_bConnected = false;
    // The owner closes the port as Disconnect does; a notice that comes after
    // a new Connect finds that port connected and is ignored.
    if (lineLost && port->m_pOwner) PostMessage(port->m_pOwner, WM_COM_CLOSED);
    std::lock_guard<std::mutex> lock(port->m_threadLock);
    if (port->m_wakeRead >= 0) close(port->m_wakeRead);
    if (port->m_wakeWrite >= 0) close(port->m_wakeWrite);
    port->m_wakeRead = port->m_wakeWrite = -1;
}

}  // namespace

void SetLongestBurst(std::size_t bytes) { g_longestBurst = bytes ? bytes : kLongestBurst; }

void SetFarEnd(const std::string& device, FarEnd* end) {
    std::lock_guard<std::mutex> lock(g_farEndLock);
    if (end)
        g_farEnds[device] = end;
    else
        g_farEnds.erase(device);
}

std::size_t LongestBurst() { return g_longestBurst; }

std::string DroppedBurstNote(std::size_t bound) {
    return "Dropped a burst of more than " + std::to_string(bound) +
           " bytes: no reply is that long.";
}

void SetWaitCursor(std::function<void()> show, std::function<void()> restore) {
    ShowWaitCursor() = std::move(show);
    RestoreCursor() = std::move(restore);
}

void Com::AllocatePort() {
    if (g_pComPort) Com().ReleasePort();
    auto* fresh = new ComPortState();
    std::lock_guard<std::mutex> lock(g_portLock);
    g_pComPort = fresh;
}

int Com::InitPort(MessageTarget* owner, unsigned baud, int portNumber) {
    g_hComOwner = owner;
    ComPortState* port = g_pComPort;
    if (!port) return -1;
    port->m_hPort = -1;
    port->m_bConnected = false;
    port->m_nPort = portNumber;
    port->m_dwBaudRate = (baud == 1200 || baud == 2400 || baud == 4800) ? baud : 9600;
    port->m_nByteSize = 8;
    port->m_nParity = 0;
    port->m_nStopBits = 0;
    return 1;
}

int Com::OpenPort(void*) {
    ComPortState* port = g_pComPort;
    if (!port) return 0;
    WaitCursor cursor;
    if (port->m_hPort >= 0 || port->m_bClosing) return 0;  // never reopened in place
    if (port->m_nPort < 1 || port->m_nPort > 16) return 0;

    const std::string device = AppSettings::PortDevice(port->m_nPort);
    const int fd = open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return 0;
    port->m_strDevice = device;
    // Exclusive: TIOCEXCL refuses later opens of the device (except by root);
    // the lock also refuses a second copy of this program running as root.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
        close(fd);
        return 0;
    }
    ioctl(fd, TIOCEXCL);
    {
        std::lock_guard<std::mutex> lock(g_portLock);
        port->m_hPort = fd;
    }
    tcflush(fd, TCIOFLUSH);

    if (ApplyCommState()) {
        MessageTarget* owner = g_hComOwner;
        port->m_pOwner = owner;
        port->m_pOwnerContext = owner ? owner->MessageContext() : nullptr;
        port->m_bConnected = true;
        try {
            port->m_hWatchThread = std::thread(CommWatchThread, port);
            return 1;
        } catch (const std::system_error&) {
        }
    }
    port->m_bConnected = false;
    CloseDescriptor(port);
    return 0;
}

int Com::ApplyCommState() {
    ComPortState* port = g_pComPort;
    if (!port || port->m_hPort < 0) return 0;
    termios tio{};
    if (tcgetattr(port->m_hPort, &tio) != 0) return 0;  // not a terminal
    cfmakeraw(&tio);
    tio.c_cflag &= ~(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS);
    tio.c_cflag |= DataBitsOf(port->m_nByteSize) | CREAD | CLOCAL;
    if (port->m_nParity == 1) tio.c_cflag |= PARENB | PARODD;
    if (port->m_nParity == 2) tio.c_cflag |= PARENB;
    if (port->m_nStopBits == 2) tio.c_cflag |= CSTOPB;
    tio.c_iflag &= ~(IXON | IXOFF | IXANY);
    // With O_NONBLOCK an empty queue then reads as EAGAIN and a hang-up as end of file.
    tio.c_cc[VMIN] = 1;
    tio.c_cc[VTIME] = 0;
    cfsetispeed(&tio, SpeedOf(port->m_dwBaudRate));
    cfsetospeed(&tio, SpeedOf(port->m_dwBaudRate));
    if (tcsetattr(port->m_hPort, TCSANOW, &tio) != 0) return 0;
    int lines = TIOCM_DTR | TIOCM_RTS;
    ioctl(port->m_hPort, TIOCMBIS, &lines);  // a pseudo-terminal has no modem lines
    return 1;
}

int Com::ClosePort() {
    ComPortState* port = g_pComPort;
    if (!port) return 0;
    port->m_bConnected = false;
    {
        std::lock_guard<std::mutex> lock(port->m_threadLock);
        port->m_bClosing = true;
        if (port->m_wakeWrite >= 0) {
            const char wake = 0;
            [[maybe_unused]] const ssize_t n = write(port->m_wakeWrite, &wake, 1);
        }
        // Never wait for the user-interface thread here: it may be us.
        if (port->m_pDelivery) {
            Delivery& d = *port->m_pDelivery;
            std::lock_guard<std::mutex> dl(d.lock);
            if (d.state == Delivery::State::Queued) d.state = Delivery::State::Dropped;
            d.released = true;
            d.changed.notify_all();
        }
    }
    if (port->m_hWatchThread.joinable()) port->m_hWatchThread.join();
    CloseDescriptor(port);
    return 1;
}

int Com::ReleasePort() {
    if (!g_pComPort) return 0;
    ClosePort();  // also when a hang-up has already cleared the flag
    std::lock_guard<std::mutex> lock(g_portLock);
    delete g_pComPort;
    g_pComPort = nullptr;
    return 1;
}

int Com::ReadPort(char* buffer) {
    ComPortState* port = g_pComPort;
    if (!port || port->m_hPort < 0) return 0;
    return ReadFrom(port, buffer, nullptr);
}

int Com::WritePort(const char* buffer, std::size_t length) {
    std::lock_guard<std::mutex> lock(g_portLock);
    ComPortState* port = g_pComPort;
    if (!port || port->m_hPort < 0) return 0;
    const int fd = port->m_hPort;
    // Input not read yet is discarded: only a reply that follows this write counts.
    tcflush(fd, TCIOFLUSH);

    const auto deadline = Clock::now() + std::chrono::milliseconds(kWriteTimeoutMs);
    std::size_t written = 0;
    while (written < length) {
        const ssize_t n = write(fd, buffer + written, length - written);
        if (n > 0) {
            written += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return 0;
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) return 0;  // part of the text is not a sent command
        pollfd out{fd, POLLOUT, 0};
        const int r = poll(&out, 1, static_cast<int>(left.count()));
        if (r < 0 && errno != EINTR) return 0;
        if (r > 0 && (out.revents & (POLLERR | POLLHUP | POLLNVAL))) return 0;
    }
    return 1;
}

bool IsPortConnected() {
    std::lock_guard<std::mutex> lock(g_portLock);
    return g_pComPort && g_pComPort->m_bConnected;
}
