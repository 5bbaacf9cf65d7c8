#pragma once
// The data names files the way the system it was written for does: "\" or "/" between
// folders and any letter case. These helpers find what such a name means on a
// case-sensitive file system.

#include <string>

namespace Brio {

// The path on disk that `name` stands for: separators become "/", and every component
// that does not exist as written is looked up among its folder's entries without
// regard to ASCII case (the first match in name order wins). When some component
// cannot be found, the rest is kept as written and `found` is false.
std::string ResolvePathNoCase(const std::string& name, bool* found = nullptr);

// A file-name pattern with "*" (any run) and "?" (one character), compared without
// regard to ASCII case; "*.*" matches every name.
bool MatchWildcardNoCase(const std::string& pattern, const std::string& name);

} // namespace Brio
