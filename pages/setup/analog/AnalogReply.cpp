/*
 * Reads every AD key from 00 to 20 out of a block-2 reply, splitting each value into three fields
 * for the two temperature keys and six for all the others. It then picks the humidity, sensor,
 * temperature and channel rows the variant has. Each picked row is rebuilt into the set command
 * that would produce it and paired with its command code, so the page can remember what the device
 * holds. The fields keep the reply's text as it came; only a channel row's mode is turned into the
 * list's text.
 */
#include "pages/setup/analog/AnalogReply.h"

#include "link/CommandCodes.h"
#include "link/ReplyParse.h"
#include "link/Text.h"

// Only the first fieldCount - 1 fields look for a comma. For example "1,2" with three fields gives
// {"1","2",""}, and "1,2,3,4" with three gives {"1","2","3,4"}. A fieldCount of 0 returns an empty
// vector.
std::vector<std::string> SplitAdValue(const std::string& value, std::size_t fieldCount) {
    std::vector<std::string> fields(fieldCount);
    std::size_t from = 0;
    for (std::size_t k = 0; k + 1 < fieldCount; ++k) {
        const std::size_t comma = value.find(',', from);
        if (comma == std::string::npos) {
            fields[k] = value.substr(from);
            return fields;
        }
        fields[k] = value.substr(from, comma - from);
        from = comma + 1;
    }
    if (fieldCount > 0) fields[fieldCount - 1] = value.substr(from);
    return fields;
}

namespace {

constexpr int kLastKey = 20;
constexpr std::size_t kSixFields = 6;
constexpr std::size_t kThreeFields = 3;

// On the wire the order is Upper, Lower, Start Zero, mode, Alert High, Alert Low, so index 3 is
// lifted out as the mode and the rest keep RowTexts order.
AdRow SixFieldRow(int key, const std::vector<std::string>& f) {
    return {key, f[3], {f[0], f[1], f[2], f[4], f[5]}};
}

// Three-field order is mode, Alert High, Alert Low.
AdRow ThreeFieldRow(int key, const std::vector<std::string>& f) {
    return {key, f[0], {"", "", "", f[1], f[2]}};
}

}  // namespace

Read2Result ReadBlock2(const std::string& reply, const AnalogVariant& v, int analogCount,
                       const std::string& password) {
    // Each key's fields by its shape: three for the temperature keys.
    const int temp1 = TemperatureKey(v, 1);
    const int temp2 = TemperatureKey(v, 2);
    std::vector<AdRow> rows;
    // All 21 keys are read whatever the variant, so rows[nn] holds key nn and every lookup below
    // indexes rows by key. Each key is looked up as, for example, "AD07:".
    for (int nn = 0; nn <= kLastKey; ++nn) {
        const std::string value = GetFieldValue(reply, CFormat("AD%02d:", nn));
        rows.push_back(nn == temp1 || nn == temp2
                           ? ThreeFieldRow(nn, SplitAdValue(value, kThreeFields))
                           : SixFieldRow(nn, SplitAdValue(value, kSixFields)));
    }

    Read2Result r;
    // Both lambdas append to r.remembered, so the remembered order is the order of the calls
    // below: humidity, sensors, temperature 1 and 2, then channels.
    auto rememberSix = [&](int code, const AdRow& row) {
        const RowTexts& l = row.limits;
        r.remembered.emplace_back(
            code, SixFieldCommand(password, row.key, l.upper, l.lower, l.startZero, row.mode,
                                  l.alertHigh, l.alertLow));
    };
    auto rememberThree = [&](int code, const AdRow& row) {
        r.remembered.emplace_back(
            code, ThreeFieldCommand(password, row.key, row.mode, row.limits.alertHigh,
                                    row.limits.alertLow));
    };

    if (HasHumidityRow(v)) {
        r.hasHumidity = true;
        r.humidity = rows[HumidityKey(v)];
        rememberSix(CODE_HUMIDITY, r.humidity);
    }
    if (v.sensors) {
        for (int s = kFirstSensor; s <= kLastSensor; ++s) {
            r.sensors.push_back(rows[SensorKey(s)]);
            rememberSix(SensorCode(s), r.sensors.back());
        }
    }
    r.temperature1 = rows[temp1];
    rememberThree(CODE_TEMPERATURE_1, r.temperature1);
    r.temperature2 = rows[temp2];
    rememberThree(CODE_TEMPERATURE_2, r.temperature2);

    for (int n : ChannelNumbers(v, analogCount)) {
        // A channel number beyond the 21 keys read is neither listed nor remembered.
        if (n < 0 || n > kLastKey) continue;
        const AdRow& row = rows[n];
        r.list.push_back({ListRowOfChannel(v, n), ModeTextOf(row.mode), row.limits});
        rememberSix(CODE_ANALOG_CHANNEL + n, row);
    }
    return r;
}
