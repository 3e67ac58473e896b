#include "link/ReplyEngine.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <algorithm>
#include <cerrno>
#include <optional>

#include "link/CommandCodes.h"
#include "link/FileIo.h"
#include "link/ReplyParse.h"
#include "link/Text.h"

namespace {

bool Contains(const std::string& text, const char* what) {
    return text.find(what) != std::string::npos;
}

// Masks every character from position from up to (not including) the first
// character of stops, except the characters of keep.
void MaskRun(std::string& s, std::size_t from, const char* stops, const char* keep) {
    for (std::size_t i = from; i < s.size(); ++i) {
        if (std::string_view(stops).find(s[i]) != std::string_view::npos) return;
        if (std::string_view(keep).find(s[i]) == std::string_view::npos) s[i] = '*';
    }
}

// Where the command text of "AT+BJSD=<length>,<phone>,<text>" starts in text
// (the wrap at from): after the second comma, as the phone number holds none.
// Nullopt without it.
std::optional<std::size_t> WrappedTextStart(std::string_view text, std::size_t from = 0) {
    const std::size_t first = text.find(',', from);
    if (first == std::string_view::npos) return std::nullopt;
    const std::size_t second = text.find(',', first + 1);
    if (second == std::string_view::npos) return std::nullopt;
    return second + 1;
}

// Masks the password of a device command (all of a text without "#") and the
// new passwords of "#PS:".
std::string MaskDeviceCommand(std::string text) {
    MaskRun(text, 0, "#", "\r\n");
    for (std::size_t ps = text.find("#PS:"); ps != std::string::npos;
         ps = text.find("#PS:", ps + 4))
        MaskRun(text, ps + 4, "#\r\n", ",");  // a cut echo's line end is no password
    return text;
}

}  // namespace

std::string AssembleModemReply(ModemReplyBuffer& buffer, const std::string& text) {
    if (!Contains(text, "STA") && !Contains(text, "STC") && !Contains(text, "STD") &&
        !Contains(text, "STB"))
        return text;

    int keyPos = -1;
    const std::string length = GetFieldValue(text, "L:", 0, &keyPos);
    if (!length.empty() && keyPos >= 12 && keyPos <= 19) {
        const long total = AtoL(length);
        // A total no reply can reach would hold every later part.
        if (total >= 0 && total <= static_cast<long>(kLongestReply)) {
            buffer.total = static_cast<int>(total);
            if (buffer.total > static_cast<int>(text.size())) {
                buffer.text = text.substr(0, kLongestReply);  // the first part of a longer reply
                return {};
            }
        }
    }

    std::string part = text;
    // A continuation part starts with a six-character "STA:" header: drop it.
    if (GetFieldValue(text, "STA:", 0, nullptr).size() == 6) {
        const std::size_t semi = text.find(';', 3);
        if (semi != std::string::npos) part = text.substr(semi + 1);
    }
    if (buffer.text.size() + part.size() > kLongestReply) {
        // No reply is this long: what was gathered is no reply.
        buffer.Reset();
        return {};
    }
    buffer.text += part;
    if (buffer.total > 0 && static_cast<int>(buffer.text.size()) > buffer.total) return buffer.text;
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

std::string MaskCommandForLog(const std::string& written, Framing framing) {
    switch (framing) {
        case Framing::Modem:
            return written;  // the modem's own commands carry no password
        case Framing::Wrapped:
            if (const auto text = WrappedTextStart(written))
                return written.substr(0, *text) + MaskDeviceCommand(written.substr(*text));
            break;
        case Framing::Device:
            break;
    }
    return MaskDeviceCommand(written);
}

std::string CommandLogLine(std::time_t when, const std::string& written, Framing framing) {
    const std::string line = FormatLocalTime("%Y-%m-%d %H:%M:%S", when) + "  " +
                             MaskCommandForLog(written, framing) + "\r\n";
    std::string out;
    out.reserve(line.size() + 4);
    for (char c : line) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

std::string CommandLogPath() {
    return FromQ(QDir(QDir::tempPath()).filePath(QStringLiteral("SetupLog.txt")));
}

void AppendCommandLog(const std::string& path, const std::string& line) {
    // Non-blocking, so a FIFO without a reader cannot hold the window.
    const int fd = ::open(
        path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0600);
    if (fd < 0) return;
    // Only our own regular file: in a shared folder another user's file would
    // collect the command texts.
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
        ::close(fd);
        return;
    }
    int err = 0;
    WriteAll(fd, line, err);  // a line that cannot be written is skipped
    ::close(fd);
}

std::string DataLogText(const std::string& received) {
    // The words are replaced; the line ends around them show as they came.
    if (IsInitializeSucceeded(received)) {
        const std::string_view said = WithoutFramingLineEnds(received);
        const std::size_t at = static_cast<std::size_t>(said.data() - received.data());
        return received.substr(0, at) + "Initialization Completed!" +
               received.substr(at + said.size());
    }
    std::string text = received;
    // The modem's echo repeats the command with its password. A burst may end
    // inside the password: then everything after the phone number goes.
    const std::size_t echo = text.find("AT+BJSD=");
    if (echo != std::string::npos) {
        std::string tail = text.substr(echo);
        if (const auto start = WrappedTextStart(tail)) {
            if (tail.find('#', *start) == std::string::npos)
                MaskRun(tail, *start, "", "\r\n");
            else
                tail = MaskCommandForLog(tail, Framing::Wrapped);
        }
        text = text.substr(0, echo) + tail;
    }
    // Read-back passwords: "PS:" query "," setup.
    for (std::size_t ps = text.find("PS:"); ps != std::string::npos;
         ps = text.find("PS:", ps + 3)) {
        const bool isKey =
            ps == 0 || std::string_view(";#,:").find(text[ps - 1]) != std::string_view::npos;
        if (isKey) MaskRun(text, ps + 3, ";#\r\n", ",");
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
// start is, but for two answers that look further: whether the text is
// "initialize succesed!" alone, and whether an echo's password runs on to a
// "#". The whole text gives them and a character after the start keeps
// them; the cut comes before it.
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
    const std::size_t echo = start.find("AT+BJSD=");
    const auto text = echo == std::string::npos ? std::nullopt : WrappedTextStart(start, echo);
    if (text && start.find('#', *text) == std::string::npos &&
        received.find('#', masked) != std::string::npos)
        start += '#';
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
