#pragma once
// Whole-file reads and complete writes on descriptors, retried past EINTR and
// short writes.

#include <string>

// The err of a file that is no regular file (a FIFO, a device, a socket):
// reading one could block or never end, replacing one would destroy it.
constexpr int kErrNotRegularFile = -1;

// Reads the regular file into bytes; true on success, else err holds the
// errno or kErrNotRegularFile.
bool ReadWholeFile(const std::string& path, std::string& bytes, int& err);
// Reads the rest of the descriptor; true on success, else err holds the errno.
bool ReadAll(int fd, std::string& bytes, int& err);
// Writes every byte; true on success, else err holds the errno.
bool WriteAll(int fd, const std::string& data, int& err);
// The text of an err above, up to its first line end.
std::string FileErrorText(int err);
