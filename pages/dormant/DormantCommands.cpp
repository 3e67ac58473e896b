/*
 * Builds the unremembered commands of the dormant settings pages, together with the band list, the
 * IP-address text and the info-list width rule. Every command builder here ends in
 * BuildPlainCommand, which wraps the body with the password through DeviceCommand.
 */
#include "pages/dormant/DormantCommands.h"

#include <algorithm>

#include "link/FieldRules.h"
#include "link/Send.h"
#include "link/Text.h"

namespace {

SetupBuild Refuse(std::string message) { return CommandBuild::Refuse(std::move(message)); }

}  // namespace

SetupBuild BuildFieldCommand(int code, const std::string& password, const FieldCommandRule& rule,
                             const std::string& field) {
    // An empty field is refused before the framing check, so it gets the rule's own message rather
    // than a framing refusal.
    if (field.empty()) return Refuse(rule.nullMessage);
    if (auto refusal = FramingRefusal(rule.fieldName, field)) return Refuse(*refusal);
    return BuildPlainCommand(code, password,
                             std::string(rule.key) + ":" + field + (rule.bang ? "!" : ""));
}

SetupBuild BuildPlainCommand(int code, const std::string& password, const std::string& body) {
    return CommandBuild::Send(code, DeviceCommand(password, body));
}

SetupBuild Recoded(SetupBuild build, int code) {
    // A refusal has no command and passes through unchanged; a built command keeps its text but
    // takes the new code and Remember::No.
    if (build.command) *build.command = PageCommand{code, build.command->text, Remember::No, 0};
    return build;
}

std::vector<std::string> DormantLoggingIntervalEntries() {
    return {"00", "05 Minute", "15 Minute", "30 Minute", "60 Minute"};
}

std::vector<std::string> BandEntries() {
    return {"Mono-band mode 850 MHz",
            "Mono-band mode 900 extended MHz (900E)",
            "Mono-band mode 1800 MHz",
            "Mono-band mode 1900 MHz",
            "Dual-band mode 850/1900 MHz",
            "Dual-band mode 900E (extended) / 1800 MHz",
            "Dual-band mode 900E (extended) / 1900 MHz"};
}

SetupBuild BuildBandCommand(int code, const std::string& password, const std::string& band) {
    if (band.empty()) return Refuse("Operation Type is not select!");
    const std::vector<std::string> entries = BandEntries();
    const auto it = std::find(entries.begin(), entries.end(), band);
    // A text outside the list has no position: it is sent as an empty digit.
    const std::string digit =
        it == entries.end() ? std::string() : CFormat("%d", static_cast<int>(it - entries.begin()));
    return BuildPlainCommand(code, password, "PL:" + digit);
}

std::string IpAddressText(const std::string& fieldText) {
    std::array<long, 4> parts{};
    std::size_t part = 0;
    // Characters other than digits and dots are skipped. A fourth dot ends the loop, so any text
    // after it is dropped.
    for (std::size_t i = 0; i < fieldText.size() && part < parts.size(); ++i) {
        const char c = fieldText[i];
        if (c == '.') {
            ++part;
        } else if (c >= '0' && c <= '9') {
            // The clamp is applied at every digit, so long runs cannot overflow; "300" goes 3, 30,
            // then 300 capped to 255.
            parts[part] = std::min(parts[part] * 10 + (c - '0'), 255L);
        }
    }
    return CFormat("%ld.%ld.%ld.%ld", parts[0], parts[1], parts[2], parts[3]);
}

// For example, an extent of 100 with an item 150 pixels wide gives 170; a narrower item leaves
// 100.
int InfoListExtent(int extent, int width) { return width > extent ? width + 20 : extent; }
