/*
 * Converts between std::string and QString through Latin-1, and formats and parses numbers and
 * times apart from the user's locale. Each such call installs one shared C locale on its own
 * thread for the length of the call and restores the previous locale on return.
 */
#include "link/Text.h"

#include <locale.h>

#include <clocale>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// A C locale made once and selected per call with uselocale, so the global
// locale that Qt sets from the user's environment is left alone.
locale_t CLocale() {
    static locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return loc;
}

// Swaps the calling thread's locale for the C one and puts back whatever uselocale returned, on
// every path out of the call.
class ScopedCLocale {
public:
    ScopedCLocale() : m_old(uselocale(CLocale())) {}
    ~ScopedCLocale() { uselocale(m_old); }
    ScopedCLocale(const ScopedCLocale&) = delete;
    ScopedCLocale& operator=(const ScopedCLocale&) = delete;

private:
    locale_t m_old;
};

}  // namespace

QString ToQ(const std::string& s) {
    return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size()));
}

std::string FromQ(const QString& s) {
    const QByteArray b = s.toLatin1();
    return std::string(b.constData(), static_cast<std::size_t>(b.size()));
}

// Formats into 256 stack bytes first. vsnprintf reports the full length, so a 300-character result
// gives n = 300 and a second pass into 301 bytes, which uses ap2 because the first pass consumed
// ap.
std::string CFormat(const char* fmt, ...) {
    ScopedCLocale c;
    va_list ap;
    va_start(ap, fmt);
    va_list ap2;
    va_copy(ap2, ap);
    char small[256];
    const int n = std::vsnprintf(small, sizeof small, fmt, ap);
    va_end(ap);
    if (n < 0) {
        va_end(ap2);
        return {};
    }
    if (static_cast<std::size_t>(n) < sizeof small) {
        va_end(ap2);
        return std::string(small, static_cast<std::size_t>(n));
    }
    std::vector<char> big(static_cast<std::size_t>(n) + 1);
    std::vsnprintf(big.data(), big.size(), fmt, ap2);
    va_end(ap2);
    return std::string(big.data(), static_cast<std::size_t>(n));
}

std::string FormatLocalTime(const char* fmt, std::time_t t) {
    ScopedCLocale c;
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[256];
    // strftime returns 0 when the result would not fit in 256 bytes, which gives an empty string.
    const std::size_t n = std::strftime(buf, sizeof buf, fmt, &tm);
    return std::string(buf, n);
}

std::string PadLeft(const std::string& s, std::size_t width, char fill) {
    if (s.size() >= width) return s;
    return std::string(width - s.size(), fill) + s;
}

long AtoL(const std::string& s) {
    ScopedCLocale c;
    return std::strtol(s.c_str(), nullptr, 10);
}

double AtoF(const std::string& s) {
    ScopedCLocale c;
    return std::strtod(s.c_str(), nullptr);
}

std::string Mask(const std::string& s) { return std::string(s.size(), '*'); }
