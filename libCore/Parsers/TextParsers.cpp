#include "libCore/Parsers/TextParsers.h"

#include "framework/app/StringUtils.h"

#include <algorithm>
#include <cstdint>
#include <cwchar>

namespace Brio {

namespace {

const std::wstring kSpaceComma = L" ,";

int IntOr(std::string_view text, int fallback) { return ParseIntOr(text, fallback); }
int IntOr(std::wstring_view text, int fallback) { return ParseIntOr(std::wstring(text), fallback); }
int IntOf(std::string_view text) { return ParseInt(text); }
int IntOf(std::wstring_view text) { return ParseInt(std::wstring(text)); }

// The numbers between spaces and commas (runs count as one, the text ends at a NUL),
// each read as ParseIntOr with default 0, without a list or a string per piece: the
// first four are kept and all are counted. A piece of a sign and up to nine digits,
// the usual one, is read on the way.
template <class C> int SpaceCommaInts(std::basic_string_view<C> text, int (&first)[4])
{
    const size_t n = text.size();
    auto separator = [&](size_t i) { return text[i] == C(' ') || text[i] == C(','); };
    int count = 0;
    size_t i = 0;
    for (;;) {
        while (i < n && separator(i))
            ++i;
        if (i == n || text[i] == C(0))
            return count;
        const size_t start = i;
        const bool negative = text[i] == C('-');
        if (negative || text[i] == C('+'))
            ++i;
        const size_t digits = i, last = std::min(n, i + 9);
        int32_t value = 0;
        for (; i < last && text[i] >= C('0') && text[i] <= C('9'); ++i)
            value = value * 10 + static_cast<int32_t>(text[i] - C('0'));
        const bool plain = i > digits && (i == n || separator(i) || text[i] == C(0));
        if (!plain)
            while (i < n && !separator(i) && text[i] != C(0))
                ++i;
        if (count < 4)
            first[count] = plain ? (negative ? -value : value) : IntOr(text.substr(start, i - start), 0);
        ++count;
    }
}

template <class C> bool RectOf(std::basic_string_view<C> text, Rect& rect)
{
    int v[4] = {};
    if (SpaceCommaInts(text, v) < 4)
        rect = Rect();
    else
        rect = Rect(v[0], v[1], v[2], v[3]);
    return true;
}

template <class C> bool ColorListOf(std::basic_string_view<C> text, Color& color)
{
    int v[4] = {};
    if (text.empty() || SpaceCommaInts(text, v) != 4)
        return false;
    color = Color(v[0], v[1], v[2], v[3]);
    return true;
}

template <class C> bool PackedColorOf(std::basic_string_view<C> text, Color& color)
{
    if (text.empty())
        return false;
    uint32_t v = static_cast<uint32_t>(IntOf(text));
    color = Color(static_cast<int32_t>((v >> 16) & 255), static_cast<int32_t>((v >> 8) & 255),
        static_cast<int32_t>(v & 255), static_cast<int32_t>((v >> 24) & 255));
    return true;
}

template <class C> IntPoint PointOf(std::basic_string_view<C> text, const IntPoint& fallback)
{
    int v[4] = {};
    if (text.empty() || SpaceCommaInts(text, v) < 2)
        return fallback;
    return IntPoint(v[0], v[1]);
}

} // namespace

int SplitWStringTokens(std::vector<std::wstring>& list, const std::wstring& text, const std::wstring& separators)
{
    list.clear();
    // Like the C tokenizer, the text ends at its first NUL.
    std::wstring bounded(text.c_str());
    SplitAnyOf(list, bounded, std::wstring(separators.c_str()));
    return static_cast<int>(list.size());
}

int SplitIntTokens(std::vector<int>& list, const std::wstring& text, const std::wstring& separators)
{
    // The pieces of SplitWStringTokens, each read through one reused buffer.
    list.clear();
    size_t end = std::wcslen(text.c_str());
    size_t separatorCount = std::wcslen(separators.c_str());
    if (end == 0 || separatorCount == 0)
        return 0;
    std::wstring piece;
    size_t start = 0;
    for (size_t i = 0; i <= end; ++i) {
        if (i == end || std::wmemchr(separators.c_str(), text[i], separatorCount)) {
            if (i > start) {
                piece.assign(text, start, i - start);
                list.push_back(ParseIntOr(piece, 0));
            }
            start = i + 1;
        }
    }
    return static_cast<int>(list.size());
}

void SplitAnyOf(std::vector<std::wstring>& list, const std::wstring& text, const std::wstring& separators)
{
    list = SplitWString(text, separators);
}

void SplitAnyOf(std::vector<std::string>& list, const std::string& text, const std::string& separators)
{
    list = SplitString(text, separators);
}

bool ParseRect(const std::wstring& text, Rect& rect) { return RectOf(std::wstring_view(text), rect); }
bool ParseRectNarrow(std::string_view text, Rect& rect) { return RectOf(text, rect); }

bool ParseColorList(const std::wstring& text, Color& color) { return ColorListOf(std::wstring_view(text), color); }
bool ParseColorListNarrow(std::string_view text, Color& color) { return ColorListOf(text, color); }

bool ParsePackedColor(const std::wstring& text, Color& color) { return PackedColorOf(std::wstring_view(text), color); }
bool ParsePackedColorNarrow(std::string_view text, Color& color) { return PackedColorOf(text, color); }

IntPoint ParsePointOr(const std::wstring& text, const IntPoint& fallback)
{
    return PointOf(std::wstring_view(text), fallback);
}
IntPoint ParsePointOrNarrow(std::string_view text, const IntPoint& fallback) { return PointOf(text, fallback); }

bool SubstituteVariables(std::wstring& out, const std::wstring& text, const std::map<std::wstring, std::wstring>& variables)
{
    out.clear();
    if (text.empty())
        return false;
    size_t start = 0;
    for (;;) {
        size_t open = text.find(L'{', start);
        if (open == std::wstring::npos) {
            out.append(text, start, std::wstring::npos);
            return true;
        }
        out.append(text, start, open - start);
        size_t colon = text.find(L':', open);
        if (colon == std::wstring::npos)
            return true;
        size_t close = text.find(L'}', colon);
        if (close == std::wstring::npos)
            return true;
        std::wstring name;
        for (size_t i = colon + 1; i < close; ++i) {
            if (text[i] != L' ')
                name += text[i];
        }
        auto it = variables.find(name);
        if (it != variables.end())
            out += it->second;
        else
            out += L"ERROR VAR: " + name;
        start = close + 1;
    }
}

} // namespace Brio
