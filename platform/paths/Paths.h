#pragma once
// The user's folders and the program's own. Folders this layer creates are private
// to the user (0700); nothing here is ever made world-writable.

#include <string>
#include <vector>

namespace platform {

std::string ExecutablePath();   // absolute path of the running program
std::string ExecutableFolder(); // its folder, without a trailing separator

std::string ConfigFolder();  // $XDG_CONFIG_HOME or ~/.config
std::string DataFolder();    // $XDG_DATA_HOME or ~/.local/share
std::string RuntimeFolder(); // $XDG_RUNTIME_DIR, or a private folder under the temp folder

// Creates the folder and its missing parents with mode 0700. True when it exists
// as a folder afterwards; the reason otherwise.
bool CreateFolder(const std::string& path, std::string* error = nullptr);

// Makes one safe file or folder name out of an arbitrary text (a product name, a
// settings key): no separators, no leading dot, no control characters.
std::string SafeName(const std::string& text);

bool ChangeCurrentFolder(const std::string& path);

// Hands a web address to the desktop's opener ("xdg-open"), started with an argument
// vector and no shell. Only http and https addresses are accepted; false with the
// reason otherwise or when the opener cannot be started.
bool OpenURLInDesktop(const std::string& url, std::string* error = nullptr);
// Whether the text is an http or https address without control characters or spaces.
bool IsWebAddress(const std::string& url);
// Hands an existing local file (an absolute path) to the desktop's opener the same way.
// False with the reason for a relative path, a missing file or a failed start.
bool OpenFileInDesktop(const std::string& path, std::string* error = nullptr);

} // namespace platform
