#include "link/ReplyEngine.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <cerrno>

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
        case Framing::Wrapped: {
            // We wrote "AT+BJSD=<length>,<phone>,<text>": the text starts after
            // the second comma, as the phone number holds none.
            const std::size_t first = written.find(',');
            const std::size_t second =
                first == std::string::npos ? std::string::npos : written.find(',', first + 1);
            if (second == std::string::npos) break;
            return written.substr(0, second + 1) + MaskDeviceCommand(written.substr(second + 1));
        }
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
        const std::size_t first = tail.find(',');
        const std::size_t second =
            first == std::string::npos ? std::string::npos : tail.find(',', first + 1);
        if (second != std::string::npos) {
            if (tail.find('#', second + 1) == std::string::npos)
                MaskRun(tail, second + 1, "", "\r\n");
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

std::string DataLogEntry(std::time_t when, const std::string& received) {
    return FormatLocalTime(
               "->[%m/%d/%y "
               "%X]--------------------------------------------------------------------------------"
               "------",
               when) +
           "\r\n" + DataLogText(received) + "\r\n\r\n ";
}
