#pragma once
// The serial port: one global port block shared by every Com object, opened by
// Connect, written by every sender, read by the receive thread.
//
// "COMn" is the device that the settings file maps it to (AppSettings::
// PortDevice). The port is opened exclusively, raw, 8N1, without flow control.
// The receive thread hands each burst of received text to the owner as
// WM_COM_RECEIVED, on the owner's thread and one text at a time; a hang-up
// of the line is posted to the owner as WM_COM_CLOSED, a burst longer than
// any reply as WM_COM_DROPPED.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "link/Messages.h"

struct ComPortState;  // defined in Com.cpp

// The open port block, null when no port is set up. Connect allocates it
// (AllocatePort) and ReleasePort frees it. Changed on the user-interface thread
// only.
extern ComPortState* g_pComPort;
// The window that receives WM_COM_RECEIVED and WM_COM_SENT; set by InitPort.
// It must release the port before it is destroyed. Atomic: the batch sender
// thread reads it while the window may be clearing it.
extern std::atomic<MessageTarget*> g_hComOwner;

// What the desktop shows while a port opens (a wait cursor); the GUI sets it,
// without it nothing is shown.
void SetWaitCursor(std::function<void()> show, std::function<void()> restore);

// The longest burst the receive thread hands on: the longest reply a page
// takes in whole. The Data Record list holds at most 2,000,000 cells
// (kMaxRecordListCells), and a record reply spends no more than 16 bytes on a
// cell: a logger's value of up to 15 characters and its "|" (the fields of a
// record come to less per row than its base cells). A longer burst is no
// reply: it is dropped whole, up to the pause that ends it, and the owner gets
// WM_COM_DROPPED.
inline constexpr std::size_t kLongestBurst = 2'000'000 * 16;
// The bound in force, kLongestBurst unless a test set a shorter one (0 sets
// kLongestBurst again). Taken at the start of each burst.
void SetLongestBurst(std::size_t bytes);
std::size_t LongestBurst();
// What the data log says of a burst longer than bound that was dropped.
std::string DroppedBurstNote(std::size_t bound);

// A pause this long without input ends a burst.
inline constexpr int kBurstPauseMs = 200;

// For tests: the far end of a line, which knows where each burst it sends
// ends. On its line a burst ends where the far end says, not where its writer
// happened to be slow: at the first read that finds the line empty after the
// far end said all of its burst was written. The pause between reads is then
// kFarEndPauseMs.
class FarEnd {
public:
    virtual ~FarEnd() = default;
    // The receive thread starts reading a burst (true) or has ended it.
    virtual void Reading(bool reading) = 0;
    // Every byte of the burst being sent is on the line.
    virtual bool BurstWritten() = 0;
};
inline constexpr int kFarEndPauseMs = 1;
// Sets the far end of the line at device; null takes it off, and returns once
// no call into the old one is running.
void SetFarEnd(const std::string& device, FarEnd* end);

class Com {
public:
    virtual ~Com() = default;

    // Allocates a fresh, zero-filled port block into g_pComPort (releasing any
    // block still there).
    static void AllocatePort();
    int InitPort(MessageTarget* owner, unsigned baud, int portNumber);
    int OpenPort(void* threadParam);
    int ApplyCommState();
    // Returns promptly even while a received text waits for the owner; a text
    // not yet handled is dropped.
    int ClosePort();
    int ReleasePort();
    // Up to 1024 bytes of queued input; 0 when none or on error.
    int ReadPort(char* buffer);
    // 1 when every byte was written within the write time-out, else 0. Safe
    // from any thread: it never overlaps ClosePort or ReleasePort.
    int WritePort(const char* buffer, std::size_t length);
    int WritePort(const std::string& text) { return WritePort(text.data(), text.size()); }
};

// g_pComPort set and its connected flag set: what every ready check tests. The
// flag drops by itself when the line hangs up (adapter unplugged).
bool IsPortConnected();
