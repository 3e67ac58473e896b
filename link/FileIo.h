#pragma once
// Whole-file reads and complete writes on descriptors, retried past EINTR and
// short writes.

#include <string>

// Reads the file into bytes; true on success, else err holds the errno.
bool ReadWholeFile(const std::string& path, std::string& bytes, int& err);
// Writes every byte; true on success, else err holds the errno.
bool WriteAll(int fd, const std::string& data, int& err);
