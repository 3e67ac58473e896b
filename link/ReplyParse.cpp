#include "link/ReplyParse.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "link/CommandState.h"
#include "link/Text.h"

namespace {

// The position of what at or after start, or npos; npos also for an empty
// what or a start outside the text.
std::size_t FindFrom(const std::string& text, const std::string& what, int start) {
    if (what.empty() || start < 0 || static_cast<std::size_t>(start) > text.size())
        return std::string::npos;
    return text.find(what, static_cast<std::size_t>(start));
}

int PositionOrMinusOne(std::size_t pos) {
    return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

}  // namespace

std::string GetFieldValue(const std::string& reply, const std::string& key, int start,
                          int* keyPos) {
    const std::size_t k = FindFrom(reply, key, start);
    if (keyPos) *keyPos = PositionOrMinusOne(k);
    if (k == std::string::npos) return {};
    const std::size_t from = k + key.size();
    const std::size_t end = reply.find(';', from);
    if (end == std::string::npos) return {};
    return reply.substr(from, end - from);
}

std::string GetTextBefore(const std::string& text, const std::string& separator, int start,
                          int* sepPos) {
    const std::size_t c = FindFrom(text, separator, start);
    if (sepPos) *sepPos = PositionOrMinusOne(c);
    if (c == std::string::npos) return {};
    const auto from = static_cast<std::size_t>(start);
    return text.substr(from, c - from);
}

std::optional<std::string> GetValueUpTo(const std::string& reply, const std::string& key,
                                        const std::string& separator, std::size_t* end) {
    const std::size_t pos = reply.find(key);
    if (key.empty() || pos == std::string::npos) return std::nullopt;
    int sepPos = -1;
    std::string value =
        GetTextBefore(reply, separator, static_cast<int>(pos + key.size()), &sepPos);
    if (sepPos < 0) return std::nullopt;
    if (end) *end = static_cast<std::size_t>(sepPos);
    return value;
}

namespace {

// Whether all eight bytes of a word are CR or LF. A burst may be megabytes
// of line ends: a word at a time keeps that fast (the library's search for
// "not one of" is not).
bool AllLineEnds(const char* p) {
    constexpr std::uint64_t kLow = 0x7f7f7f7f7f7f7f7fULL, kHigh = 0x8080808080808080ULL;
    auto zeros = [](std::uint64_t x) { return ~(((x & kLow) + kLow) | x) & kHigh; };
    std::uint64_t w;
    std::memcpy(&w, p, sizeof w);
    return (zeros(w ^ 0x0a0a0a0a0a0a0a0aULL) | zeros(w ^ 0x0d0d0d0d0d0d0d0dULL)) == kHigh;
}

}  // namespace

std::string_view WithoutLineEnd(std::string_view reply) {
    std::size_t end = reply.size();
    while (end >= 8 && AllLineEnds(reply.data() + end - 8)) end -= 8;
    while (end > 0 && IsLineEnd(reply[end - 1])) --end;
    return reply.substr(0, end);
}

std::size_t LeadingLineEnds(std::string_view text) {
    std::size_t start = 0;
    while (start + 8 <= text.size() && AllLineEnds(text.data() + start)) start += 8;
    while (start < text.size() && IsLineEnd(text[start])) ++start;
    return start;
}

std::string_view WithoutFramingLineEnds(std::string_view reply) {
    return WithoutLineEnd(reply.substr(LeadingLineEnds(reply)));
}

WholeTextAnswer WholeTextAnswerOf(std::string_view reply) {
    const std::string_view text = WithoutFramingLineEnds(reply);
    if (text == "Password is error!") return WholeTextAnswer::PasswordError;
    if (text == "SMS format is error!") return WholeTextAnswer::SmsFormatError;
    return WholeTextAnswer::None;
}

bool IsInitializeSucceeded(std::string_view reply) {
    return WithoutFramingLineEnds(reply) == "initialize succesed!";
}

bool SaysNothing(std::string_view text) { return WithoutFramingLineEnds(text).empty(); }

int CheckNumber(const std::string& text) {
    if (text.empty()) return -1;
    int point = 0;
    bool seenPoint = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') continue;
        if (c == '-' && i == 0) continue;
        if (c == '.' && !seenPoint) {
            seenPoint = true;
            point = static_cast<int>(i);
            continue;
        }
        return -1;
    }
    return point;
}

std::string FormatValue5(const std::string& value) {
    if (value.empty()) return "E";
    if (CheckNumber(value) == -1) return "F";
    const double v = AtoF(value);
    if (v > 99999 || v < -99999) return "B";
    const std::string printed = CFormat("%f", v);
    // A negative value with five integer digits needs six characters; cutting
    // it to five would silently drop its last digit.
    if (printed[0] == '-' && printed.find('.') > 5) return "B";
    const std::string cut = printed.substr(0, 5);
    if (cut.back() == '.') return CFormat("%05ld", AtoL(cut.substr(0, 4)));
    return cut;
}

int CountAnalogFields(const std::string& reply, const std::string& prefix) {
    // The keys are prefix "%02d:" for i = 0, 1, ...; the count goes on past
    // 20 as long as they are present, so never beyond 21 + the number of keys
    // the reply holds. One pass notes every key present, instead of searching
    // the whole reply again for each one.
    const std::size_t reach = reply.size() + 22;
    std::vector<bool> present(reach, false);
    if (!prefix.empty()) {
        for (std::size_t p = reply.find(prefix); p != std::string::npos;
             p = reply.find(prefix, p + 1)) {
            const std::size_t first = p + prefix.size();
            std::size_t end = first;
            std::size_t index = 0;
            while (end < reply.size() && reply[end] >= '0' && reply[end] <= '9') {
                if (index < reach) index = index * 10 + static_cast<std::size_t>(reply[end] - '0');
                ++end;
            }
            const std::size_t digits = end - first;
            // "%02d": two digits, or more without a leading zero.
            if (end >= reply.size() || reply[end] != ':' || digits < 2) continue;
            if (digits > 2 && reply[first] == '0') continue;
            if (index < reach) present[index] = true;
        }
    }
    std::size_t last = 0;
    for (std::size_t i = 0; i < reach; ++i) {
        if (present[i])
            last = i;
        else if (i > 20)
            break;
    }
    const int model = GetDeviceProfile().m_nModel;
    if (model == MODEL_TQ740_L || model == MODEL_TQ740_WM) return last > 4 ? 15 : 5;
    return 15;
}

void ParseStatusReply(const std::string& reply) {
    g_DeviceProfile.m_nAnalogCount = CountAnalogFields(reply, "A");
    g_DeviceProfile.m_nInputCount = static_cast<int>(GetFieldValue(reply, "K01:").size());
    g_DeviceProfile.m_nRelayCount = static_cast<int>(GetFieldValue(reply, "O01:").size());
}
