#pragma once
// The Device Setup page's commands, without widgets: the contents of its
// lists, the digits the device takes for the list texts, the field checks and
// every set command built from the page's field texts.
//
// A set command is: setup password "#" key ":" fields "#". The free-text
// fields (phone numbers, access point, addresses) end with "!". The reset
// carries the device service password of the settings instead.

#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "link/CommandBuild.h"
#include "link/CommandState.h"

// The page's command codes are SetupCode in link/CommandCodes.h.

// ---- Lists -----------------------------------------------------------------

// Models whose interval lists have the short steps ("01 Minute" logging,
// "05 Second" and "15 Second" GPRS upload): 0, 3, 6 and 7.
bool IsShortStepModel(int model);

// The entries of each list in their order; a list index is a position here.
std::vector<std::string> OperationStatusEntries();
std::vector<std::string> HourEntries();
std::vector<std::string> LoggingIntervalEntries(int model);
std::vector<std::string> GprsUploadIntervalEntries(int model);
std::vector<std::string> GprsDataFormatEntries();
std::vector<std::string> SmsUploadIntervalEntries();
std::vector<std::string> ProtocolEntries();
std::vector<std::string> AlarmTypeEntries();
std::vector<std::string> RecordCountEntries();
std::vector<std::string> FlowUnitEntries();

// The digits sent for a list text; empty for a text not in the list.
std::string ModeDigit(const std::string& text);
std::string LoggingIntervalDigit(const std::string& text);  // by the first two characters
std::string GprsIntervalCode(const std::string& text);      // two digits
std::string GprsFormatDigit(const std::string& text);
std::string RecordCountDigit(const std::string& text);  // by the first two characters
std::string SmsIntervalDigit(const std::string& text);
std::string ProtocolDigit(const std::string& text);
std::string FlowUnitDigit(const std::string& text);

// ---- Commands --------------------------------------------------------------

// A built command of the page, or its refusal (sent through CDialogPage::Send).
using SetupCommand = PageCommand;
using SetupBuild = CommandBuild;

// Each takes the selected device's setup password and the field texts.
SetupBuild BuildModeCommand(const std::string& password, const std::string& status);
SetupBuild BuildStationIdCommand(const std::string& password, const std::string& stationId);
SetupBuild BuildPasswordCommand(const std::string& password, const std::string& newQuery,
                                const std::string& newSetup);
SetupBuild BuildDateTimeCommand(const std::string& password, const std::string& dateTime);
SetupBuild BuildLoggingIntervalCommand(const std::string& password, const std::string& interval);
SetupBuild BuildGprsUploadCommand(const std::string& password, const std::string& interval,
                                  const std::string& format, const std::string& count);
SetupBuild BuildSmsUploadCommand(const std::string& password, const std::string& interval,
                                 const std::string& number);
// which: 1 or 2.
SetupBuild BuildAlarmPhoneCommand(const std::string& password, int which,
                                  const std::string& number);
SetupBuild BuildAccessPointCommand(const std::string& password, const std::string& accessPoint,
                                   int model);
SetupBuild BuildProtocolCommand(const std::string& password, const std::string& protocol);
SetupBuild BuildServerPortCommand(const std::string& password, const std::string& port);
SetupBuild BuildServerIpCommand(const std::string& password, const std::string& address);
SetupBuild BuildDomainNameCommand(const std::string& password, const std::string& domain);
SetupBuild BuildAckIntervalCommand(const std::string& password, const std::string& interval);
SetupBuild BuildReconnectIntervalCommand(const std::string& password, const std::string& interval);
SetupBuild BuildModbusAddressCommand(const std::string& password, const std::string& address);
SetupBuild BuildFlowUnitCommand(const std::string& password, const std::string& unit);
// The service password comes from the settings file at settingsPath; without
// a usable one the reset is refused.
SetupBuild BuildResetCommand(const std::optional<std::string>& servicePassword,
                             const std::string& settingsPath);

// The reset's confirmation.
inline constexpr const char* kResetWarning = "This operation will initialize all the settings!\n";
inline constexpr const char* kResetWarningCaption = "Attention";

// ---- Field checks ----------------------------------------------------------

FieldFix CheckStationIdField(const std::string& text);
FieldFix CheckEnquiryPasswordField(const std::string& text);
FieldFix CheckSetupPasswordField(const std::string& text);
FieldFix CheckControlCentreNumberField(const std::string& text);
// Acknowledge and reconnect intervals: four digits.
FieldFix CheckIntervalField(const std::string& text);
FieldFix CheckModbusAddressField(const std::string& text);
// Alarm phones and the control centre number, on every change.
FieldFix CheckPhoneLength(const std::string& text, int model);
FieldFix CheckAccessPointLength(const std::string& text);

// The PC clock as the device takes it: "%y%m%d%H%M" in local time.
std::string ClockText(std::time_t now);
