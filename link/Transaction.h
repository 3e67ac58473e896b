#pragma once
// One command from its write to its result. A sender writes and posts
// WM_COM_SENT; the main window then calls Begin and ticks the transaction
// every 100 ms until the reply cleared the busy flag, Stop was pressed or the
// time-out passed. End shows nothing itself: it says what the window shows.
//
// The transaction works on the shared command state (busy flag, result, code)
// that every page and the batch sender read, and it owns what must not
// outlive it: the stop request, the final result of a whole-text answer, the
// parts of a long modem reply and the modem's echo of the command.

#include <ctime>
#include <string>

#include "link/ModemEcho.h"
#include "link/ReplyEngine.h"

// What the window shows when a command ends.
struct TransactionEnd {
    int result = 0;
    std::string resultText;  // "Command Success" ... ; empty for an unknown result
    bool success = false;
    // A batch command: the result text goes to the batch page.
    bool toBatch = false;
};

// One tick: whether it ended the command, and the progress shown either way.
struct TickStep {
    bool ended = false;
    TransactionEnd end;
    int progress = 0;     // percent of the bar
    int secondsLeft = 0;  // "Stop %d"
};

class Transaction {
public:
    Transaction(int serialTimeoutSeconds = 40, int modemTimeoutSeconds = 90);
    void SetTimeouts(int serialTimeoutSeconds, int modemTimeoutSeconds) {
        m_nSerialTimeout = serialTimeoutSeconds;
        m_nModemTimeout = modemTimeoutSeconds;
    }

    // The command stored as the last command starts: one command log line,
    // result "Command Time Out" until a reply sets another, busy set, its
    // echo awaited.
    void Begin(std::time_t now);
    TickStep Tick();
    // Stop: the next tick ends the command with the result it has.
    void RequestStop() { m_bStopRequested = true; }
    // Ends the command now: busy cleared, the code reset (except the codes
    // that stay pending for late replies), held modem parts dropped.
    TransactionEnd End();

    // Between Begin and End.
    bool IsOpen() const { return m_bOpen; }
    // Counts the Begins: a handler that showed a box goes on only while the
    // transaction it started in is still open.
    unsigned Serial() const { return m_nSerial; }
    bool IsStillOpen(unsigned serial) const { return m_bOpen && m_nSerial == serial; }
    int Ticks() const { return m_nTicks; }
    int TimeoutSeconds(int linkMode) const {
        return linkMode == 1 ? m_nModemTimeout : m_nSerialTimeout;
    }

    // Results set by replies. A whole-text answer is final: later handlers
    // leave it.
    void SetReplyResult(int result);
    void SetFinalResult(int result);
    bool ResultFinal() const { return m_bResultFinal; }

    // The parts of a long modem reply gathered in this transaction.
    ModemReplyBuffer& Join() { return m_join; }
    // The modem's echo of what this transaction wrote. It outlives End: the
    // rest of an echo that came after Stop is still no reply (for the codes
    // that stay pending).
    ModemEcho& Echo() { return m_echo; }
    // Writes the last step of a device initialisation inside this
    // transaction; the echo awaited is then the step's.
    void SendUploadReset();
    // A new connection: nothing of an earlier one is joined to its replies.
    void ResetJoin() {
        m_join.Reset();
        m_echo.Reset();
    }

    // Codes whose late replies still reach their pages after the end.
    static bool StaysPending(int code);

    // Whether a send notice starts the command written last. The notice is
    // queued: one that comes after the port closed (Disconnect while the
    // batch sender wrote), after Connect dropped what was pending, or while
    // its command already runs starts nothing.
    static bool SendNoticeStarts(bool portConnected);

private:
    int m_nSerialTimeout;
    int m_nModemTimeout;
    int m_nTicks = 0;
    bool m_bStopRequested = false;
    bool m_bResultFinal = false;
    bool m_bOpen = false;
    unsigned m_nSerial = 0;
    ModemReplyBuffer m_join;
    ModemEcho m_echo;
};
