#pragma once
// The commands and field checks of the network and power-meter settings page
// of the second hidden tab control, without widgets. The page covers the
// Device Setup page's ground with its own codes, lists and texts, a
// four-character station ID, an upload hour, four power meters and the GSM
// band; it remembers no command. The page is CSet9 (Set9.h).

#include <optional>
#include <string>
#include <vector>

#include "link/CommandCodes.h"
#include "pages/dormant/DormantCommands.h"

constexpr int kPowerMeterCount = 4;

// ---- Lists -----------------------------------------------------------------

// The upload intervals, data format, record count, protocol and upload hour
// are the Device Setup page's lists; the logging interval is
// DormantLoggingIntervalEntries.
// One digit for the GPRS upload interval: "00" 0, "01 Minute" 1 ... "24 Hour" 9.
std::string NetworkUploadIntervalDigit(const std::string& text);

// ---- Commands --------------------------------------------------------------

// Each takes the selected device's setup password and the field texts.
SetupBuild BuildNetworkStationIdCommand(const std::string& password, const std::string& stationId);
SetupBuild BuildNetworkPasswordCommand(const std::string& password, const std::string& newQuery,
                                       const std::string& newSetup);
SetupBuild BuildNetworkDateTimeCommand(const std::string& password, const std::string& dateTime);
SetupBuild BuildNetworkLoggingIntervalCommand(const std::string& password,
                                              const std::string& interval);
SetupBuild BuildNetworkGprsUploadCommand(const std::string& password, const std::string& interval,
                                         const std::string& format, const std::string& count);
SetupBuild BuildUploadTimeCommand(const std::string& password, const std::string& hour);
SetupBuild BuildNetworkSmsUploadCommand(const std::string& password, const std::string& interval,
                                        const std::string& number);
SetupBuild BuildNetworkAccessPointCommand(const std::string& password,
                                          const std::string& accessPoint);
// address: the text of the IP-address field (IpAddressText).
SetupBuild BuildNetworkServerIpCommand(const std::string& password, const std::string& address);
SetupBuild BuildNetworkServerPortCommand(const std::string& password, const std::string& port);
SetupBuild BuildNetworkDomainNameCommand(const std::string& password, const std::string& domain);
SetupBuild BuildNetworkProtocolCommand(const std::string& password, const std::string& protocol);
SetupBuild BuildNetworkAckIntervalCommand(const std::string& password, const std::string& interval);
SetupBuild BuildNetworkReconnectIntervalCommand(const std::string& password,
                                                const std::string& interval);
// meter: 1 to 4; read: the meter's "Read" box.
SetupBuild BuildPowerMeterCommand(const std::string& password, int meter, bool read,
                                  const std::string& number);
// The device service password of the settings, sent at once: no confirmation.
SetupBuild BuildNetworkResetCommand(const std::optional<std::string>& servicePassword,
                                    const std::string& settingsPath);
SetupBuild BuildNetworkBandCommand(const std::string& password, const std::string& band);

// ---- Field checks ----------------------------------------------------------

// Four characters, padded with "0".
FieldFix CheckNetworkStationIdField(const std::string& text);
// Twelve characters, padded with "0"; meter 1 to 4.
FieldFix CheckPowerMeterField(const std::string& text, int meter);
// More than 19 characters, for every model.
FieldFix CheckNetworkPhoneLength(const std::string& text);
FieldFix CheckNetworkAccessPointLength(const std::string& text);
