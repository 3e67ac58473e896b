#pragma once
// The Digital Channel page without widgets: its rows by model and input
// count, the modes each row offers, the PA command built from the mode texts
// and the LP commands of the pulse start values.
//
// A mode text has a digit in the PA command, on one of two scales: the long
// scale counts "Pulse Channel Enable" as 1, the short one has no pulse mode.

#include <optional>
#include <string>
#include <vector>

#include "link/CommandBuild.h"

namespace DigitalMode {
inline constexpr const char* kDisable = "Channel Disable";
inline constexpr const char* kPulse = "Pulse Channel Enable";
inline constexpr const char* kNormallyOpen = "NO - Close Triggered Alarm";
inline constexpr const char* kNormallyClosed = "NC - Open Triggered Alarm";
inline constexpr const char* kChangeState = "Change State Triggered Alarm";
inline constexpr const char* kNoAlarm = "No Alarm";
inline constexpr const char* kPowerResume = "AC Power Resume Alarm";
inline constexpr const char* kPowerLoss = "AC Power Loss Alarm";
inline constexpr const char* kPowerResumeLoss = "AC Power Resume/Loss Alarm";
inline constexpr const char* kOnOff = "On/Off Channel";
// Shown for a read-back digit 1 in the model-7 alarm rows; it has no digit.
inline constexpr const char* kUndefined = "Undefined";
}  // namespace DigitalMode

inline constexpr const char* kPulseStartZeroEmpty = "Pulse Start Zero is empty!";

// The option sets of the drop-down.
std::vector<std::string> DigitalInputSet();  // the five input modes
std::vector<std::string> DigitalAlarmSet();  // the same without the pulse mode
std::vector<std::string> DigitalPowerSet();  // the four power-source modes

// Channel names of the rows for a model index and the device's input count.
std::vector<std::string> DigitalRowNames(int model, int inputCount);

// The modes a click on the row offers, nullopt for a row that is not edited.
std::optional<std::vector<std::string>> DigitalRowChoices(int model, int row);

// The pulse rows the model's layout keeps (1 to this count).
int PulseRowCount(int model);
// How many client pixels the model's layout takes off the pulse group.
int PulseGroupShortening(int model);

// "PA": one digit per row's mode text, code 13001, remembered before the
// send. A mode the row's scale does not take, or no rows at all, refuses it.
CommandBuild BuildInputModesCommand(const std::string& password, int model,
                                    const std::vector<std::string>& modes);

// "LPn" with the start-zero text of pulse row n (1 to 6), code 13001 + n,
// remembered before the send.
CommandBuild BuildPulseStartZeroCommand(const std::string& password, int n,
                                        const std::string& startZero);
