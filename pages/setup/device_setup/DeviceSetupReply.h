#pragma once
// Reading the device's texts for the Device Setup page, without widgets: the
// read-back of parameter block 1 ("#STC1:") into the page's field values and
// the set commands to remember, and the short texts for the Info box.

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The fields that a "#STC1:" reply fills. A field without a value was not in
// the reply and stays as it is on the page. A list index of -1 (or one beyond
// the list) leaves the list without a selection.
struct Read1Fields {
    std::optional<std::string> m_strStationId;
    std::optional<std::string> m_strDateTime;
    std::optional<std::string> m_strEnquiryPassword;
    std::optional<std::string> m_strSetupPassword;
    std::optional<int> m_nLoggingInterval;
    std::optional<int> m_nGprsInterval;
    std::optional<int> m_nGprsFormat;
    std::optional<int> m_nRecordCount;
    std::optional<std::string> m_strControlCentre;
    std::optional<int> m_nSmsInterval;
    std::optional<std::string> m_strAlarmPhone1;
    std::optional<std::string> m_strAlarmPhone2;
    std::optional<std::string> m_strModbusAddress;
    std::optional<std::string> m_strAccessPoint;
    std::optional<std::string> m_strServerIp;
    std::optional<std::string> m_strDomainName;
    std::optional<std::string> m_strServerPort;
    std::optional<std::string> m_strAckInterval;
    std::optional<std::string> m_strReconnectInterval;
    std::optional<int> m_nProtocol;
    // Lamps "GSM Module", "SIM Card" and "GSM Network": lit or not.
    std::optional<std::array<bool, 3>> m_moduleLamps;
    // Network connection type: true lights "Fixed IP", false "Domain".
    std::optional<bool> m_bFixedIp;
    std::optional<int> m_nFlowUnit;
    // Position of the signal bar (may lie above its range of 100).
    std::optional<int> m_nSignal;

    bool operator==(const Read1Fields&) const = default;
};

struct Read1Result {
    Read1Fields fields;
    // The set commands that match the device's settings, in key order.
    std::vector<std::pair<int, std::string>> remembered;
    // Codes whose remembered commands no longer match the device.
    std::vector<int> forgotten;
};

// Reads block 1 for a model index, building the commands with the selected
// device's setup password. Each key is searched in the whole reply (its first
// occurrence); the keys do not depend on each other.
Read1Result ReadBlock1(const std::string& reply, int model, const std::string& setupPassword);

// Signal bar position for the "XH:" value: 0 for 0 and 99 (no signal), else
// value * 100 / 30.
int SignalPosition(long value);

// The text the Info box shows for the version reply or the kept reset reply:
// the reset's answer, whatever line ends frame it, as the program's notice;
// any other text as it came.
std::string InitReplyText(const std::string& reply);

// The four characters after "#STC:", or nullopt without that key.
std::optional<std::string> StationIdFromStc(const std::string& reply);
