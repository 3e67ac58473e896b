/*
 * Gathers the parts of a long modem reply into one text, and decides from the pending command code
 * whether a reply is joined and where it is routed, and which texts one receive filter drops.
 * AssembleModemReply keeps its state only in the caller's ModemReplyBuffer, so the same buffer has
 * to be passed for every part of one reply. The routing and filter functions read only their
 * arguments.
 */
#include "link/ReplyEngine.h"

#include "link/CommandCodes.h"
#include "link/ReplyParse.h"
#include "link/Text.h"

namespace {

bool Contains(const std::string& text, const char* what) {
    return text.find(what) != std::string::npos;
}

}  // namespace

// Texts holding none of the four status markers pass straight through and leave the buffer alone.
// A first part announces its total in an "L:" field whose key sits at offset 12 to 19. For example
// "L:300;" in a 160-byte part stores that part and returns empty, and the later part that brings
// the held text past 300 bytes returns the whole. The test is strictly greater, and while total
// stays 0 only the pass-through ever returns text.
ReceivedText AssembleModemReply(ModemReplyBuffer& buffer, const std::string& text,
                                const std::optional<std::string>& shown) {
    if (!Contains(text, "STA") && !Contains(text, "STC") && !Contains(text, "STD") &&
        !Contains(text, "STB"))
        return {text, shown};

    int keyPos = -1;
    const std::string length = GetFieldValue(text, "L:", 0, &keyPos);
    if (!length.empty() && keyPos >= 12 && keyPos <= 19) {
        const long total = AtoL(length);
        // A total no reply can reach would hold every later part.
        if (total >= 0 && total <= static_cast<long>(kLongestReply)) {
            buffer.total = static_cast<int>(total);
            if (buffer.total > static_cast<int>(text.size())) {
                // The first part of a longer reply.
                buffer.text = text.substr(0, kLongestReply);
                buffer.shown.reset();
                if (shown) buffer.shown = shown->substr(0, kLongestReply);
                return {};
            }
        }
    }

    // The dropped header runs through the first ";" at or after offset 3; without such a ";" the
    // whole part is appended.
    std::size_t from = 0;
    // A continuation part starts with a six-character "STA:" header: drop it.
    if (GetFieldValue(text, "STA:", 0, nullptr).size() == 6) {
        const std::size_t semi = text.find(';', 3);
        if (semi != std::string::npos) from = semi + 1;
    }
    if (buffer.text.size() + text.size() - from > kLongestReply) {
        // No reply is this long: what was gathered is no reply.
        buffer.Reset();
        return {};
    }
    // When the first part with a shown form arrives, the person's copy starts as the parts held so
    // far. After that, parts without a shown form are appended as they came, so both copies stay
    // the same length.
    if (shown && !buffer.shown) buffer.shown = buffer.text;
    if (buffer.shown) buffer.shown->append(shown ? *shown : text, from);
    buffer.text.append(text, from);
    if (buffer.total > 0 && static_cast<int>(buffer.text.size()) > buffer.total)
        return {buffer.text, buffer.shown};
    return {};
}

namespace {
constexpr bool In(int code, int first, int last) { return code >= first && code <= last; }
}  // namespace

bool JoinsModemParts(int code) {
    return !In(code, CODE_ALARM_TEXT_READ, CODE_ALARM_TEXT_READ + CODE_ALARM_ROUTED_CHANNELS - 1);
}

ReplyRoute RouteForCode(int code) {
    if (In(code, CODE_MAIN_FIRST, CODE_MAIN_LAST)) return ReplyRoute::Main;
    if (In(code, CODE_SETUP_FIRST, CODE_SETUP_LAST)) return ReplyRoute::Set;
    // The calibration codes are tested before the generic ranges, so a calibration code that also
    // lies in one of those ranges is routed Analog.
    if (code == CODE_CALIBRATION_1 || code == CODE_CALIBRATION_2 || code == CODE_S_CALIBRATION_1 ||
        code == CODE_S_CALIBRATION_2)
        return ReplyRoute::Analog;
    if (In(code, CODE_ANALOG_FIRST, CODE_ANALOG_LAST) ||
        In(code, CODE_S_ANALOG_FIRST, CODE_S_ANALOG_LAST) ||
        In(code, CODE_SENSOR_FIRST, CODE_SENSOR_LAST) ||
        In(code, CODE_DIGITAL_FIRST, CODE_DIGITAL_LAST) ||
        In(code, CODE_RELAY_FIRST, CODE_RELAY_LAST) || code == CODE_BATCH ||
        code == CODE_POWER_METER ||
        In(code, CODE_ALARM_TEXT_SET, CODE_ALARM_TEXT_SET + CODE_ALARM_ROUTED_CHANNELS - 1))
        return ReplyRoute::Generic;
    if (code == CODE_RECORD_QUERY) return ReplyRoute::Record;
    if (In(code, CODE_ALARM_TEXT_READ, CODE_ALARM_TEXT_READ + CODE_ALARM_ROUTED_CHANNELS - 1))
        return ReplyRoute::AlarmText;
    return ReplyRoute::None;
}

// Line ends around the text are trimmed first, so "\r\n#STA:..." still counts as a status reply.
// Any other text is dropped unless the pending code is CODE_VERSION.
bool DroppedByModel5Filter(const std::string& text, int code) {
    const std::string_view said = WithoutFramingLineEnds(text);
    const std::string_view head = said.substr(0, 4);
    for (const char* marker : {"#STA", "#STD", "#STB", "#STC", "#STS"})
        if (head == marker) return false;
    if (IsInitializeSucceeded(said) || WholeTextAnswerOf(said) == WholeTextAnswer::PasswordError)
        return false;
    return code != CODE_VERSION;
}

bool HoldsModemSendText(const std::string& text) {
    return Contains(text, "AT+BJSD") || Contains(text, "message send");
}
