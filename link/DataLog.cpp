#include "link/DataLog.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "link/CommandLog.h"
#include "link/ReplyParse.h"
#include "link/Text.h"

std::string DataLogText(const std::string& received) {
    // The words are replaced; the line ends around them show as they came.
    if (IsInitializeSucceeded(received)) {
        const std::string_view said = WithoutFramingLineEnds(received);
        const std::size_t at = static_cast<std::size_t>(said.data() - received.data());
        return received.substr(0, at) + "Initialization Completed!" +
               received.substr(at + said.size());
    }
    std::string text = received;
    // Each echo of the modem's repeats a command with its passwords, whichever
    // command it is: its command text masked as the command log masks it (all
    // of one that a burst cut before its "#"). The text starts after the
    // second comma before its "#", as the phone number holds none. Where noise
    // lost a comma before the "#", it starts after the one left (or the wrap);
    // an echo cut before its second comma has not reached its text.
    constexpr std::string_view wrap = "AT+BJSD=";
    for (std::size_t at = text.find(wrap); at != std::string::npos;) {
        const std::size_t next = text.find(wrap, at + wrap.size());
        const std::size_t end = next == std::string::npos ? text.size() : next;
        const std::size_t hash = std::min(text.find('#', at), end);
        std::size_t start = at + wrap.size();
        int commas = 0;
        for (std::size_t i = start; i < hash && commas < 2; ++i)
            if (text[i] == ',') start = i + 1, ++commas;
        if (commas == 2 || hash < end)
            text.replace(start, end - start,
                         MaskCommandForLog(text.substr(start, end - start), Framing::Device));
        at = next;
    }
    // Read-back passwords: "PS:" query "," setup.
    for (std::size_t ps = text.find("PS:"); ps != std::string::npos;
         ps = text.find("PS:", ps + 3)) {
        const bool isKey =
            ps == 0 || std::string_view(";#,:").find(text[ps - 1]) != std::string_view::npos;
        if (isKey) MaskPasswordRun(text, ps + 3, ";#");
    }
    return text;
}

namespace {

// Room in the window's bound for what DataLogEntry puts around the text: the
// header line, the note's line end and the blank lines after it.
constexpr std::size_t kEntryRoomBytes = 256;
constexpr std::size_t kEntryRoomLines = 4;

// The longest start of the text with at most `bytes` bytes and `lines` line
// ends (a CR LF is one and never split), then, on a line of its own, how many
// bytes of the whole text (`whole` long) are left out. Only the start is
// read: a long text costs no more.
std::string CutForDataLog(const std::string& text, std::size_t bytes, std::size_t lines,
                          std::size_t whole) {
    const std::size_t scan = std::min(text.size(), bytes);
    std::size_t cut = scan < text.size() ? scan : std::string::npos;
    std::size_t ends = 0;
    for (std::size_t i = 0; i < scan; ++i) {
        if (!IsLineEnd(text[i])) continue;
        if (ends == lines) {
            cut = i;
            break;
        }
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            if (i + 1 == scan) {
                cut = i;
                break;
            }
            ++i;
        }
        ++ends;
    }
    if (cut == std::string::npos) return text;
    return text.substr(0, cut) + "\r\n[" + std::to_string(whole - cut) + " more bytes not shown]";
}

// The received text as an entry shows it. Of a long text only as much as an
// entry shows is masked, and a little more (a key that starts in the part
// shown), so it costs no more than that. Each mask starts at its key and
// runs on over what follows, so the start is masked as the whole text's
// start is, but for one answer that looks further: whether the text is
// "initialize succesed!" alone. The whole text gives it, and a character
// after the start keeps it; the cut comes before that character.
std::string DataLogBody(const std::string& received) {
    const std::size_t masked = kDataLogShownBytes + 64;
    if (received.size() <= masked) {
        const std::string text = DataLogText(received);
        return CutForDataLog(text, kDataLogShownBytes, kDataLogShownLines, text.size());
    }
    std::string start = received.substr(0, masked);
    std::size_t whole = received.size();
    if (IsInitializeSucceeded(received))
        whole += std::string_view("Initialization Completed!").size() -
                 std::string_view("initialize succesed!").size();
    else
        start += '.';  // so the start is not the notice alone either
    return CutForDataLog(DataLogText(start), kDataLogShownBytes, kDataLogShownLines, whole);
}

}  // namespace

std::string DataLogShown(const std::string& text) {
    const std::string cut = CutForDataLog(text, kDataLogShownBytes + kEntryRoomBytes,
                                          kDataLogShownLines + kEntryRoomLines, text.size());
    std::string shown;
    shown.reserve(cut.size());
    for (std::size_t i = 0; i < cut.size(); ++i) {
        if (cut[i] == '\r') {
            if (i + 1 < cut.size() && cut[i + 1] == '\n') continue;
            shown += '\n';
        } else {
            shown += cut[i];
        }
    }
    return shown;
}

std::string DataLogEntry(std::time_t when, const std::string& received) {
    return FormatLocalTime(
               "->[%m/%d/%y "
               "%X]--------------------------------------------------------------------------------"
               "------",
               when) +
           "\r\n" + DataLogBody(received) + "\r\n\r\n ";
}
