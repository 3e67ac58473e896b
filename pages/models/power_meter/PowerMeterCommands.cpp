/*
 * Turns the four meter rows' modes into RB command texts, and turns a reply's RB field back into
 * per-row modes. The set builder maps each mode to a digit in row order. The reset builder sends a
 * fixed digit string. The read-back rebuilds the remembered command from the digits the device
 * reported.
 */
#include "pages/models/power_meter/PowerMeterCommands.h"

#include "link/CommandCodes.h"
#include "link/ReplyParse.h"
#include "link/Send.h"
#include "link/Text.h"
#include "pages/shared/ChannelModeList.h"

std::vector<std::string> PowerMeterRows() {
    std::vector<std::string> rows;
    for (int i = 1; i <= kPowerMeterCount; ++i) rows.push_back(CFormat("Power Meter #%d", i));
    return rows;
}

std::vector<std::string> PowerMeterModes() { return {kMeterDisable, kMeterEnable}; }

CommandBuild BuildPowerMeterSetCommand(const std::string& password,
                                       const std::vector<std::string>& modes) {
    std::string digits;
    // Example: modes Enable, Disable, Enable, Enable give digits "1011" and the text "RB:1011".
    // Any other mode text, an unselected row's empty text included, refuses the whole command.
    for (const std::string& mode : modes) {
        if (mode == kMeterDisable)
            digits += '0';
        else if (mode == kMeterEnable)
            digits += '1';
        else
            return CommandBuild::Refuse(kModeIncomplete, true);
    }
    if (digits.empty()) return CommandBuild::Refuse(kModeIncomplete, true);
    return CommandBuild::Send(CODE_POWER_METER, DeviceCommand(password, "RB:" + digits),
                              Remember::BeforeSend);
}

CommandBuild BuildPowerMeterResetCommand(const std::string& password) {
    return CommandBuild::Send(CODE_POWER_METER, DeviceCommand(password, "RB:0000"));
}

std::optional<PowerMeterReadBack> ReadPowerMeterModes(const std::string& reply,
                                                      const std::string& password) {
    int keyPos = -1;
    const std::string v = GetFieldValue(reply, "RB:", 0, &keyPos);
    // A negative key position means the reply holds no "RB:" field, so nothing is read back.
    if (keyPos < 0) return std::nullopt;
    PowerMeterReadBack r;
    r.remembered = {CODE_POWER_METER, DeviceCommand(password, "RB:" + v)};
    r.modes.resize(kPowerMeterCount);
    // Rows past the last digit, and digits other than '0' or '1', stay nullopt so those rows keep
    // their text; digits beyond the fourth are ignored.
    for (std::size_t row = 0; row < r.modes.size() && row < v.size(); ++row) {
        if (v[row] == '1') r.modes[row] = kMeterEnable;
        if (v[row] == '0') r.modes[row] = kMeterDisable;
    }
    return r;
}
