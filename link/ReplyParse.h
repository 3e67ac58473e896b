#pragma once
// Reading the logger's keyed replies and normalising the analog pages' numeric
// fields. A reply field is key value ";", the key ending in ":" ("K01:",
// "STA:"); keys are found by plain substring search from a start position.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// The text between the first key at or after start and the next ";"; empty
// when the key is absent or no ";" follows. *keyPos gets the key's position,
// or -1. An empty key or a start outside 0..length counts as absent.
std::string GetFieldValue(const std::string& reply, const std::string& key, int start = 0,
                          int* keyPos = nullptr);

// The text after the first key up to the next separator; nullopt when the key
// or the separator after it is missing, so an empty value and an absent one
// differ. *end gets the separator's position.
std::optional<std::string> GetValueUpTo(const std::string& reply, const std::string& key,
                                        const std::string& separator = ";",
                                        std::size_t* end = nullptr);

// The text from start up to the first separator at or after start; empty when
// there is none. *sepPos gets the separator's position, or -1.
std::string GetTextBefore(const std::string& text, const std::string& separator, int start = 0,
                          int* sepPos = nullptr);

// The text without the CR and LF at its end, as after a written modem command.
std::string_view WithoutLineEnd(std::string_view reply);

// CR and LF, the line ends a text may be framed by.
inline bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

// How many CR and LF the text begins with.
std::size_t LeadingLineEnds(std::string_view text);

// The reply without the CR and LF at its two ends: the line ends around it
// (after it, and before it where a modem frames its own answers) are the
// line's, not part of what it says. Those inside it stay. Whole texts and
// read-backs are matched on this.
std::string_view WithoutFramingLineEnds(std::string_view reply);

// The logger's answers that are the whole reply ("Password is error!", "SMS
// format is error!"), whatever line ends frame them. Inside a longer text
// they are that text.
enum class WholeTextAnswer { None, PasswordError, SmsFormatError };
WholeTextAnswer WholeTextAnswerOf(std::string_view reply);

// Whether the whole reply is the logger's "initialize succesed!" after a
// reset, whatever line ends frame it.
bool IsInitializeSucceeded(std::string_view reply);

// A text of line ends only (or none) says nothing: it is no reply, as an empty
// text is none.
bool SaysNothing(std::string_view text);

// -1 when the text is not a number (digits, at most one ".", a "-" only in
// front; empty is not a number), 0 when it has no ".", else the position of
// its "." (so 0 also for a leading ".").
int CheckNumber(const std::string& text);

// A numeric field of an analog command, exactly five characters: "E" empty,
// "F" not a number, "B" out of range, else the first five characters of the
// "%f" form ("12.5" -> "12.50", "1234" -> "01234", "-123" -> "-0123").
std::string FormatValue5(const std::string& value);

// Fills the channel counts of g_DeviceProfile from a status reply.
void ParseStatusReply(const std::string& reply);

// The analog-input count of a status reply whose keys are prefix "%02d:" (A00,
// A01, ...): 15, or for model indexes 1 and 5 (g_DeviceProfile) 5 unless a
// key from 05 upwards is present.
int CountAnalogFields(const std::string& reply, const std::string& prefix);
