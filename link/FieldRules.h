#pragma once
// The rules every page's fields follow: which characters would break the
// command a field goes into, how fields are padded, the 8-bit character set a
// typed text must fit, which read-back commands may be remembered, and where a
// stored command's password ends.
//
// A command is password "#" key ":" fields "#"; on the modem link it is one
// "AT+BJSD=<length>,<phone>,<text>" line. A character that ends one of those
// parts early, or ends the line, would let a field write a second command.

#include <QString>
#include <optional>
#include <string>
#include <string_view>

#include "link/CommandBuild.h"

// What a field is to the command around it. CR, LF and NUL break every kind.
enum class FieldKind {
    Phone,        // the wrap's "," ends it
    Password,     // the first "#" ends it
    Field,        // a value up to the closing "#"
    ListedField,  // one of "," separated values before the closing "#"
    CountedText,  // sent with its length (an alarm text): "#" and "," are its own
};

bool IsFramingSafe(FieldKind kind, std::string_view text);

// "<field> is Illegal characters!" for a Field that is not safe, else nullopt.
std::optional<std::string> FramingRefusal(const std::string& field, const std::string& text);

// ---- Padding ---------------------------------------------------------------
// By hand: "%06s"-style formats pad with blanks in the C library.

// What leaving a fixed-width edit does: empty is left alone, a longer text
// shows the message and is emptied, a shorter one is padded with "0" on the
// left.
FieldFix PadOrRefuse(const std::string& text, std::size_t width, const std::string& message,
                     bool errorBox = false);
// A shorter text padded with "0" on the left; empty and longer texts are
// left as they are.
FieldFix PadField(const std::string& text, std::size_t width);
// A shorter text becomes its leading number in width digits ("5" is "0005",
// "x" is "0000"); empty and longer texts are left as they are.
FieldFix PadNumber(const std::string& text, std::size_t width);

// The pulse start value of every page with pulse start edits: eight
// characters, which need not be digits.
inline constexpr std::size_t kPulseStartZeroLength = 8;
inline constexpr const char* kStartZeroError = "Start Zero is error !";
FieldFix CheckPulseStartZero(const std::string& text);

// ---- Character set -----------------------------------------------------------

// A typed text in the program's 8-bit set (Latin-1), nullopt when one of its
// characters has no form there (the plain conversion would send "?").
std::optional<std::string> FromQExact(const QString& text);

// ---- Read-backs ----------------------------------------------------------------

// A device reports values as they are: one holding "#", CR, LF or NUL would
// make the command built from it two commands in a batch or a file. Such a
// read-back is shown but not remembered: true when the command is password
// "#" body "#" with no "#", CR, LF or NUL inside.
bool IsRememberableReadBack(const std::string& command);

// ---- Stored commands -------------------------------------------------------------
// The password of a command ends at its first "#" and is at most six
// characters: a row saved with no device selected has none, a hand-made one
// may have fewer. A longer text before the first "#" is a command written
// without its password (the "#" an alarm text's own), not a password to
// replace.

inline constexpr std::size_t kLongestPassword = 6;

// A text a command can carry as its password: at most six characters, none
// of them one that ends it.
bool IsCommandPassword(std::string_view text);

// The position of the first "#" when what stands before it is a password;
// nullopt otherwise.
std::optional<std::size_t> PasswordEnd(std::string_view command);

// The command as the batch sends it: setupPassword followed by the command
// from its first "#". For a command remembered under a six-character password
// that is its first six characters replaced. A setupPassword no command can
// carry (a hand-made phone book's longer one) counts as none, as with no
// device selected. Nullopt without a password before a "#": no part of the
// text is a command of its own.
std::optional<std::string> WithSetupPassword(const std::string& command,
                                             const std::string& setupPassword);

// A stored command (a configuration file's row) that goes out as the one
// command it shows: a rememberable one, or an alarm text set (password
// "#SMSSET" channel ":1," count "," text "#") whose text, "#" and ","
// included, is exactly as long as its count says. The alarm text is the only
// field the device reads by its length.
bool IsStorableCommand(const std::string& command);
