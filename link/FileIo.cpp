#include "link/FileIo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace {

// A folder reads as "Is a directory", anything else that is no regular file
// as kErrNotRegularFile.
int NotRegular(const struct stat& st) { return S_ISDIR(st.st_mode) ? EISDIR : kErrNotRegularFile; }

}  // namespace

bool ReadWholeFile(const std::string& path, std::string& bytes, int& err) {
    // Checked before the open, so no device is ever opened (a serial port
    // would raise its lines), and on the descriptor, in case the name was
    // swapped in between; O_NONBLOCK keeps a FIFO from blocking that open.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        err = errno;
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        err = NotRegular(st);
        return false;
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        err = errno;
        return false;
    }
    const bool known = ::fstat(fd, &st) == 0;
    if (!known || !S_ISREG(st.st_mode)) {
        err = known ? NotRegular(st) : errno;
        ::close(fd);
        return false;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    bytes.clear();
    if (st.st_size > 0) bytes.reserve(static_cast<std::size_t>(st.st_size));
    const bool ok = ReadAll(fd, bytes, err);
    ::close(fd);
    return ok;
}

bool ReadAll(int fd, std::string& bytes, int& err) {
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            err = errno;
            return false;
        }
        if (n == 0) return true;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
}

bool WriteAll(int fd, const std::string& data, int& err) {
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            err = errno;
            return false;
        }
        if (n == 0) {
            err = EIO;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

std::string FileErrorText(int err) {
    if (err == kErrNotRegularFile) return "Not a regular file";
    std::string text = std::generic_category().message(err);
    const std::size_t cut = text.find_first_of("\r\n");
    if (cut != std::string::npos) text.resize(cut);
    return text;
}
