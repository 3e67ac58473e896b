/*
 * Builds the Data Record page's record-query command from what the operator picked.
 * BuildRecordQuery first asks RecordQueryRefusal for a missing choice and checks hour, minute and
 * count in that order. Otherwise RecordSelection packs the date, time and count into two-digit
 * fields, and RecordQueryCommand wraps them with the password through DeviceCommand.
 */
#include "pages/setup/data_record/RecordQuery.h"

#include "link/Send.h"
#include "link/Text.h"

std::vector<std::string> RecordCountChoices(int linkMode) {
    std::vector<std::string> choices;
    if (linkMode == 0) {
        // The direct link offers 1 to 99, which always fits the two-digit count field of
        // RecordSelection.
        for (int n = 1; n <= 99; ++n) choices.push_back(CFormat("%d", n));
    } else if (linkMode == 1) {
        choices.push_back("1");
    }
    return choices;
}

std::optional<std::string> RecordQueryRefusal(const std::string& hour, const std::string& minute,
                                              const std::string& count) {
    if (hour.empty()) return "Please Select Hour !";
    if (minute.empty()) return "Please Select Minute !";
    if (count.empty()) return "Please Select Number of Records !";
    return std::nullopt;
}

namespace {

// Gives a two-digit field, e.g. 7 becomes "07".
std::string TwoDigits(int value) { return PadLeft(CFormat("%d", value), 2); }

}  // namespace

std::string RecordSelection(int year, int month, int day, int hour, int minute, int count) {
    const std::string yearText = CFormat("%d", year);
    // Keeps the year's last two digits: 2024 gives "24", and a one-digit year such as 5 is padded
    // to "05" below.
    const std::string yy = yearText.size() > 2 ? yearText.substr(yearText.size() - 2) : yearText;
    // For 2024-03-09 14:05 with count 10 the selection is "240309140510".
    return PadLeft(yy, 2) + TwoDigits(month) + TwoDigits(day) + TwoDigits(hour) +
           TwoDigits(minute) + TwoDigits(count);
}

std::string RecordQueryCommand(const std::string& password, const std::string& selection) {
    return DeviceCommand(password, "REDEEM" + selection);
}

CommandBuild BuildRecordQuery(const std::string& password, const RecordQueryChoices& c, int code) {
    if (const auto refusal = RecordQueryRefusal(c.hour, c.minute, c.count))
        return CommandBuild::Refuse(*refusal);
    // The hour, minute and count arrive as list texts and are turned into numbers only after the
    // refusal check has found them non-empty.
    const std::string selection =
        RecordSelection(c.year, c.month, c.day, static_cast<int>(AtoL(c.hour)),
                        static_cast<int>(AtoL(c.minute)), static_cast<int>(AtoL(c.count)));
    return CommandBuild::Send(code, RecordQueryCommand(password, selection), Remember::No);
}
