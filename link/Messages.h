#pragma once
// The program's private window messages and their delivery.
//
// A message that is "sent" runs the receiver's handler before SendMessage
// returns (from another thread: a blocking queued call into the user-interface
// thread). A "posted" one is queued and handled later on the user-interface
// thread, always before the receiver's next timer tick (see
// MessageTarget::DispatchPostedMessages). A message to a window that was never
// created is dropped.

#include <QObject>
#include <QPointer>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>

using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;

constexpr unsigned WM_USER = 0x0400;
constexpr unsigned WM_COM_RECEIVED = WM_USER + 1;
constexpr unsigned WM_COM_SENT = WM_USER + 2;
// Posted by the receive thread when the line hung up (adapter unplugged).
constexpr unsigned WM_COM_CLOSED = WM_USER + 3;
// Posted by the receive thread when it dropped a burst longer than any reply;
// wParam: the bound in bytes.
constexpr unsigned WM_COM_DROPPED = WM_USER + 4;
constexpr unsigned WM_READ1_REPLY = WM_USER + 5;
constexpr unsigned WM_READ2_REPLY = WM_USER + 6;
constexpr unsigned WM_READ3_REPLY = WM_USER + 7;
// "#STC:" status block; nothing in the program sends it.
constexpr unsigned WM_STATION_REPLY = WM_USER + 8;
constexpr unsigned WM_VERSION_REPLY = WM_USER + 9;
constexpr unsigned WM_STATUS_REPLY = WM_USER + 10;
constexpr unsigned WM_DEVICE_STATUS = WM_USER + 11;
// A status reply that answers a record query: the live data, for the record
// list alone.
constexpr unsigned WM_LIVE_DATA_REPLY = WM_USER + 12;
constexpr unsigned WM_RECORD_REPLY = WM_USER + 14;
constexpr unsigned WM_CLEAR_PAGE = WM_USER + 15;
constexpr unsigned WM_RELOAD_PHONE_BOOK = WM_USER + 16;
constexpr unsigned WM_ENABLE_BAND_SELECTION = WM_USER + 17;
constexpr unsigned WM_BATCH_CONTROL = WM_USER + 18;
// Sent by the main window as the port closes (Disconnect, a hang-up): a
// calibration waiting between two of its steps ends there.
constexpr unsigned WM_LINK_CLOSED = WM_USER + 19;
constexpr unsigned WM_ANALOG_REPLY = WM_USER + 25;
constexpr unsigned WM_ALARM_TEXT_REPLY = WM_USER + 50;
constexpr unsigned WM_LISTCTRL_BEGINEDIT = WM_USER + 1002;

// lParam of the reply messages: a pointer to the sender's text, valid only for
// the duration of the call.
inline LPARAM TextParam(const std::string& text) { return reinterpret_cast<LPARAM>(&text); }
inline const std::string& ParamText(LPARAM lParam) {
    static const std::string empty;
    return lParam ? *reinterpret_cast<const std::string*>(lParam) : empty;
}

// A window that takes the program's private messages.
class MessageTarget {
public:
    virtual ~MessageTarget() = default;

    // Runs on the user-interface thread.
    virtual LRESULT WindowProc(unsigned msg, WPARAM wParam, LPARAM lParam) = 0;
    // False for a page whose window was never created: it receives nothing.
    virtual bool IsWindowCreated() const { return true; }
    // The object that lives on the user-interface thread as long as the target.
    virtual QObject* MessageContext() = 0;

    // Handles every posted message still queued, in order. A receiver with a
    // timer calls it first on each tick, so a notice posted before the tick is
    // always handled before it.
    void DispatchPostedMessages();

private:
    friend void PostMessage(MessageTarget*, unsigned, WPARAM, LPARAM);
    struct Posted {
        unsigned msg;
        WPARAM wParam;
        LPARAM lParam;
    };
    std::mutex m_postedLock;
    std::deque<Posted> m_posted;
};

// Synchronous delivery; returns the handler's result, 0 when not delivered.
LRESULT SendMessage(MessageTarget* target, unsigned msg, WPARAM wParam = 0, LPARAM lParam = 0);
// Queued delivery; safe from any thread.
void PostMessage(MessageTarget* target, unsigned msg, WPARAM wParam = 0, LPARAM lParam = 0);

// Typed sends, so a receiver never has to tell a flag from a text pointer.

// A reply text to a page: (0, text) for the duration of the call.
LRESULT SendText(MessageTarget* target, unsigned msg, const std::string& text);

// WM_BATCH_CONTROL: wParam is the action; lParam a flag (0 or 1) for Link
// and Rebuild, a text for Result and LinkClosed.
enum class BatchControl : WPARAM {
    Link = 0,     // flag: the direct link (1) or the modem (0)
    Rebuild = 1,  // flag: also list the band record from now on
    Result = 2,   // text: the result of the batch command being sent
    // text: the port is closing (Disconnect, hang-up): the running batch
    // ends, the command out takes this result, the rest is not sent.
    LinkClosed = 3,
};
void SendBatchLink(MessageTarget* batch, bool direct);
void SendBatchRebuild(MessageTarget* batch, bool listBandRecord);
void SendBatchResult(MessageTarget* batch, const std::string& result);
void SendBatchLinkClosed(MessageTarget* batch, const std::string& result);

// The receiving side of WM_BATCH_CONTROL.
struct BatchControlMessage {
    BatchControl action;
    bool flag = false;        // Link, Rebuild
    const std::string* text;  // Result, LinkClosed; never null
};
BatchControlMessage ReadBatchControl(WPARAM wParam, LPARAM lParam);
