#pragma once
// Text helpers shared by the whole program.
//
// Texts from the wire and from files are 8-bit bytes kept in std::string; they
// become QString through Latin-1 only at the widget boundary. Numbers and times
// are formatted and parsed in the C locale whatever the user's locale is.

#include <QString>
#include <ctime>
#include <string>

// Latin-1 at the widget boundary.
QString ToQ(const std::string& s);
std::string FromQ(const QString& s);
// A character without a Latin-1 form becomes "?" (link/FieldRules.h has
// the exact conversion for typed texts).

// printf-style formatting in the C locale ("%f" always prints a point).
std::string CFormat(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// strftime in the C locale ("%X" is "%H:%M:%S") of a local time.
std::string FormatLocalTime(const char* fmt, std::time_t t);

// Left-pads with a fill character up to width (no cut when already longer).
// Use this in place of "%06s"-style formats, which pad with blanks in glibc.
std::string PadLeft(const std::string& s, std::size_t width, char fill = '0');

// The C library's leading-number conversions (atoi/atof) in the C locale:
// leading blanks skipped, the longest valid prefix read, 0 when none.
long AtoL(const std::string& s);
double AtoF(const std::string& s);

// Replaces every character with '*' (a masked password on screen or in a log).
std::string Mask(const std::string& s);
