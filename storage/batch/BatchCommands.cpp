/*
 * Turns the body of a stored device command into a readable label and value, and builds the next
 * station-ID command from a stored one. DescribeCommand drops every "#", picks one branch by the
 * body's prefix, rewrites codes with plain replacements or the lookup tables, pads each comma and
 * splits at the first colon. The helpers in the unnamed namespace only edit the strings they are
 * given; no state is shared between calls.
 */
#include "storage/batch/BatchCommands.h"

#include <string_view>
#include <utility>

#include "link/CommandCodes.h"
#include "link/FieldRules.h"
#include "link/Text.h"

namespace {

using Pair = std::pair<const char*, const char*>;

// Every occurrence, left to right; a replacement is not searched again.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    // An empty key would be found at the same offset forever, so it changes nothing.
    if (from.empty()) return;
    std::string out;
    std::size_t start = 0;
    for (std::size_t at; (at = text.find(from, start)) != std::string::npos;
         start = at + from.size())
        out.append(text, start, at - start).append(to);
    // Start stays 0 only when nothing matched, and the text is then left untouched.
    if (start == 0) return;
    out.append(text, start, std::string::npos);
    text = std::move(out);
}

template <std::size_t N>
void ReplaceEach(std::string& text, const Pair (&table)[N]) {
    // Entries run in table order, each over the output of the ones before it.
    for (const auto& [from, to] : table) ReplaceAll(text, from, to);
}

// The entry for a key, or null.
template <std::size_t N>
const char* Lookup(const Pair (&table)[N], std::string_view key) {
    // Only a whole-key match counts; the first matching entry wins.
    for (const auto& [from, to] : table)
        if (key == from) return to;
    return nullptr;
}

// Searching backwards from offset 0 can only find the key at the very start.
bool StartsWith(const std::string& text, std::string_view key) { return text.rfind(key, 0) == 0; }

const Pair kLoggingInterval[] = {{":0", ":No Upload"}, {":1", ":05 Minute"}, {":2", ":15 Minute"},
                                 {":3", ":30 Minute"}, {":4", ":60 Minute"}, {":5", ":01 Minute"}};

const Pair kGprsInterval[] = {{"00", "No Upload"}, {"01", "30 Second"}, {"02", "01 Minute"},
                              {"03", "02 Minute"}, {"04", "05 Minute"}, {"05", "15 Minute"},
                              {"06", "30 Minute"}, {"07", "01 Hour"},   {"08", "02 Hour"},
                              {"09", "06 Hour"},   {"10", "12 Hour"},   {"11", "24 Hour"}};

// The mode field is matched with its commas on both sides, so only the field straight after the
// interval code is taken.
const Pair kGprsMode[] = {{",0,", ", Live Data , Record Count: "},
                          {",1,", ", Packet Data,  Record Count: "}};

const Pair kSmsInterval[] = {{"!:0", ": No Upload"}, {"!:1", ": 01 Minute"}, {"!:2", ": 05 Minute"},
                             {"!:3", ": 15 Minute"}, {"!:4", ": 30 Minute"}, {"!:5", ": 01 Hour"},
                             {"!:6", ": 02 Hour"},   {"!:7", ": 06 Hour"},   {"!:8", ": 12 Hour"},
                             {"!:9", ": 24 Hour"}};

const Pair kBand[] = {{"0", "850"},      {"1", "900"},      {"2", "1800"},    {"3", "1900"},
                      {"4", "850/1900"}, {"5", "900/1800"}, {"6", "900/1900"}};

const Pair kModbusChannels[] = {{"MUS1:", "Analog Channel 7:"}, {"MUS2:", "Analog Channel 8:"},
                                {"MUS3:", "Analog Channel 9:"}, {"MUS4:", "Analog Channel 10:"},
                                {"MUS5:", "Puls Channel 3:"},   {"MUS6:", "Puls Channel 4:"},
                                {"MUS7:", "Puls Channel 5:"},   {"MUS8:", "Puls Channel 6:"}};

// After "GPRS Upload Setup:": the interval code (first field) and the mode
// field after it, each translated once by its own table.
void TranslateGprsUpload(std::string& text) {
    const std::string key = "GPRS Upload Setup:";
    const std::size_t value = text.find(key);
    if (value == std::string::npos) return;
    const std::size_t start = value + key.size();
    const std::size_t comma = text.find(',', start);
    // Without a comma the code runs to the end of the text and nothing follows it.
    const std::size_t end = comma == std::string::npos ? text.size() : comma;
    std::string rest = text.substr(end);
    for (const auto& [from, to] : kGprsMode)
        if (StartsWith(rest, from)) {
            rest.replace(0, std::string_view(from).size(), to);
            break;
        }
    const std::string code = text.substr(start, end - start);
    const char* interval = Lookup(kGprsInterval, code);
    // An unknown code is kept as it was. For example, "GPRS Upload Setup:03,1,25" becomes "GPRS
    // Upload Setup:02 Minute, Packet Data,  Record Count: 25".
    text = text.substr(0, start) + (interval ? interval : code) + rest;
}

// The band code after "GSM Band Selection:", translated once.
void TranslateBand(std::string& text) {
    const std::string key = "GSM Band Selection:";
    const std::size_t value = text.find(key);
    if (value == std::string::npos) return;
    const std::size_t at = value + key.size();
    // Nothing follows the key, so there is no code to translate.
    if (at >= text.size()) return;
    // Only the single character after the key is looked up. For example, "GSM Band Selection:5"
    // becomes "...:900/1800", and a code missing from the table stays as it is.
    if (const char* band = Lookup(kBand, text.substr(at, 1))) text.replace(at, 1, band);
}

// The passwords a password command sets are not shown.
void MaskPasswords(std::string& text) {
    // Every character after the first colon except a comma becomes "*". For example, "PS:abc,de"
    // becomes "PS:***,**", which keeps the field lengths and the separators visible.
    const std::size_t start = text.find(':');
    if (start == std::string::npos) return;
    for (std::size_t i = start + 1; i < text.size(); ++i)
        if (text[i] != ',') text[i] = '*';
}

std::string AnalogChannelName(int code, int model) {
    // Model 6 gets shorter names for the humidity sensor and the second temperature sensor.
    if (code == CODE_HUMIDITY) return model == 6 ? "Humidity" : "Humidity Sensor";
    if (code == CODE_TEMPERATURE_1) return "Temperature Sensor_1";
    if (code == CODE_TEMPERATURE_2) return model == 6 ? "Temperature 2" : "Temperature Sensor_2";
    // The model-7 sensors are numbered from 3.
    if (code >= CODE_SENSOR_FIRST && code <= CODE_SENSOR_LAST)
        return CFormat("Temperature Sensor_%d", code - CODE_SENSOR_FIRST + 3);
    return {};
}

}  // namespace

// The label is the text before the first colon and the value is the text after it. For example,
// "SA:2#" becomes "Data Logging Interval" and "15 Minute".
CommandDescription DescribeCommand(int code, const std::string& body, int model) {
    std::string t;
    for (char c : body)
        if (c != '#') t += c;

    if (StartsWith(t, "ST")) {
        ReplaceAll(t, "ST:", "Station ID:");
    } else if (StartsWith(t, "PS")) {
        // The mask is applied while the colon after "PS" is still the first one in the text.
        MaskPasswords(t);
        ReplaceAll(t, "PS:", "Password:");
    } else if (StartsWith(t, "TM:")) {
        ReplaceAll(t, "TM:", "Date / Time:");
    } else if (StartsWith(t, "SA")) {
        ReplaceAll(t, "SA:", "Data Logging Interval:");
        ReplaceEach(t, kLoggingInterval);
    } else if (StartsWith(t, "SD")) {
        ReplaceAll(t, "SD:", "GPRS Upload Setup:");
        TranslateGprsUpload(t);
    } else if (StartsWith(t, "CP")) {
        // For example, "CP:123!,3" becomes "SMS Upload Setup:Centre Number:123, Upload
        // Interval!:3", and kSmsInterval then turns "!:3" into ": 15 Minute".
        ReplaceAll(t, "CP:", "SMS Upload Setup:Centre Number:");
        ReplaceAll(t, "!,", ", Upload Interval!:");
        ReplaceEach(t, kSmsInterval);
    } else if (StartsWith(t, "AP")) {
        ReplaceAll(t, "AP", "Alarm Phone");
    } else if (StartsWith(t, "AD")) {
        const std::string name = AnalogChannelName(code, model);
        if (name.empty())
            ReplaceAll(t, "AD", "Analog Channel ");
        else
            t.replace(0, 4, name);
    } else if (StartsWith(t, "PA:")) {
        ReplaceAll(t, "PA:", "Digital Channel:");
    } else if (StartsWith(t, "LP")) {
        ReplaceAll(t, "LP", "Pulse ");
        // Every colon is replaced here, not only the first one.
        ReplaceAll(t, ":", " Start Zero:");
    } else if (StartsWith(t, "PL:")) {
        ReplaceAll(t, "PL:", "GSM Band Selection:");
        TranslateBand(t);
    } else if (StartsWith(t, "OT")) {
        ReplaceAll(t, "OT", "Relay");
        ReplaceAll(t, ":", " Time Lapse ( Seconds ):");
    } else if (StartsWith(t, "OC")) {
        ReplaceAll(t, "OC", "Relay");
        ReplaceAll(t, ":", " Associated Alarms:");
    } else if (StartsWith(t, "O")) {
        ReplaceAll(t, "O", "Relay");
        ReplaceAll(t, ":1", ":On");
        ReplaceAll(t, ":0", ":Off");
    } else if (StartsWith(t, "DR:")) {
        ReplaceAll(t, "DR:", "MODBUS Address:");
    } else if (StartsWith(t, "ID:")) {
        ReplaceAll(t, "ID:", "Access Point:");
        ReplaceAll(t, "!", "");
    } else if (StartsWith(t, "IP:")) {
        ReplaceAll(t, "IP:", "GPRS Server IP:");
        ReplaceAll(t, "!", "");
    } else if (StartsWith(t, "IY:")) {
        ReplaceAll(t, "IY:", "Domain Name:");
        ReplaceAll(t, "!", "");
    } else if (StartsWith(t, "IH:")) {
        ReplaceAll(t, "IH:", "Server Port:");
    } else if (StartsWith(t, "IU:")) {
        ReplaceAll(t, "IU:", "Protocol:");
        // Every "1" or "0" in the text is rewritten. Doing "1" first is safe because neither "UDP"
        // nor "TCP" contains a digit.
        ReplaceAll(t, "1", "UDP");
        ReplaceAll(t, "0", "TCP");
    } else if (StartsWith(t, "IT:")) {
        ReplaceAll(t, "IT:", "Acknowledge Interval:");
    } else if (StartsWith(t, "IR:")) {
        ReplaceAll(t, "IR:", "Reconnect Interval:");
    } else if (StartsWith(t, "BT:")) {
        ReplaceAll(t, "BT:", "RS485-COM Bytesize and StopBits:");
    } else if (StartsWith(t, "DY:")) {
        ReplaceAll(t, "DY:", "RS485-COM Delay:");
    } else {
        // Text matching none of the prefixes, MODBUS channels included, keeps its wording.
        for (const auto& [key, name] : kModbusChannels)
            if (StartsWith(t, key)) {
                ReplaceAll(t, key, name);
                break;
            }
    }

    // Padding is done only after all translations, so it also pads the commas that the tables
    // added.
    ReplaceAll(t, ",", "   ,   ");
    const std::size_t colon = t.find(':');
    // Without a colon the label is empty and the whole text is the value.
    if (colon == std::string::npos) return {{}, t};
    return {t.substr(0, colon), t.substr(colon + 1)};
}

std::optional<StationIdStep> NextStationId(const std::string& command) {
    // A password may hold "ST:" too.
    const auto passwordEnd = PasswordEnd(command);
    // The search for "ST:" starts where the password ends. With no password end found, the result
    // is nullopt.
    const std::size_t key = passwordEnd ? command.find("ST:", *passwordEnd) : std::string::npos;
    if (key == std::string::npos) return std::nullopt;
    const std::size_t start = key + 3;
    // The ID runs up to the closing "#", the text's last character.
    const std::size_t length = command.size() > start ? command.size() - 1 - start : 0;
    const long long old = AtoL(command.substr(start, length));
    constexpr long long kLargestId = 999999;
    // Past 999999 the ID wraps to 0. For example, "ST:000041#" gives 42, and "ST:999999#" gives 0.
    const long long next = old < kLargestId ? old + 1 : 0;
    // The ID is zero-padded to at least six digits, so 42 becomes "000042".
    const std::string id = CFormat("%.6lld", next);
    // Everything from "ST:" on is rebuilt, and the text before it is kept.
    return StationIdStep{command.substr(0, key) + "ST:" + id + "#", id};
}
