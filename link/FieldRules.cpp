#include "link/FieldRules.h"

#include "link/Text.h"

namespace {

bool BreaksLine(char c) { return c == '\r' || c == '\n' || c == '\0'; }

}  // namespace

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
    if (text.size() > width) return {message, errorBox, std::string()};
    return PadField(text, width);
}

FieldFix PadField(const std::string& text, std::size_t width) {
    if (text.empty() || text.size() >= width) return {};
    return {{}, false, PadLeft(text, width)};
}

FieldFix PadNumber(const std::string& text, std::size_t width) {
    if (text.empty() || text.size() >= width) return {};
    return {{}, false, CFormat("%0*ld", static_cast<int>(width), AtoL(text))};
}

FieldFix CheckPulseStartZero(const std::string& text) {
    return PadOrRefuse(text, kPulseStartZeroLength, kStartZeroError);
}

std::optional<std::string> FromQExact(const QString& text) {
    for (QChar c : text)
        if (c.unicode() > 0xFF) return std::nullopt;
    return FromQ(text);
}

bool IsRememberableReadBack(const std::string& command) {
    const std::size_t hash = command.find('#');
    if (hash == std::string::npos || command.size() < hash + 2 || command.back() != '#')
        return false;
    const std::string_view body(command.data() + hash + 1, command.size() - hash - 2);
    return IsFramingSafe(FieldKind::Field, body) &&
           IsFramingSafe(FieldKind::Password, std::string_view(command.data(), hash));
}
