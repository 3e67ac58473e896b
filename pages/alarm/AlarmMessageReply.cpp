#include "pages/alarm/AlarmMessageReply.h"

#include "link/CommandCodes.h"
#include "link/ReplyParse.h"

namespace {

constexpr int kPowerSourceChannel = 15;

// Builds a new text: replacing in place would move the rest of a long reply
// once for every word.
std::string ReplaceAll(const std::string& text, const std::string& from, const std::string& to) {
    std::string out;
    out.reserve(text.size());
    std::size_t start = 0;
    for (std::size_t pos = text.find(from); pos != std::string::npos;
         pos = text.find(from, start)) {
        out.append(text, start, pos - start);
        out += to;
        start = pos + from.size();
    }
    out.append(text, start, std::string::npos);
    return out;
}

}  // namespace

const AlarmRow* RowForPendingCode(const AlarmTemplate& t, int pendingCode) {
    return FindRow(t, pendingCode - CODE_ALARM_TEXT_READ);
}

std::optional<AlarmTextReply> ReadAlarmTextReply(const std::string& reply, int channel) {
    if (WholeTextAnswerOf(reply) != WholeTextAnswer::None) return std::nullopt;
    AlarmTextReply r;
    r.content = std::string(WithoutFramingLineEnds(reply));
    if (!r.content.empty() && (r.content[0] == '1' || r.content[0] == '0')) {
        r.checked = r.content[0] == '1';
        // The flag and the character after it; a lone flag leaves nothing.
        r.content = r.content.size() > 2 ? r.content.substr(2) : std::string();
    }
    r.content = ReplaceAll(r.content, "ALRM!", "ALARM!");
    if (channel == kPowerSourceChannel) r.content = ReplaceAll(r.content, "ALM!", "ALARM!");
    return r;
}
