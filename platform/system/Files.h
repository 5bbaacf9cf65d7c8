#pragma once
// Small file writes the framework needs outside the pak layer. Files made here are
// private to the user (0600).

#include <string>

namespace platform {

// Writes the text to the file, replacing it or appending to it; false when the file
// cannot be opened or written.
bool WritePrivateFile(const std::string& path, const std::string& text, bool append);

// The local clock's time of day.
void LocalTimeOfDay(int* hours, int* minutes, int* seconds);

} // namespace platform
