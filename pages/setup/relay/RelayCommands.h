#pragma once
// The Relay Output page without widgets: the alarm channels of each model,
// the alarm-flag string of the OC command, the relay names and numbers and
// the three commands of a relay (O, OT, OC).
//
// Each command is sent under one code and remembered under that code plus
// ten times the relay number, so the memory keeps one row per relay.

#include <optional>
#include <string>
#include <vector>

#include "link/CommandBuild.h"

// Relay numbers above this would give memory keys of other pages' commands.
inline constexpr int kMaxRelays = 99;

inline constexpr const char* kRelayOn = "On";
inline constexpr const char* kRelayOff = "Off";
inline constexpr const char* kNoRelay = "Relay Channel_No. is empty!";

// The alarm channel rows of a model, in order.
std::vector<std::string> RelayAlarmRows(int model);

// "Relay_1" ... for relays 1 to count, at least the first two.
std::vector<std::string> RelayEntries(int count);
// The relay number of an entry of entries ("Relay_12" is 12), nullopt for any
// other text.
std::optional<int> RelayNumber(const std::string& text, const std::vector<std::string>& entries);

// The memory key of a relay's command.
int RelayMemoryCode(int code, int relay);

// The alarm-flag string for the alarm list's column texts ("On" sets a flag),
// with "0" at the model's padding positions.
std::string AlarmFlags(int model, const std::vector<std::string>& relayControl);

// Which row a position of a stored alarm-flag string shows in: in the
// overview, and in the alarm list when a relay is selected (the two differ at
// the padding positions, where the selection writes a row a later position
// writes again). nullopt: no row.
std::optional<int> OverviewRowOfFlag(int model, int position);
std::optional<int> SelectionRowOfFlag(int model, int position);

// The alarm list's column 2 for a selected relay's stored flags: "Off" for
// "0", "On" for any other character, empty where no position writes.
std::vector<std::string> SelectedRelayControl(int model, const std::string& flags, int rowCount);

// A time lapse leaving its edit: shorter than four characters becomes its
// number in four digits ("5" is "0005"); empty and longer texts stay.
std::string FormatTimeLapse(const std::string& text);

// The relay commands, remembered before the send under the relay's own key
// (RelayMemoryCode); an empty value builds nothing. relay: the relay number,
// nullopt when the relay text is no entry.
CommandBuild BuildRelaySwitchCommand(const std::string& password, std::optional<int> relay,
                                     const std::string& onOff);
CommandBuild BuildTimeLapseCommand(const std::string& password, std::optional<int> relay,
                                   const std::string& timeLapse);
CommandBuild BuildAssociatedAlarmsCommand(const std::string& password, std::optional<int> relay,
                                          int model, const std::vector<std::string>& relayControl);
