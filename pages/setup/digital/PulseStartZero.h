#pragma once
// The pulse start value as the device takes it: eight characters, padded
// with "0" on the left. Used by every page that has pulse start edits.

#include <string>

// What leaving a start-zero edit does: the message first (default box, when
// not empty), then the edit's new text.
struct PulseStartZeroFix {
    std::string text;
    std::string message;
};

inline constexpr std::size_t kPulseStartZeroLength = 8;
inline constexpr const char* kStartZeroError = "Start Zero is error !";

// Empty stays empty without a message; more than eight characters is refused
// and empties the edit; anything else is right-aligned in eight characters.
// The characters need not be digits.
PulseStartZeroFix FormatPulseStartZero(const std::string& text);
