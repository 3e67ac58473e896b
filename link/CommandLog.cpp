#include "link/CommandLog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <algorithm>

#include "link/FileIo.h"
#include "link/ReplyParse.h"
#include "link/Text.h"

std::optional<std::size_t> WrappedTextStart(std::string_view text, std::size_t from) {
    const std::size_t first = text.find(',', from);
    if (first == std::string_view::npos) return std::nullopt;
    const std::size_t second = text.find(',', first + 1);
    if (second == std::string_view::npos) return std::nullopt;
    return second + 1;
}

void MaskPasswordRun(std::string& text, std::size_t from, std::string_view stops) {
    std::size_t end = from;
    while (end < text.size() && !IsLineEnd(text[end]) &&
           stops.find(text[end]) == std::string_view::npos)
        ++end;
    const bool oneComma = std::count(text.begin() + static_cast<long>(std::min(from, end)),
                                     text.begin() + static_cast<long>(end), ',') == 1;
    for (std::size_t i = from; i < end; ++i)
        if (!(oneComma && text[i] == ',')) text[i] = '*';
}

namespace {

// Masks the password of a device command (all of a text without "#", but its
// line ends) and the new passwords of "#PS:".
std::string MaskDeviceCommand(std::string text) {
    for (std::size_t i = 0; i < text.size() && text[i] != '#'; ++i)
        if (!IsLineEnd(text[i])) text[i] = '*';
    for (std::size_t ps = text.find("#PS:"); ps != std::string::npos;
         ps = text.find("#PS:", ps + 4))
        MaskPasswordRun(text, ps + 4, "#");
    return text;
}

}  // namespace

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
