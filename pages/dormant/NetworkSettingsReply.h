#pragma once
// Reading the device's texts for the network and power-meter settings page,
// without widgets: the device properties, the four power meters and the GPRS
// network from a "#STC:" status block. Each key is searched in the whole
// reply (its first occurrence); a value is cut at its fixed width or at the
// next ";", and never read past the end of the reply. A field without a value
// was not in the reply and stays as it is on the page; a list index outside
// its list (-1) leaves the list without a selection. The page is CSet9
// (Set9.h).

#include <array>
#include <optional>
#include <string>

#include "pages/dormant/NetworkSettingsCommands.h"

struct NetworkDeviceFields {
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
    std::optional<int> m_nUploadTime;
    // The "XH:" value times 100 / 25: 25 is a full bar, a larger value lies
    // above the bar's range.
    std::optional<int> m_nSignal;

    bool operator==(const NetworkDeviceFields&) const = default;
};

struct PowerMeterRow {
    bool m_bRead = false;  // the "Read" box
    std::string m_strNumber;

    bool operator==(const PowerMeterRow&) const = default;
};

struct PowerMeterFields {
    std::optional<std::string> m_strStationId;
    std::array<std::optional<PowerMeterRow>, kPowerMeterCount> m_rows;

    bool operator==(const PowerMeterFields&) const = default;
};

struct NetworkFields {
    std::optional<std::string> m_strStationId;
    std::optional<std::string> m_strAccessPoint;
    std::optional<std::string> m_strServerIp;  // the field's text (IpAddressText)
    std::optional<std::string> m_strDomainName;
    std::optional<std::string> m_strServerPort;
    std::optional<int> m_nProtocol;
    // Lamps "GSM Module", "SIM Card" and "GPRS Network": lit or not.
    std::optional<std::array<bool, 3>> m_moduleLamps;
    // Connection type: true lights "Fixed IP", false "Domain".
    std::optional<bool> m_bFixedIp;
    std::optional<std::string> m_strReconnectInterval;
    std::optional<std::string> m_strAckInterval;
    // Always set: without "PL:" the band list shows the dual-band 900E/1800 entry.
    int m_nBand = 0;

    bool operator==(const NetworkFields&) const = default;
};

NetworkDeviceFields ReadNetworkDeviceProperties(const std::string& reply);
PowerMeterFields ReadPowerMeters(const std::string& reply);
NetworkFields ReadNetworkSettings(const std::string& reply);

// What the info list shows of a reply: the whole text, its passwords masked.
std::string NetworkInfoText(const std::string& reply);
