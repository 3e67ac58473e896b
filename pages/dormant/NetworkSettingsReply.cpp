/*
 * Reads a device status reply into the value structs of the network and power-meter page. Fixed
 * cuts a value of set width after a key's first occurrence, GetValueUpTo reads up to a separator,
 * and Index turns a value's leading digits into a list position. Each Read function fills only the
 * members whose key it finds, so a missing key leaves the member nullopt. NetworkInfoText decides
 * what the info list shows of a reply.
 */
#include "pages/dormant/NetworkSettingsReply.h"

#include <algorithm>

#include "link/DataLog.h"
#include "link/ReplyParse.h"
#include "link/Text.h"
#include "pages/setup/device_setup/DeviceSetupReply.h"

namespace {

// Up to count characters from start; fewer when the text ends first.
std::string Mid(const std::string& text, std::size_t start, std::size_t count) {
    // std::string::substr throws when the start is past the end; returning an empty string here
    // lets short replies pass.
    if (start >= text.size()) return {};
    return text.substr(start, count);
}

// The fixed-width value after the first key; nullopt without the key.
std::optional<std::string> Fixed(const std::string& reply, const std::string& key,
                                 std::size_t width, std::size_t skip = 0) {
    const std::size_t pos = reply.find(key);
    if (pos == std::string::npos) return std::nullopt;
    // skip steps over characters after the key. "PS:" with width 6 and skip 7 reads the six
    // characters that follow the query password and one more character.
    return Mid(reply, pos + key.size() + skip, width);
}

// A list index read from the leading digits of a value; -1 outside the list.
std::optional<int> Index(const std::optional<std::string>& value, std::size_t size) {
    if (!value) return std::nullopt;
    const long index = AtoL(*value);
    // The leading digits decide the index: "3" in a list of 10 gives 3, "12" gives -1. The result
    // is nullopt only when the value itself is missing.
    return index >= 0 && static_cast<std::size_t>(index) < size ? static_cast<int>(index) : -1;
}

constexpr int kDefaultBand = 5;  // "Dual-band mode 900E (extended) / 1800 MHz"

}  // namespace

NetworkDeviceFields ReadNetworkDeviceProperties(const std::string& reply) {
    NetworkDeviceFields f;
    f.m_strStationId = StationIdFromStc(reply);
    f.m_strDateTime = Fixed(reply, "TM:", 10);
    // The setup password is read only when the query password was found.
    if (auto query = Fixed(reply, "PS:", 6)) {
        f.m_strEnquiryPassword = *query;
        f.m_strSetupPassword = Fixed(reply, "PS:", 6, 7);
    }
    f.m_nLoggingInterval = Index(Fixed(reply, "SA:", 1), DormantLoggingIntervalEntries().size());
    // Width 0 only tests whether "SD:" is present. The three digits sit at offsets 0, 2 and 4
    // after the key, so "SD:1,2,3" gives 1, 2 and 3.
    if (Fixed(reply, "SD:", 0)) {
        f.m_nGprsInterval = Index(Fixed(reply, "SD:", 1), SmsUploadIntervalEntries().size());
        f.m_nGprsFormat = Index(Fixed(reply, "SD:", 1, 2), GprsDataFormatEntries().size());
        f.m_nRecordCount = Index(Fixed(reply, "SD:", 1, 4), RecordCountEntries().size());
    }
    std::size_t comma = 0;
    // comma receives the separator's position, and the SMS interval is the single character right
    // after it.
    if (auto number = GetValueUpTo(reply, "CP:", ",", &comma)) {
        f.m_strControlCentre = *number;
        f.m_nSmsInterval = Index(Mid(reply, comma + 1, 1), SmsUploadIntervalEntries().size());
    }
    // The two-character hour, for example "07", gives index 7.
    f.m_nUploadTime = Index(Fixed(reply, "SK:", 2), HourEntries().size());
    if (auto signal = GetValueUpTo(reply, "XH:")) {
        // Bounded first: a garbled value must not overflow the product.
        const long value = std::clamp(AtoL(*signal), -1'000'000L, 1'000'000L);
        // For "XH:20" this gives 20 * 100 / 25 = 80.
        f.m_nSignal = static_cast<int>(value * 100 / 25);
    }
    return f;
}

PowerMeterFields ReadPowerMeters(const std::string& reply) {
    PowerMeterFields f;
    f.m_strStationId = StationIdFromStc(reply);
    for (int n = 1; n <= kPowerMeterCount; ++n) {
        const std::string key = CFormat("BE%d:", n);
        std::size_t comma = 0;
        // The flag is the text between the key and the comma; a meter without its key keeps a
        // nullopt row.
        const auto flag = GetValueUpTo(reply, key, ",", &comma);
        if (!flag) continue;
        int semi = -1;
        // The number runs from just past the comma to the next ";". When there is no ";", semi
        // stays negative and the row is skipped.
        std::string number = GetTextBefore(reply, ";", static_cast<int>(comma + 1), &semi);
        if (semi < 0) continue;
        // Only the flag "1" checks the box; any other flag leaves it clear.
        f.m_rows[static_cast<std::size_t>(n - 1)] = PowerMeterRow{*flag == "1", std::move(number)};
    }
    return f;
}

NetworkFields ReadNetworkSettings(const std::string& reply) {
    NetworkFields f;
    f.m_strStationId = StationIdFromStc(reply);
    f.m_strAccessPoint = GetValueUpTo(reply, "ID:");
    if (auto ip = GetValueUpTo(reply, "IP:")) f.m_strServerIp = IpAddressText(*ip);
    f.m_strDomainName = GetValueUpTo(reply, "IY:");
    f.m_strServerPort = GetValueUpTo(reply, "IH:");
    f.m_nProtocol = Index(Fixed(reply, "IU:", 1), ProtocolEntries().size());
    if (auto er = Fixed(reply, "ER:", 3)) {
        // "0" is the good state of each: module present, SIM card, network.
        std::array<bool, 3> lamps{};
        // A value shorter than three characters gives empty slices, and those leave the remaining
        // lamps unlit.
        for (std::size_t i = 0; i < lamps.size(); ++i) lamps[i] = Mid(*er, i, 1) == "0";
        f.m_moduleLamps = lamps;
    }
    if (auto ia = Fixed(reply, "IA:", 1)) {
        // Any other character leaves m_bFixedIp nullopt.
        if (*ia == "1") f.m_bFixedIp = true;
        if (*ia == "0") f.m_bFixedIp = false;
    }
    f.m_strReconnectInterval = GetValueUpTo(reply, "IR:");
    f.m_strAckInterval = GetValueUpTo(reply, "IT:");
    // The default applies only when "PL:" is absent; a value outside the list still gives -1.
    f.m_nBand = Index(Fixed(reply, "PL:", 1), BandEntries().size()).value_or(kDefaultBand);
    return f;
}

std::string NetworkInfoText(const std::string& reply) {
    // Masked as the data log masks it; the reset's answer keeps its own words.
    if (IsInitializeSucceeded(reply)) return reply;
    return DataLogText(reply);
}
