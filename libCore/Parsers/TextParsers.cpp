#include "libCore/Parsers/TextParsers.h"

#include "framework/app/StringUtils.h"

#include <cstdint>
#include <cwchar>

namespace Brio {

namespace {

const std::wstring kSpaceComma = L" ,";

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

bool ParseRect(const std::wstring& text, Rect& rect)
{
    std::vector<int> values;
    if (SplitIntTokens(values, text, kSpaceComma) < 4)
        rect = Rect();
    else
        rect = Rect(values[0], values[1], values[2], values[3]);
    return true;
}

bool ParseRectNarrow(const std::string& text, Rect& rect) { return ParseRect(StringToWString(text), rect); }

bool ParseColorList(const std::wstring& text, Color& color)
{
    if (text.empty())
        return false;
    std::vector<int> values;
    if (SplitIntTokens(values, text, kSpaceComma) != 4)
        return false;
    color = Color(values[0], values[1], values[2], values[3]);
    return true;
}

bool ParseColorListNarrow(const std::string& text, Color& color)
{
    return ParseColorList(StringToWString(text), color);
}

bool ParsePackedColor(const std::wstring& text, Color& color)
{
    if (text.empty())
        return false;
    uint32_t v = static_cast<uint32_t>(ParseInt(text));
    color = Color(static_cast<int32_t>((v >> 16) & 255), static_cast<int32_t>((v >> 8) & 255),
        static_cast<int32_t>(v & 255), static_cast<int32_t>((v >> 24) & 255));
    return true;
}

bool ParsePackedColorNarrow(const std::string& text, Color& color)
{
    return ParsePackedColor(StringToWString(text), color);
}

IntPoint ParsePointOr(const std::wstring& text, const IntPoint& fallback)
{
    if (text.empty())
        return fallback;
    std::vector<std::wstring> pieces;
    if (SplitWStringTokens(pieces, text, kSpaceComma) < 2)
        return fallback;
    return IntPoint(ParseIntOr(pieces[0], 0), ParseIntOr(pieces[1], 0));
}

IntPoint ParsePointOrNarrow(const std::string& text, const IntPoint& fallback)
{
    return ParsePointOr(StringToWString(text), fallback);
}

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
