#pragma once
// The record query of the Data Record page: the logger lists the records
// logged from a start date and time, as many as asked for.

#include <optional>
#include <string>
#include <vector>

#include "link/CommandBuild.h"
#include "link/CommandCodes.h"

// The choices of the record-count list on a link: "1" to "99" on the direct
// link (0), only "1" on the GSM modem (1), none on any other.
std::vector<std::string> RecordCountChoices(int linkMode);

// The first missing selection's message, nullopt when hour, minute and count
// are all chosen (the texts of their lists, empty when nothing is chosen).
std::optional<std::string> RecordQueryRefusal(const std::string& hour, const std::string& minute,
                                              const std::string& count);

// Twelve digits: the last two digits of the year, month, day, hour, minute and
// count, two digits each with leading zeros.
std::string RecordSelection(int year, int month, int day, int hour, int minute, int count);

// password "#REDEEM" selection "#".
std::string RecordQueryCommand(const std::string& password, const std::string& selection);

// What the operator chose on a record query page: the picker's date and the
// texts of the hour, minute and count lists (empty when nothing is chosen).
struct RecordQueryChoices {
    int year = 0;
    int month = 0;
    int day = 0;
    std::string hour;
    std::string minute;
    std::string count;
};

// The record query for the choices with the query password, sent under code
// and not remembered (a query is no setting to send again), or the refusal of
// the first missing choice.
CommandBuild BuildRecordQuery(const std::string& password, const RecordQueryChoices& choices,
                              int code = CODE_RECORD_QUERY);
