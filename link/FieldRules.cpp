/*
 * Checks and fixes the text that page fields put into device commands. It refuses characters that
 * would end a command part early, pads fixed-width edits with "0", and converts typed text to the
 * 8-bit set only when nothing would be lost. Stored commands are split by Frame into password and
 * body, using PasswordEnd and IsCommandPassword. IsRememberableReadBack and IsStorableCommand then
 * judge the body, and a storable body may also be a counted alarm text.
 */
#include "link/FieldRules.h"

#include "link/Text.h"

namespace {

bool BreaksLine(char c) { return c == '\r' || c == '\n' || c == '\0'; }

}  // namespace

// Password, Field and ListedField refuse "#", Phone and ListedField refuse ",", and CountedText
// refuses only CR, LF and NUL; an empty text is always safe.
bool IsFramingSafe(FieldKind kind, std::string_view text) {
    const bool hashEnds =
        kind == FieldKind::Password || kind == FieldKind::Field || kind == FieldKind::ListedField;
    const bool commaEnds = kind == FieldKind::Phone || kind == FieldKind::ListedField;
    for (char c : text)
        if (BreaksLine(c) || (hashEnds && c == '#') || (commaEnds && c == ',')) return false;
    return true;
}

std::optional<std::string> FramingRefusal(const std::string& field, const std::string& text) {
    if (IsFramingSafe(FieldKind::Field, text)) return std::nullopt;
    return field + " is Illegal characters!";
}

FieldFix PadOrRefuse(const std::string& text, std::size_t width, const std::string& message,
                     bool errorBox) {
    // Only a text longer than width is refused and emptied; one of exactly width goes to PadField,
    // which leaves it alone.
    if (text.size() > width) return {message, errorBox, std::string()};
    return PadField(text, width);
}

FieldFix PadField(const std::string& text, std::size_t width) {
    // The default FieldFix changes nothing, so an empty text or one already at or past width stays
    // as it is.
    if (text.empty() || text.size() >= width) return {};
    return {{}, false, PadLeft(text, width)};
}

FieldFix PadNumber(const std::string& text, std::size_t width) {
    if (text.empty() || text.size() >= width) return {};
    // The "*" takes width as an int before the number, so width 4 and "5" give "0005".
    return {{}, false, CFormat("%0*ld", static_cast<int>(width), AtoL(text))};
}

FieldFix CheckPulseStartZero(const std::string& text) {
    return PadOrRefuse(text, kPulseStartZeroLength, kStartZeroError);
}

std::optional<std::string> FromQExact(const QString& text) {
    // A code unit above 0xFF has no Latin-1 form, surrogates included, so FromQ is reached only
    // when it would substitute nothing.
    for (QChar c : text)
        if (c.unicode() > 0xFF) return std::nullopt;
    return FromQ(text);
}

namespace {

// Both views point into the command given to Frame and are valid only while it lives.
struct Framed {
    std::string_view password;
    std::string_view body;
};

// Password "#" body "#" with a password that is one, else nullopt.
std::optional<Framed> Frame(const std::string& command) {
    const auto end = PasswordEnd(command);
    // A password, its "#" and a closing "#" need at least end + 2 bytes. For "111111#A#", end is
    // 6, the size is 9 and the body is "A". A lone "#" has an empty password (end 0) but size 1,
    // so it is not framed.
    if (!end || command.size() < *end + 2 || command.back() != '#') return std::nullopt;
    const std::size_t hash = *end;
    return Framed{std::string_view(command.data(), hash),
                  std::string_view(command.data() + hash + 1, command.size() - hash - 2)};
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// "SMSSET" cc ":1," nn "," and a text of exactly nn bytes.
bool IsCountedAlarmText(std::string_view body) {
    constexpr std::string_view key = "SMSSET";
    // 6 for "SMSSET", 2 for cc, 3 for ":1,", 2 for nn and 1 for ",", so head is bytes 6 to 13.
    constexpr std::size_t textStart = 14;  // key, cc, ":1,", nn, ","
    if (body.size() < textStart || body.substr(0, key.size()) != key) return false;
    const std::string_view head = body.substr(key.size(), textStart - key.size());
    if (!IsDigit(head[0]) || !IsDigit(head[1]) || head.substr(2, 3) != ":1," || !IsDigit(head[5]) ||
        !IsDigit(head[6]) || head[7] != ',')
        return false;
    const std::string_view text = body.substr(textStart);
    // Two digits give counts 0 to 99. For "SMSSET01:1,03,a#b" the count is 3 and "a#b" is 3 bytes,
    // so it passes even with its "#".
    const std::size_t count = static_cast<std::size_t>((head[5] - '0') * 10 + (head[6] - '0'));
    return text.size() == count && IsFramingSafe(FieldKind::CountedText, text);
}

}  // namespace

bool IsRememberableReadBack(const std::string& command) {
    const auto framed = Frame(command);
    return framed && IsFramingSafe(FieldKind::Field, framed->body);
}

bool IsCommandPassword(std::string_view text) {
    return text.size() <= kLongestPassword && IsFramingSafe(FieldKind::Password, text);
}

std::optional<std::size_t> PasswordEnd(std::string_view command) {
    const std::size_t hash = command.find('#');
    if (hash == std::string_view::npos || !IsCommandPassword(command.substr(0, hash)))
        return std::nullopt;
    return hash;
}

std::optional<std::string> WithSetupPassword(const std::string& command,
                                             const std::string& setupPassword) {
    const auto end = PasswordEnd(command);
    if (!end) return std::nullopt;
    // Saved under a longer one, the row would not open again.
    if (!IsCommandPassword(setupPassword)) return command.substr(*end);
    return setupPassword + command.substr(*end);
}

bool IsStorableCommand(const std::string& command) {
    const auto framed = Frame(command);
    if (!framed) return false;
    // A body holding "#" or "," as field separators passes only as a counted alarm text.
    return IsFramingSafe(FieldKind::Field, framed->body) || IsCountedAlarmText(framed->body);
}
