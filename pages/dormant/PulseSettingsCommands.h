#pragma once
// The commands and field checks of the pulse and relay settings page of the
// first hidden tab control, without widgets: passwords, logging interval,
// server address, upload, four pulse start values, two relays with their time
// lapses and associated alarms, and the GSM band. It remembers no command.
// The page is CSet5 (Set5.h).

#include <array>
#include <string>
#include <vector>

#include "link/CommandCodes.h"
#include "pages/dormant/DormantCommands.h"

constexpr int kPulseInputCount = 4;
constexpr int kPulseRelayCount = 2;
// Associated alarms of a relay: "A1" to "A4", "P1" to "P4".
constexpr int kAlarmLinkCount = 8;

// ---- Commands --------------------------------------------------------------

// Each takes the selected device's setup password and the field texts.
SetupBuild BuildPulsePasswordCommand(const std::string& password, const std::string& newQuery,
                                     const std::string& newSetup);
SetupBuild BuildPulseLoggingIntervalCommand(const std::string& password,
                                            const std::string& interval);
// address: the text of the IP-address field (IpAddressText).
SetupBuild BuildPulseServerIpCommand(const std::string& password, const std::string& address);
SetupBuild BuildPulseDomainNameCommand(const std::string& password, const std::string& domain);
SetupBuild BuildPulseGprsUploadCommand(const std::string& password, const std::string& interval,
                                       const std::string& format);
// input: 1 to 4.
SetupBuild BuildPulseStartCommand(const std::string& password, int input, const std::string& start);
// relay: 1 or 2.
SetupBuild BuildRelayCommand(const std::string& password, int relay, bool on);
SetupBuild BuildTimeLapseCommand(const std::string& password, int relay, const std::string& lapse);
// The eight boxes of the relay's row, "A1" first, as they stand when sent.
SetupBuild BuildAlarmLinkCommand(const std::string& password, int relay,
                                 const std::array<bool, kAlarmLinkCount>& linked);
SetupBuild BuildPulseBandCommand(const std::string& password, const std::string& band);

// ---- Field checks ----------------------------------------------------------

// Exactly six characters, never padded.
FieldFix CheckPulseEnquiryPasswordField(const std::string& text);
FieldFix CheckPulseSetupPasswordField(const std::string& text);
// Four characters, padded with "0".
FieldFix CheckTimeLapseField(const std::string& text);
