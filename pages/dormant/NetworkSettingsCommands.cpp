/*
 * Builds the setup commands and field checks of the network and power-meter settings page. Each
 * Build function refuses at the first empty required selection or text, or hands a key prefix and
 * the field text to a shared builder (BuildPlainCommand, BuildFieldCommand, BuildBandCommand)
 * under this page's NetworkCode. Commands that other pages share are built by their shared builder
 * and passed through Recoded with the NetworkCode. Nothing is kept between calls, so the functions
 * can be called in any order. Field checks return a default FieldFix when the text passes and a
 * FieldFix carrying the message otherwise.
 */
#include "pages/dormant/NetworkSettingsCommands.h"

#include "link/CommandState.h"
#include "link/FieldRules.h"
#include "link/Text.h"
#include "storage/phone_book/PhoneBookFields.h"

namespace {

// Shortens every refusal below to one call; the message is moved on unchanged.
SetupBuild Refuse(std::string message) { return CommandBuild::Refuse(std::move(message)); }

}  // namespace

// The GPRS upload command takes its first value from here.
std::string NetworkUploadIntervalDigit(const std::string& text) {
    // The same digits as the SMS upload interval.
    return SmsIntervalDigit(text);
}

// The brace list gives the key, the message for an empty field and the field's name. The fourth
// value is true only on the access point and domain name lists.
SetupBuild BuildNetworkStationIdCommand(const std::string& password, const std::string& stationId) {
    return BuildFieldCommand(NetworkCode::StationId, password,
                             {"ST", "Station ID  is error !", "Station ID"}, stationId);
}

SetupBuild BuildNetworkPasswordCommand(const std::string& password, const std::string& newQuery,
                                       const std::string& newSetup) {
    // The shared password builder does the work; Recoded carries its result under
    // NetworkCode::Passwords.
    return Recoded(BuildPasswordCommand(password, newQuery, newSetup), NetworkCode::Passwords);
}

SetupBuild BuildNetworkDateTimeCommand(const std::string& password, const std::string& dateTime) {
    return BuildFieldCommand(NetworkCode::DateTime, password,
                             {"TM", "Device DateTime is NULL!", "Device DateTime"}, dateTime);
}

SetupBuild BuildNetworkLoggingIntervalCommand(const std::string& password,
                                              const std::string& interval) {
    // An empty text means no list entry is selected, and it is refused before LoggingIntervalDigit
    // is asked for a digit.
    if (interval.empty()) return Refuse("Please select Data Logging Interval!");
    return BuildPlainCommand(NetworkCode::LoggingInterval, password,
                             "SA:" + LoggingIntervalDigit(interval));
}

SetupBuild BuildNetworkGprsUploadCommand(const std::string& password, const std::string& interval,
                                         const std::string& format, const std::string& count) {
    // The checks run in field order, so only the first empty field's message is given: with
    // interval and format both empty, only the interval message appears.
    if (interval.empty()) return Refuse("Please select GPRS Upload Interval!");
    if (format.empty()) return Refuse("Please select GPRS Upload Type!");
    if (count.empty()) return Refuse("GPRS Upload Count is NULL!");
    // The three list digits are joined by commas after "SD:". The interval "01 Minute" gives
    // "SD:1," followed by the format and count digits.
    return BuildPlainCommand(NetworkCode::GprsUpload, password,
                             "SD:" + NetworkUploadIntervalDigit(interval) + "," +
                                 GprsFormatDigit(format) + "," + RecordCountDigit(count));
}

SetupBuild BuildUploadTimeCommand(const std::string& password, const std::string& hour) {
    // Unlike the other lists, the hour text is sent after "SK:" exactly as it stands, with no
    // digit lookup.
    if (hour.empty()) return Refuse("Please select Upload Time!");
    return BuildPlainCommand(NetworkCode::UploadTime, password, "SK:" + hour);
}

SetupBuild BuildNetworkSmsUploadCommand(const std::string& password, const std::string& interval,
                                        const std::string& number) {
    // The shared SMS upload builder, carried under this page's code.
    return Recoded(BuildSmsUploadCommand(password, interval, number), NetworkCode::SmsUpload);
}

SetupBuild BuildNetworkAccessPointCommand(const std::string& password,
                                          const std::string& accessPoint) {
    // The key here is "ID"; the flag set to true matches the domain name list.
    return BuildFieldCommand(NetworkCode::AccessPoint, password,
                             {"ID", "Access Point is NULL!", "Access Point", true}, accessPoint);
}

SetupBuild BuildNetworkServerIpCommand(const std::string& password, const std::string& address) {
    // address is already the field's text from IpAddressText; the shared builder takes it from
    // there.
    return Recoded(BuildServerIpCommand(password, address), NetworkCode::ServerIp);
}

SetupBuild BuildNetworkServerPortCommand(const std::string& password, const std::string& port) {
    // Port, acknowledge interval and reconnect interval use the same field builder under keys
    // "IH", "IT" and "IR".
    return BuildFieldCommand(NetworkCode::ServerPort, password,
                             {"IH", "GPRS Port is NULL!", "GPRS Port"}, port);
}

SetupBuild BuildNetworkDomainNameCommand(const std::string& password, const std::string& domain) {
    return BuildFieldCommand(NetworkCode::DomainName, password,
                             {"IY", "Domain Name is NULL!", "Domain Name", true}, domain);
}

SetupBuild BuildNetworkProtocolCommand(const std::string& password, const std::string& protocol) {
    if (protocol.empty()) return Refuse("Please select Connect Type!");
    return BuildPlainCommand(NetworkCode::Protocol, password, "IU:" + ProtocolDigit(protocol));
}

SetupBuild BuildNetworkAckIntervalCommand(const std::string& password,
                                          const std::string& interval) {
    return BuildFieldCommand(NetworkCode::AckInterval, password,
                             {"IT", "Acknowledge Interval is NULL!", "Acknowledge Interval"},
                             interval);
}

SetupBuild BuildNetworkReconnectIntervalCommand(const std::string& password,
                                                const std::string& interval) {
    return BuildFieldCommand(NetworkCode::ReconnectInterval, password,
                             {"IR", "Reconnect Interval is NULL!", "Reconnect Interval"}, interval);
}

SetupBuild BuildPowerMeterCommand(const std::string& password, int meter, bool read,
                                  const std::string& number) {
    // For meter 2 this message reads "Power Meter # 2 is NULL!".
    if (number.empty()) return Refuse(CFormat("Power Meter # %d is NULL!", meter));
    // Any refusal from FramingRefusal replaces the command, and its text names the meter.
    if (auto refusal = FramingRefusal(CFormat("Power Meter #%d", meter), number))
        return Refuse(*refusal);
    // meter must be 1 to 4, because it offsets PowerMeter1 into four consecutive codes. For meter
    // 3 with the box checked and number "000000001234", the text is "BE3:1,000000001234" under
    // PowerMeter1 + 2.
    return BuildPlainCommand(NetworkCode::PowerMeter1 + meter - 1, password,
                             CFormat("BE%d:%s,", meter, read ? "1" : "0") + number);
}

SetupBuild BuildNetworkResetCommand(const std::optional<std::string>& servicePassword,
                                    const std::string& settingsPath) {
    // The optional service password and the settings path go straight to the shared reset builder.
    return Recoded(BuildResetCommand(servicePassword, settingsPath), NetworkCode::Reset);
}

SetupBuild BuildNetworkBandCommand(const std::string& password, const std::string& band) {
    // The band builder takes the code itself, so no Recoded is needed.
    return BuildBandCommand(NetworkCode::Band, password, band);
}

FieldFix CheckNetworkStationIdField(const std::string& text) {
    // Pads the text to four characters or refuses it, using the same message as the station ID
    // command.
    return PadOrRefuse(text, 4, "Station ID  is error !");
}

FieldFix CheckPowerMeterField(const std::string& text, int meter) {
    // Twelve characters per meter; for meter 2 the message reads "Power Meter #2  is error !".
    return PadOrRefuse(text, 12, CFormat("Power Meter #%d  is error !", meter));
}

FieldFix CheckNetworkPhoneLength(const std::string& text) {
    // The 19-character rule of the phone book, whatever the model index.
    if (auto refusal = PhoneLengthRefusal(text, MODEL_VELKOR)) return {*refusal, false, ""};
    // A default FieldFix leaves the text as typed.
    return {};
}

FieldFix CheckNetworkAccessPointLength(const std::string& text) {
    // Exactly 34 characters passes; 35 or more is refused.
    if (text.size() > 34) return {"Access Point over 34 Number!", false, std::string()};
    return {};
}
