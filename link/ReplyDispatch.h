#pragma once
// What a received text does: the receive filters, the modem join and the
// reply rules of every command code, as a value the main window applies. The
// dispatch decides; it shows, writes and sends nothing.

#include <optional>
#include <string>
#include <vector>

#include "link/PageRole.h"

class Transaction;

// What the dispatch reads besides the text.
struct ReplyContext {
    int code = -1;                  // pending command code
    int linkMode = 0;               // the window's link: 1 joins modem parts
    int model = 7;                  // the window's model index
    bool deviceIdentified = false;  // a status reply has been handled this run
    std::string lastCommand;        // as written (new passwords, new station ID)
    std::string deviceId;           // the selected device
    // The reply to "#RESET#" (or to the Device Setup page's reset), kept until
    // the device initialisation ends, to be shown: masked as the log is.
    std::string resetReply;
};

// A reply forwarded to the pages that take the message (app/PageTable.h).
struct PageForward {
    unsigned message = 0;
    std::string text;
    bool operator==(const PageForward&) const = default;
};

// The phone-book entry of a device takes new passwords.
struct PasswordWriteBack {
    std::string deviceId;
    std::string query;
    std::string setup;
    bool operator==(const PasswordWriteBack&) const = default;
};

// The selected device's entry moves to a new station ID.
struct StationIdWriteBack {
    std::string oldId;
    std::string newId;
    bool operator==(const StationIdWriteBack&) const = default;
};

enum class BusyClear {
    No,              // the transaction waits for a further reply
    BeforeForwards,  // a page may send the next step from its handler
    AfterForwards,
};

enum class FollowUp {
    None,
    UploadReset,  // the last step of a device initialisation, in this transaction
};

struct ReplyOutcome {
    // The front of the text that was the modem's echo of our command, as the
    // data log shows it: an entry of its own, before logText's. Empty: none.
    std::string echoShown;
    // Handled or not, the data log gets logText (unless nothing is logged):
    // the text as it came, with the written passwords masked where the
    // modem's echo may have left them (link/ModemEcho.h). The handlers, the
    // pages and the write-backs take the text as it came; only what the Info
    // box just shows (the version reply, the kept reset reply) is masked as
    // the log is.
    bool logged = false;
    std::string logText;

    std::optional<int> finalResult;  // a whole-text answer: busy cleared at once
    std::optional<int> result;       // unless a final result was set
    BusyClear busy = BusyClear::No;

    // The first status reply: it fills the device profile.
    std::optional<std::string> identify;
    std::optional<PageRole> showPage;
    std::vector<PageForward> forwards;

    std::optional<PasswordWriteBack> passwords;
    std::optional<StationIdWriteBack> stationId;
    bool factoryPasswords = false;  // the settings' factory passwords into deviceId's entry
    std::optional<std::string> keepResetReply;
    bool clearCommandRecords = false;
    bool rebuildBatchList = false;
    FollowUp followUp = FollowUp::None;
};

class ReplyDispatch {
public:
    explicit ReplyDispatch(Transaction& transaction) : m_tx(transaction) {}

    // One received text. Only the transaction's modem join and the echo it
    // awaits change here.
    ReplyOutcome Receive(const std::string& text, const ReplyContext& context);

private:
    Transaction& m_tx;
};
