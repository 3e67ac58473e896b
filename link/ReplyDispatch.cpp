#include "link/ReplyDispatch.h"

#include "link/CommandState.h"
#include "link/Messages.h"
#include "link/ModemEcho.h"
#include "link/ReplyEngine.h"
#include "link/ReplyParse.h"
#include "link/Transaction.h"

namespace {

bool Contains(const std::string& text, const char* what) {
    return text.find(what) != std::string::npos;
}

// The six characters after a key in a command text, empty when absent.
std::string SixAfter(const std::string& text, const char* key, std::size_t offset) {
    const std::size_t k = text.find(key);
    if (k == std::string::npos || k + offset > text.size()) return {};
    return text.substr(k + offset, 6);
}

int SetReplyResult(const std::string& reply) {
    if (Contains(reply, "Set success!")) return RESULT_SUCCESS;
    if (Contains(reply, "SET fail!")) return RESULT_FAIL;
    return RESULT_DATA_ERROR;
}

void Forward(ReplyOutcome& o, unsigned message, const std::string& text) {
    o.forwards.push_back({message, text});
}

// A read-parameter block: its marker and a closing "#" before the line ends.
void ReadBlock(ReplyOutcome& o, const std::string& reply, const char* marker, unsigned message) {
    const std::string_view block = WithoutFramingLineEnds(reply);
    const bool valid = Contains(reply, marker) && !block.empty() && block.back() == '#';
    o.result = valid ? RESULT_SUCCESS : RESULT_DATA_ERROR;
    if (valid) Forward(o, message, reply);
    o.busy = BusyClear::AfterForwards;
}

void StatusReply(ReplyOutcome& o, int code, const std::string& reply, const ReplyContext& c) {
    o.busy = BusyClear::AfterForwards;
    if (!Contains(reply, "STA:")) {
        o.result = RESULT_DATA_ERROR;
        return;
    }
    o.result = RESULT_SUCCESS;
    if (!c.deviceIdentified) {
        o.identify = reply;
        Forward(o, WM_DEVICE_STATUS, reply);
    } else if (code == CODE_STATUS) {
        o.showPage = PageRole::DataRecord;
        Forward(o, WM_STATUS_REPLY, reply);
    }
}

// shown: the reply as a person reads it, for what only shows it.
void MainReply(ReplyOutcome& o, int code, const std::string& reply, const std::string& shown,
               const ReplyContext& c, bool resultFinal) {
    switch (code) {
        case CODE_VERSION:
            o.result = RESULT_SUCCESS;
            Forward(o, WM_VERSION_REPLY, shown);  // the Info box's alone
            o.busy = BusyClear::AfterForwards;
            break;
        case CODE_READ1:
            ReadBlock(o, reply, "#STC1:", WM_READ1_REPLY);
            break;
        case CODE_READ2:
            ReadBlock(o, reply, "#STC2:", WM_READ2_REPLY);
            break;
        case CODE_READ3:
            ReadBlock(o, reply, "#STC3:", WM_READ3_REPLY);
            break;
        case CODE_AUTO_STATUS:
        case CODE_STATUS:
            StatusReply(o, code, reply, c);
            break;
        case CODE_RESET:
            // A refused reset ends the initialisation here.
            if (resultFinal) {
                o.busy = BusyClear::AfterForwards;
                break;
            }
            o.keepResetReply = shown;
            o.followUp = FollowUp::UploadReset;  // the same transaction waits for it
            break;
        case CODE_UPLOAD_RESET:
            o.result = Contains(reply, "SET fail!") ? RESULT_FAIL : RESULT_SUCCESS;
            Forward(o, WM_VERSION_REPLY, c.resetReply);
            o.clearCommandRecords = true;
            o.rebuildBatchList = true;
            o.busy = BusyClear::AfterForwards;
            break;
        default:
            o.busy = BusyClear::AfterForwards;
            break;
    }
}

void SetupReply(ReplyOutcome& o, int code, const std::string& reply, const std::string& shown,
                const ReplyContext& c, bool resultFinal) {
    o.busy = BusyClear::AfterForwards;
    if (Contains(reply, "Set success!")) {
        o.result = RESULT_SUCCESS;
        if (code == CODE_PASSWORDS)
            o.passwords = PasswordWriteBack{c.deviceId, SixAfter(c.lastCommand, "#PS:", 4),
                                            SixAfter(c.lastCommand, "#PS:", 11)};
        else if (code == CODE_STATION_ID)
            o.stationId = StationIdWriteBack{c.deviceId, SixAfter(c.lastCommand, "#ST:", 4)};
    } else if (Contains(reply, "SET fail!")) {
        o.result = RESULT_FAIL;
    } else if (Contains(reply, "initialize succesed!")) {
        if (code == CODE_SETUP_RESET && !resultFinal) {
            // The initialisation goes on in this transaction, as after Init.
            o.busy = BusyClear::No;
            o.factoryPasswords = true;
            o.keepResetReply = shown;
            o.followUp = FollowUp::UploadReset;
            return;
        }
        o.result = RESULT_SUCCESS;
    } else {
        o.result = RESULT_DATA_ERROR;
    }
}

void RecordReply(ReplyOutcome& o, const std::string& reply) {
    o.busy = BusyClear::AfterForwards;
    if (Contains(reply, "#STD:")) {
        o.result = RESULT_SUCCESS;
        Forward(o, WM_RECORD_REPLY, reply);
    } else if (Contains(reply, "STA")) {
        o.result = RESULT_SUCCESS;
        Forward(o, WM_LIVE_DATA_REPLY, reply);
    } else {
        o.result = RESULT_DATA_ERROR;
    }
}

}  // namespace

ReplyOutcome ReplyDispatch::Receive(const std::string& burst, const ReplyContext& c) {
    ReplyOutcome o;
    if (burst.empty() || c.code == CODE_NONE) return o;
    // The modem's echo of what we wrote comes first; what follows it in the
    // burst is another text, whole, and goes on as it came. Where that text
    // may hold a written password, it is masked for what a person reads.
    std::string rest;
    std::optional<std::string> masked;
    bool whole = true;
    if (c.linkMode == 1) {
        ModemEcho& echo = m_tx.Echo();
        ModemEcho::Taken taken = echo.Take(burst);
        if (!SaysNothing(taken.shown)) o.echoShown = std::move(taken.shown);
        if (taken.length > 0) {
            rest = burst.substr(taken.length);
            whole = false;
        }
        if (echo.MasksText()) {
            masked = echo.MaskPasswords(whole ? burst : rest);
            if (*masked == (whole ? burst : rest)) masked.reset();
        }
    }
    const std::string& received = whole ? burst : rest;
    // Line ends alone say nothing: the command goes on waiting for its answer.
    if (SaysNothing(received)) return o;
    if (c.model == MODEL_TQ740_WM && c.linkMode == 0 && DroppedByModel5Filter(received, c.code))
        return o;

    switch (WholeTextAnswerOf(received)) {
        case WholeTextAnswer::SmsFormatError:
            o.finalResult = RESULT_DATA_ERROR;
            break;
        case WholeTextAnswer::PasswordError:
            o.finalResult = RESULT_PASSWORD_ERROR;
            break;
        case WholeTextAnswer::None:
            break;
    }
    const bool resultFinal = m_tx.ResultFinal() || o.finalResult;

    // An echo that is not of our command's bytes (or the modem's notice)
    // still skips the dispatch.
    if (HoldsModemSendText(received)) {
        o.logged = true;
        o.logText = masked ? *masked : received;
        return o;
    }
    const bool joins = c.linkMode == 1 && JoinsModemParts(c.code);
    ReceivedText joined;
    if (joins) {
        joined = AssembleModemReply(m_tx.Join(), received, masked);
        if (joined.text.empty()) return o;  // a part: held, not logged
    }
    // A reply can be as long as a burst: not copied unless joined.
    const std::string& reply = joins ? joined.text : received;
    const std::string& shown = joins ? joined.Shown() : masked ? *masked : received;
    m_tx.Join().Reset();
    o.logged = true;
    o.logText = shown;

    switch (RouteForCode(c.code)) {
        case ReplyRoute::Main:
            MainReply(o, c.code, reply, shown, c, resultFinal);
            break;
        case ReplyRoute::Set:
            SetupReply(o, c.code, reply, shown, c, resultFinal);
            break;
        case ReplyRoute::Analog:
            o.result = c.code == CODE_CALIBRATION_1 || c.code == CODE_S_CALIBRATION_1
                           ? SetReplyResult(reply)
                           : RESULT_SUCCESS;
            o.busy = BusyClear::BeforeForwards;
            Forward(o, WM_ANALOG_REPLY, reply);
            break;
        case ReplyRoute::Generic:
            o.result = SetReplyResult(reply);
            o.busy = BusyClear::AfterForwards;
            break;
        case ReplyRoute::Record:
            RecordReply(o, reply);
            break;
        case ReplyRoute::AlarmText:
            o.result = RESULT_SUCCESS;
            o.busy = BusyClear::BeforeForwards;
            Forward(o, WM_ALARM_TEXT_REPLY, reply);
            break;
        case ReplyRoute::None:
            break;
    }
    return o;
}
