#pragma once
// The "Data Logs" tab's entries: a received text as the log shows it, masked,
// bounded, under its header.

#include <cstddef>
#include <ctime>
#include <string>

// A received text as the data log shows it: "initialize succesed!" becomes
// "Initialization Completed!" (the line ends around it kept), the passwords
// it carries are masked.
std::string DataLogText(const std::string& received);
// The most of one received text an entry shows, in bytes and in line ends
// (a CR LF is one). The log's window lays out and paints every character of
// a line in view and makes an object of every line: a 1 MB line, or 100,000
// lines, would hold it for seconds. At these the longest entry goes in and
// is drawn in well under 0.1 s (bench/datalog_bench.cpp).
inline constexpr std::size_t kDataLogShownBytes = 32768;
inline constexpr std::size_t kDataLogShownLines = 4000;
// The entry put in front of the log: header with the local time, the text,
// a blank line and the blank that precedes the previous entries. A text
// beyond the bound above shows its start (masked as a whole text is) and a
// line that says how many bytes are left out.
std::string DataLogEntry(std::time_t when, const std::string& received);
// A text as the log's window puts it in: CR LF and a lone CR become one LF
// each. Any text is cut to the bound of one entry (with room for its header,
// note and blank lines), so an entry DataLogEntry made goes in whole.
std::string DataLogShown(const std::string& text);
