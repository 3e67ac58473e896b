/*
 * Holds the Device Setup page's logic that needs no widgets: the entries of each list, the mapping
 * from each list text back to the digit or code the device expects, one builder per set command,
 * and the field checks. Each builder first refuses an empty field, and for free text also a field
 * that FramingRefusal rejects, returning an operator message. It then wraps "key:value" in
 * DeviceCommand with the setup password and returns CommandBuild::Send with a SetupCode, a
 * remember mode and possibly a code to forget. Lookup returns empty for an unknown text and the
 * builders do not check for it, so the entry lists and the digit tables must stay in step.
 */
#include "pages/setup/device_setup/DeviceSetupCommands.h"

#include <utility>

#include "link/FieldRules.h"
#include "link/Send.h"
#include "link/Text.h"
#include "storage/phone_book/PhoneBookFields.h"

// ---- Lists -----------------------------------------------------------------

bool IsShortStepModel(int model) {
    // These models get the extra interval entries. The digit tables map those entries for every
    // model, so the builders never check the model themselves.
    return model == MODEL_TQ740_H || model == MODEL_TQ740_HX || model == MODEL_TQ740_S ||
           model == MODEL_VELKOR;
}

std::vector<std::string> OperationStatusEntries() {
    return {"Command Mode", "Sleep Mode", "7 min Sleep Mode"};
}

std::vector<std::string> HourEntries() {
    std::vector<std::string> hours;
    for (int h = 0; h < 24; ++h) hours.push_back(CFormat("%02d", h));
    return hours;
}

std::vector<std::string> LoggingIntervalEntries(int model) {
    std::vector<std::string> v{"00"};
    // Because this entry is inserted, positions differ between models. For example, "05 Minute" is
    // at index 1 on most models and at index 2 on short-step models, yet it sends "1" on both,
    // because digits are looked up by text and not by index.
    if (IsShortStepModel(model)) v.push_back("01 Minute");
    for (const char* s : {"05 Minute", "15 Minute", "30 Minute", "60 Minute"}) v.push_back(s);
    return v;
}

std::vector<std::string> GprsUploadIntervalEntries(int model) {
    std::vector<std::string> v{"00"};
    // On short-step models "30 Second" moves from index 1 to index 3; its code stays "01".
    if (IsShortStepModel(model)) {
        v.push_back("05 Second");
        v.push_back("15 Second");
    }
    for (const char* s : {"30 Second", "01 Minute", "02 Minute", "05 Minute", "15 Minute",
                          "30 Minute", "01 Hour", "02 Hour", "06 Hour", "12 Hour", "24 Hour"})
        v.push_back(s);
    return v;
}

std::vector<std::string> GprsDataFormatEntries() { return {"Live Data", "Packet Data"}; }

std::vector<std::string> SmsUploadIntervalEntries() {
    return {"00",      "01 Minute", "05 Minute", "15 Minute", "30 Minute",
            "01 Hour", "02 Hour",   "06 Hour",   "12 Hour",   "24 Hour"};
}

std::vector<std::string> ProtocolEntries() { return {"TCP", "UDP"}; }

std::vector<std::string> AlarmTypeEntries() {
    return {"No Alarm", "SMS Alarm", "Phone Alarm", "SMS & Phone Alarm"};
}

std::vector<std::string> RecordCountEntries() { return {"00", "01", "02"}; }

std::vector<std::string> FlowUnitEntries() {
    return {"M3/H", "USGPM", "UKGPM", "LPM", "MLD", "MGDUS"};
}

namespace {

using Table = std::vector<std::pair<const char*, const char*>>;

// A linear scan with exact comparison, where the first match wins. A text missing from the table
// yields an empty string.
std::string Lookup(const Table& table, const std::string& text) {
    for (const auto& [key, digit] : table)
        if (text == key) return digit;
    return {};
}

// substr from position 0 never throws. A text shorter than two characters comes back whole, and an
// empty text comes back empty.
std::string FirstTwo(const std::string& text) { return text.substr(0, 2); }

}  // namespace

std::string ModeDigit(const std::string& text) {
    return Lookup({{"Command Mode", "2"}, {"Sleep Mode", "1"}, {"7 min Sleep Mode", "3"}}, text);
}

std::string LoggingIntervalDigit(const std::string& text) {
    // Only the first two characters are matched. "15 Minute" becomes "15" and sends "2", "01
    // Minute" sends "5", and any text starting with "60" sends "4".
    return Lookup({{"00", "0"}, {"05", "1"}, {"15", "2"}, {"30", "3"}, {"60", "4"}, {"01", "5"}},
                  FirstTwo(text));
}

std::string GprsIntervalCode(const std::string& text) {
    // The table has no "00" key, so the list's "00" entry, or any text starting with "00", is
    // handled here. Every other text must match in full; for example, "05 Second" gives "12".
    if (FirstTwo(text) == "00") return "00";
    return Lookup({{"30 Second", "01"},
                   {"01 Minute", "02"},
                   {"02 Minute", "03"},
                   {"05 Minute", "04"},
                   {"15 Minute", "05"},
                   {"30 Minute", "06"},
                   {"01 Hour", "07"},
                   {"02 Hour", "08"},
                   {"06 Hour", "09"},
                   {"12 Hour", "10"},
                   {"24 Hour", "11"},
                   {"05 Second", "12"},
                   {"15 Second", "13"}},
                  text);
}

std::string GprsFormatDigit(const std::string& text) {
    return Lookup({{"Live Data", "0"}, {"Packet Data", "1"}}, text);
}

std::string RecordCountDigit(const std::string& text) {
    // "02" sends "2". A longer text that begins with "01" still sends "1".
    return Lookup({{"00", "0"}, {"01", "1"}, {"02", "2"}}, FirstTwo(text));
}

std::string SmsIntervalDigit(const std::string& text) {
    // As with GPRS, "00" is caught before the table lookup. Otherwise the full text is matched, so
    // "01 Hour" sends "5" and "24 Hour" sends "9".
    if (FirstTwo(text) == "00") return "0";
    return Lookup({{"01 Minute", "1"},
                   {"05 Minute", "2"},
                   {"15 Minute", "3"},
                   {"30 Minute", "4"},
                   {"01 Hour", "5"},
                   {"02 Hour", "6"},
                   {"06 Hour", "7"},
                   {"12 Hour", "8"},
                   {"24 Hour", "9"}},
                  text);
}

std::string ProtocolDigit(const std::string& text) {
    return Lookup({{"TCP", "0"}, {"UDP", "1"}}, text);
}

std::string FlowUnitDigit(const std::string& text) {
    return Lookup(
        {{"M3/H", "1"}, {"USGPM", "2"}, {"UKGPM", "3"}, {"LPM", "4"}, {"MLD", "5"}, {"MGDUS", "6"}},
        text);
}

// ---- Commands --------------------------------------------------------------

namespace {

SetupBuild Refuse(std::string message) { return CommandBuild::Refuse(std::move(message)); }

// A text field that would break the framing is refused before anything is built.
std::optional<SetupBuild> RefuseUnsafe(const char* field, const std::string& text) {
    // Returning an optional lets each builder write "if (auto r = ...) return *r;" and stop at the
    // first field that cannot be framed.
    if (auto refusal = FramingRefusal(field, text)) return Refuse(*refusal);
    return std::nullopt;
}

SetupBuild Build(int code, const std::string& password, const std::string& body, bool remember,
                 int forget = 0) {
    // Only remember=true asks CommandBuild to remember the command before it is sent. forget is
    // passed to CommandBuild::Send unchanged, and its default is 0.
    return CommandBuild::Send(code, DeviceCommand(password, body),
                              remember ? Remember::BeforeSend : Remember::No, forget);
}

}  // namespace

SetupBuild BuildModeCommand(const std::string& password, const std::string& status) {
    if (status.empty()) return Refuse("Operation Type is not select!");
    // The status comes from a fixed list, so only emptiness is checked. For example, "Sleep Mode"
    // builds "MO:1". This command is not remembered.
    return Build(SetupCode::Mode, password, "MO:" + ModeDigit(status), false);
}

SetupBuild BuildStationIdCommand(const std::string& password, const std::string& stationId) {
    if (stationId.empty()) return Refuse("Station ID  is error !");
    if (auto r = RefuseUnsafe("Station ID", stationId)) return *r;
    return Build(SetupCode::StationId, password, "ST:" + stationId, true);
}

SetupBuild BuildPasswordCommand(const std::string& password, const std::string& newQuery,
                                const std::string& newSetup) {
    if (newQuery.empty()) return Refuse("Device Query Password is NULL!");
    if (newSetup.empty()) return Refuse("Device Setup Password is NULL!");
    if (auto r = RefuseUnsafe("Device Query Password", newQuery)) return *r;
    if (auto r = RefuseUnsafe("Device Setup Password", newSetup)) return *r;
    // Both new passwords must be present and framable before anything is built. The body joins
    // them as "PS:<query>,<setup>", and the command is not remembered.
    return Build(SetupCode::Passwords, password, "PS:" + newQuery + "," + newSetup, false);
}

SetupBuild BuildDateTimeCommand(const std::string& password, const std::string& dateTime) {
    if (dateTime.empty()) return Refuse("Device DateTime is NULL!");
    if (auto r = RefuseUnsafe("Device DateTime", dateTime)) return *r;
    return Build(SetupCode::DateTime, password, "TM:" + dateTime, true);
}

SetupBuild BuildLoggingIntervalCommand(const std::string& password, const std::string& interval) {
    if (interval.empty()) return Refuse("Please select Data Logging Interval!");
    return Build(SetupCode::LoggingInterval, password, "SA:" + LoggingIntervalDigit(interval),
                 true);
}

SetupBuild BuildGprsUploadCommand(const std::string& password, const std::string& interval,
                                  const std::string& format, const std::string& count) {
    if (interval.empty()) return Refuse("Please select GPRS Upload Interval!");
    if (format.empty()) return Refuse("Please select GPRS Upload Type!");
    if (count.empty()) return Refuse("GPRS Upload Count is NULL!");
    // For example, "30 Second", "Packet Data" and "01" build "SD:01,1,1". The count only needs to
    // be non-empty; RecordCountDigit reads its first two characters.
    return Build(SetupCode::GprsUpload, password,
                 "SD:" + PadLeft(GprsIntervalCode(interval), 2) + "," + GprsFormatDigit(format) +
                     "," + RecordCountDigit(count),
                 true);
}

SetupBuild BuildSmsUploadCommand(const std::string& password, const std::string& interval,
                                 const std::string& number) {
    if (interval.empty()) return Refuse("Please select SMS Upload Interval!");
    if (number.empty()) return Refuse("Control Centre Number is NULL!");
    if (auto r = RefuseUnsafe("Control Centre Number", number)) return *r;
    // The number is closed with "!" before the interval digit, so "15 Minute" builds
    // "CP:<number>!,3".
    return Build(SetupCode::SmsUpload, password, "CP:" + number + "!," + SmsIntervalDigit(interval),
                 true);
}

SetupBuild BuildAlarmPhoneCommand(const std::string& password, int which,
                                  const std::string& number) {
    // Only 1 selects the first phone; any other value builds the command for phone 2.
    const bool first = which == 1;
    if (auto r = RefuseUnsafe(first ? "Alarm Phone 1" : "Alarm Phone 2", number)) return *r;
    // An empty number is sent too: it clears the device's alarm phone.
    return Build(first ? SetupCode::AlarmPhone1 : SetupCode::AlarmPhone2, password,
                 (first ? "AP1:" : "AP2:") + number + "!", true);
}

SetupBuild BuildAccessPointCommand(const std::string& password, const std::string& accessPoint,
                                   int model) {
    if (accessPoint.empty()) return Refuse("Access Point is NULL!");
    // The 29-character limit applies only to these two models and is checked before framing. Other
    // models are limited here only by emptiness and framing.
    if ((model == MODEL_TQ740_H || model == MODEL_TQ740_HX) && accessPoint.size() > 29)
        return Refuse("Access Point is too Long!");
    if (auto r = RefuseUnsafe("Access Point", accessPoint)) return *r;
    return Build(SetupCode::AccessPoint, password, "ID:" + accessPoint + "!", true);
}

SetupBuild BuildProtocolCommand(const std::string& password, const std::string& protocol) {
    if (protocol.empty()) return Refuse("Please select Connect Type!");
    return Build(SetupCode::Protocol, password, "IU:" + ProtocolDigit(protocol), true);
}

SetupBuild BuildServerPortCommand(const std::string& password, const std::string& port) {
    if (port.empty()) return Refuse("GPRS Port is NULL!");
    if (auto r = RefuseUnsafe("GPRS Port", port)) return *r;
    return Build(SetupCode::ServerPort, password, "IH:" + port, true);
}

SetupBuild BuildServerIpCommand(const std::string& password, const std::string& address) {
    if (address.empty() || address == "0.0.0.0") return Refuse("GPRS Server IP is NULL!");
    if (auto r = RefuseUnsafe("GPRS Server IP", address)) return *r;
    // The device keeps one server address: the domain name goes.
    return Build(SetupCode::ServerIp, password, "IP:" + address + "!", true, SetupCode::DomainName);
}

SetupBuild BuildDomainNameCommand(const std::string& password, const std::string& domain) {
    if (domain.empty()) return Refuse("Domain Name is NULL!");
    if (auto r = RefuseUnsafe("Domain Name", domain)) return *r;
    // This mirrors the server IP command: setting a domain name makes the command forget the
    // server IP.
    return Build(SetupCode::DomainName, password, "IY:" + domain + "!", true, SetupCode::ServerIp);
}

SetupBuild BuildAckIntervalCommand(const std::string& password, const std::string& interval) {
    if (interval.empty()) return Refuse("Acknowledge Interval is NULL!");
    if (auto r = RefuseUnsafe("Acknowledge Interval", interval)) return *r;
    return Build(SetupCode::AckInterval, password, "IT:" + interval, true);
}

SetupBuild BuildReconnectIntervalCommand(const std::string& password, const std::string& interval) {
    if (interval.empty()) return Refuse("Reconnect Interval is empty!");
    if (auto r = RefuseUnsafe("Reconnect Interval", interval)) return *r;
    return Build(SetupCode::ReconnectInterval, password, "IR:" + interval, true);
}

SetupBuild BuildModbusAddressCommand(const std::string& password, const std::string& address) {
    if (address.empty()) return Refuse("ModBus Address is empty!");
    if (auto r = RefuseUnsafe("ModBus Address", address)) return *r;
    return Build(SetupCode::ModbusAddress, password, "DR:" + address, true);
}

SetupBuild BuildFlowUnitCommand(const std::string& password, const std::string& unit) {
    if (unit.empty()) return Refuse("Please select Flow Rate Measuring Unit!");
    return Build(SetupCode::FlowUnit, password, "DW:" + FlowUnitDigit(unit), true);
}

SetupBuild BuildResetCommand(const std::optional<std::string>& servicePassword,
                             const std::string& settingsPath) {
    if (!servicePassword)
        return Refuse(
            "Device Service Password is NULL ,please set DeviceService in [Passwords] of " +
            settingsPath + "!");
    // A missing password and a present but unframable one get different messages, and both name
    // the settings file to edit.
    if (!IsFramingSafe(FieldKind::Password, *servicePassword))
        return Refuse(
            "Device Service Password is error ,please set DeviceService in [Passwords] of " +
            settingsPath + "!");
    // This command skips DeviceCommand and the setup password. The body is the service password
    // followed by "#RESET#", with no remember mode.
    return CommandBuild::Send(SetupCode::Reset, *servicePassword + "#RESET#");
}

// ---- Field checks ----------------------------------------------------------

namespace {

FieldFix PadSix(const std::string& text, const char* message, bool errorBox) {
    // Pads or refuses to six characters; errorBox is true only for the station ID check.
    return PadOrRefuse(text, 6, message, errorBox);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

FieldFix CheckStationIdField(const std::string& text) {
    return PadSix(text, "TStation ID is Six digits!", true);
}

FieldFix CheckEnquiryPasswordField(const std::string& text) {
    return PadSix(text, "Enquiry Password  is error !", false);
}

FieldFix CheckSetupPasswordField(const std::string& text) {
    return PadSix(text, "Setup Password  is error !", false);
}

FieldFix CheckControlCentreNumberField(const std::string& text) {
    if (text.empty()) return {};
    // The first character may be "+" or a digit, and every later character must be a digit. So
    // "+12" passes, while "1+2" fails at index 1. An empty text passes.
    bool ok = text[0] == '+' || IsDigit(text[0]);
    for (std::size_t i = 1; ok && i < text.size(); ++i) ok = IsDigit(text[i]);
    if (ok) return {};
    return {"PhoneNumber is error!", false, std::string()};
}

FieldFix CheckIntervalField(const std::string& text) { return PadNumber(text, 4); }

FieldFix CheckModbusAddressField(const std::string& text) { return PadField(text, 3); }

FieldFix CheckPhoneLength(const std::string& text, int model) {
    // The phone book's own length rule.
    if (const auto refusal = PhoneLengthRefusal(text, model))
        return {*refusal, false, std::string()};
    return {};
}

FieldFix CheckAccessPointLength(const std::string& text) {
    // Exactly 34 characters passes. Note that BuildAccessPointCommand refuses anything over 29 on
    // two models.
    if (text.size() > 34) return {"Access point over 34 Number!", false, std::string()};
    return {};
}

// Year, month, day, hour and minute in two digits each with no separators, taken in the PC's local
// time zone.
std::string ClockText(std::time_t now) { return FormatLocalTime("%y%m%d%H%M", now); }
