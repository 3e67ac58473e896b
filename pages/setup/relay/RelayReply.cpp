/*
 * Turns the device's reply texts into per-relay values for the overview. Each value comes with the
 * (memory key, command) pairs that the page remembers. Switch states come from a single ";O01:"
 * field with one character per relay. Time lapses and alarm flags come from one numbered key per
 * relay and share ReadPerRelay. Alarm flags are first trimmed by StoredAlarmFlags, then
 * OverviewAlarmStates places each flag position on an overview row.
 */
#include "pages/setup/relay/RelayReply.h"

#include <algorithm>

#include "link/CommandCodes.h"
#include "link/CommandState.h"
#include "link/ReplyParse.h"
#include "link/Send.h"
#include "link/Text.h"
#include "pages/setup/relay/RelayCommands.h"

namespace {

std::optional<std::string> Flag(char c) {
    // Any character other than '1' or '0' gives nullopt, so that relay's cell keeps its text.
    if (c == '1' || c == '0') return std::string(1, c);
    return std::nullopt;
}

// A negative count reads no relays, and a count above kMaxRelays is capped.
int Relays(int relayCount) { return std::clamp(relayCount, 0, kMaxRelays); }

std::optional<RelayValues> ReadPerRelay(const std::string& reply, int relayCount,
                                        const std::string& password, const char* key,
                                        const char* command, int code) {
    if (reply.empty()) return std::nullopt;
    RelayValues r;
    for (int n = 1; n <= Relays(relayCount); ++n) {
        // The value is used as received, so its remembered command is built even when the key is
        // absent. For relay 3's time lapse "0010", "OT3:0010" goes to DeviceCommand and is kept
        // under RelayMemoryCode(CODE_RELAY_TIME_LAPSE, 3).
        std::string value = GetFieldValue(reply, CFormat(key, n));
        r.remembered.emplace_back(RelayMemoryCode(code, n),
                                  DeviceCommand(password, CFormat(command, n) + value));
        r.values.push_back(std::move(value));
    }
    return r;
}

}  // namespace

std::optional<RelayStates> ReadRelayStates(const std::string& reply, const std::string& password) {
    if (reply.empty()) return std::nullopt;
    RelayStates r;
    const std::string v = GetFieldValue(reply, ";O01:");
    // Relays beyond the last memory key of the page are not the device's.
    const std::size_t relays = std::min(v.size(), static_cast<std::size_t>(kMaxRelays));
    for (std::size_t j = 0; j < relays; ++j) {
        const int relay = static_cast<int>(j) + 1;
        // Character j belongs to relay j + 1. For "10?", relays 1 to 3 get "1", "0" and nullopt,
        // but a command is still remembered for each of them.
        r.states.push_back(Flag(v[j]));
        r.remembered.emplace_back(RelayMemoryCode(CODE_RELAY_SWITCH, relay),
                                  DeviceCommand(password, CFormat("O%d:", relay) + v[j]));
    }
    return r;
}

std::optional<RelayValues> ReadRelayTimeLapses(const std::string& reply, int relayCount,
                                               const std::string& password) {
    return ReadPerRelay(reply, relayCount, password, "OUT%d:", "OT%d:", CODE_RELAY_TIME_LAPSE);
}

std::optional<RelayValues> ReadRelayAlarmLinks(const std::string& reply, int relayCount,
                                               const std::string& password) {
    return ReadPerRelay(reply, relayCount, password, "COUT%d:", "OC%d:", CODE_RELAY_ALARMS);
}

std::string StoredAlarmFlags(int model, const std::string& received) {
    if (model != MODEL_TQ740_P || received.empty()) return received;
    // Only the P model is trimmed. It keeps the first character and drops positions 1 to 12, so a
    // 20-character string becomes 8 characters. A string of 13 or fewer characters keeps only its
    // first character.
    return received.substr(0, 1) + (received.size() > 13 ? received.substr(13) : std::string());
}

std::vector<std::optional<std::string>> OverviewAlarmStates(int model, const std::string& flags,
                                                            int rowCount) {
    // A zero or negative rowCount gives an empty list, and every position is then skipped.
    std::vector<std::optional<std::string>> states(rowCount > 0 ? static_cast<std::size_t>(rowCount)
                                                                : 0);
    for (std::size_t p = 0; p < flags.size(); ++p) {
        const std::optional<int> row = OverviewRowOfFlag(model, static_cast<int>(p));
        // Positions with no row, or with a row past rowCount, are skipped. When two positions map
        // to the same row, the later valid flag wins.
        if (row && *row < rowCount) {
            if (std::optional<std::string> f = Flag(flags[p])) states[*row] = f;
        }
    }
    return states;
}
