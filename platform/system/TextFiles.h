#pragma once
// What every reader of a text file the game reads takes alike: a UTF-8 byte-order mark
// at its start is no part of the text (editors on the design's own system write one).
// Header only; depends on nothing.

#include <cstddef>
#include <string_view>

namespace platform {

inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// How many bytes of `text` a leading UTF-8 byte-order mark takes: 3 or 0.
inline size_t ByteOrderMarkLength(std::string_view text)
{
    return text.substr(0, kUtf8ByteOrderMark.size()) == kUtf8ByteOrderMark ? kUtf8ByteOrderMark.size() : 0;
}

// `text` without a leading UTF-8 byte-order mark.
inline std::string_view WithoutByteOrderMark(std::string_view text) { return text.substr(ByteOrderMarkLength(text)); }

} // namespace platform
