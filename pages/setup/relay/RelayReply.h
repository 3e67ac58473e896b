#pragma once
// The Relay Output page's read-backs, without widgets: switch states from a
// status reply (";O01:"), time lapses from block 1 ("OUT<n>:") and alarm
// flags from block 3 ("COUT<n>:"), each with the commands to remember.

#include <optional>
#include <string>
#include <utility>
#include <vector>

using Remembered = std::vector<std::pair<int, std::string>>;

struct RelayStates {
    // Per relay from 1: "1" or "0", nullopt where the cell stays.
    std::vector<std::optional<std::string>> states;
    Remembered remembered;
};
// nullopt for an empty reply.
std::optional<RelayStates> ReadRelayStates(const std::string& reply,
                                           const std::string& setupPassword);

struct RelayValues {
    std::vector<std::string> values;  // per relay from 1, empty when the key is absent
    Remembered remembered;
};
// The time lapse of relays 1 to relayCount; nullopt for an empty reply.
std::optional<RelayValues> ReadRelayTimeLapses(const std::string& reply, int relayCount,
                                               const std::string& setupPassword);
// The alarm flags of relays 1 to relayCount as received (the OC commands
// carry them whole); nullopt for an empty reply.
std::optional<RelayValues> ReadRelayAlarmLinks(const std::string& reply, int relayCount,
                                               const std::string& setupPassword);

// The flags a relay keeps for its alarm rows: the P's string loses the twelve
// positions it does not use.
std::string StoredAlarmFlags(int model, const std::string& received);

// The overview's alarm rows for stored flags: "1" or "0" per row, nullopt
// where the row stays.
std::vector<std::optional<std::string>> OverviewAlarmStates(int model, const std::string& flags,
                                                            int rowCount);
