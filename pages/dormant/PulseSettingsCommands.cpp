/*
 * Builds the commands and field checks of the pulse and relay settings page. Each function checks
 * its inputs, refuses with a message at the first empty selection, and otherwise builds the
 * command text under a PulseCode. Per-input and per-relay commands offset the first code by the
 * 1-based number. Shared commands come from their common builder through Recoded. No state is kept
 * between calls.
 */
#include "pages/dormant/PulseSettingsCommands.h"

#include "link/FieldRules.h"
#include "link/Text.h"

namespace {

SetupBuild Refuse(std::string message) { return CommandBuild::Refuse(std::move(message)); }

// An empty text passes, so a blank field raises no message. Any other length than six, such as
// five characters, is refused without padding, unlike PadOrRefuse.
FieldFix ExactlySix(const std::string& text, const char* message) {
    if (text.empty() || text.size() == 6) return {};
    return {message, false, std::string()};
}

}  // namespace

SetupBuild BuildPulsePasswordCommand(const std::string& password, const std::string& newQuery,
                                     const std::string& newSetup) {
    // The shared password builder, carried under PulseCode::Passwords.
    return Recoded(BuildPasswordCommand(password, newQuery, newSetup), PulseCode::Passwords);
}

SetupBuild BuildPulseLoggingIntervalCommand(const std::string& password,
                                            const std::string& interval) {
    // An empty interval is refused before a digit is looked up; the text is "SA:" followed by that
    // digit.
    if (interval.empty()) return Refuse("Please select Data Logging Interval!");
    return BuildPlainCommand(PulseCode::LoggingInterval, password,
                             "SA:" + LoggingIntervalDigit(interval));
}

SetupBuild BuildPulseServerIpCommand(const std::string& password, const std::string& address) {
    return Recoded(BuildServerIpCommand(password, address), PulseCode::ServerIp);
}

SetupBuild BuildPulseDomainNameCommand(const std::string& password, const std::string& domain) {
    return BuildFieldCommand(PulseCode::DomainName, password,
                             {"YM", "Domain Name is NULL!", "Domain Name", true}, domain);
}

SetupBuild BuildPulseGprsUploadCommand(const std::string& password, const std::string& interval,
                                       const std::string& format) {
    // The interval is checked before the format. Unlike the network page, "SD:" carries two values
    // and no record count.
    if (interval.empty()) return Refuse("Please select GPRS Upload Interval!");
    if (format.empty()) return Refuse("Please select GPRS Upload Type!");
    // One digit per interval, as the SMS upload interval takes it.
    return BuildPlainCommand(PulseCode::GprsUpload, password,
                             "SD:" + SmsIntervalDigit(interval) + "," + GprsFormatDigit(format));
}

SetupBuild BuildPulseStartCommand(const std::string& password, int input,
                                  const std::string& start) {
    // For input 2 the key is "LP2" and the code is PulseStart1 + 1.
    const std::string key = CFormat("LP%d", input);
    const std::string empty = CFormat("Digital Input Channel %d Alert Low is NULL!", input);
    const std::string name = CFormat("Digital Input %d", input);
    // The c_str pointers stay valid because key, empty and name outlive the call.
    return BuildFieldCommand(PulseCode::PulseStart1 + input - 1, password,
                             {key.c_str(), empty.c_str(), name.c_str()}, start);
}

SetupBuild BuildRelayCommand(const std::string& password, int relay, bool on) {
    // Relay 1 selects the Relay1 codes and any other number selects the Relay2 codes. Relay 2
    // switched on sends "O2:1".
    const int code = relay == 1 ? (on ? PulseCode::Relay1On : PulseCode::Relay1Off)
                                : (on ? PulseCode::Relay2On : PulseCode::Relay2Off);
    return BuildPlainCommand(code, password, CFormat("O%d:%d", relay, on ? 1 : 0));
}

SetupBuild BuildTimeLapseCommand(const std::string& password, int relay, const std::string& lapse) {
    // For relay 1 the key is "OT1" and the code is TimeLapse1.
    const std::string key = CFormat("OT%d", relay);
    const std::string empty = CFormat("Channel %d Time Lapsew is NULL!", relay);
    const std::string name = CFormat("Channel %d Time Lapse", relay);
    return BuildFieldCommand(PulseCode::TimeLapse1 + relay - 1, password,
                             {key.c_str(), empty.c_str(), name.c_str()}, lapse);
}

SetupBuild BuildAlarmLinkCommand(const std::string& password, int relay,
                                 const std::array<bool, kAlarmLinkCount>& linked) {
    std::string flags;
    // One character per box in array order. With A1 and P2 checked the flags are "10000100", so
    // relay 2 sends "OC2:10000100".
    for (bool on : linked) flags += on ? '1' : '0';
    return BuildPlainCommand(PulseCode::AlarmLink1 + relay - 1, password,
                             CFormat("OC%d:", relay) + flags);
}

SetupBuild BuildPulseBandCommand(const std::string& password, const std::string& band) {
    // The band builder takes PulseCode::Band directly.
    return BuildBandCommand(PulseCode::Band, password, band);
}

FieldFix CheckPulseEnquiryPasswordField(const std::string& text) {
    // Both password fields share the six-character rule; only the message differs.
    return ExactlySix(text, "Enquiry Password  is error !");
}

FieldFix CheckPulseSetupPasswordField(const std::string& text) {
    return ExactlySix(text, "Setup Password  is error !");
}

FieldFix CheckTimeLapseField(const std::string& text) {
    // Pads the text to four characters or refuses it.
    return PadOrRefuse(text, 4, "Time Lapse is error !");
}
