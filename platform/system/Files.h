#pragma once
// Small file writes the framework needs outside the pak layer. Files made here are
// private to the user (0600).

#include <cstddef>
#include <string>

namespace platform {

// Writes the text to the file, replacing it or appending to it; false when the file
// cannot be opened or written.
bool WritePrivateFile(const std::string& path, const std::string& text, bool append);

// Writes every byte to an open descriptor, retrying interrupted and short writes.
bool WriteAll(int fd, const void* data, size_t size);

// The local clock's time of day.
void LocalTimeOfDay(int* hours, int* minutes, int* seconds);
// The local clock's date: the year, the month 1 to 12 and the day of the month 1 to 31.
void LocalDate(int* year, int* month, int* day);

} // namespace platform
