#include "framework/app/StringUtils.h"

#include "platform/system/DebugOutput.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <map>
#include <memory>

namespace Brio {

namespace {

constexpr size_t kFormatStackChars = 160;
constexpr size_t kFormatMaxChars = 1310720;

bool IsNarrowSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// One hexadecimal digit of either case.
bool HexDigit(char c, unsigned* digit)
{
    if (c >= '0' && c <= '9')
        *digit = static_cast<unsigned>(c - '0');
    else if (c >= 'a' && c <= 'f')
        *digit = static_cast<unsigned>(c - 'a' + 10);
    else if (c >= 'A' && c <= 'F')
        *digit = static_cast<unsigned>(c - 'A' + 10);
    else
        return false;
    return true;
}

bool IsWideSpace(wchar_t c)
{
    if (c <= 255)
        return c == L' ' || (c >= L'\t' && c <= L'\r') || c == 160;
    return std::iswspace(static_cast<wint_t>(c)) != 0;
}

template <class S> S ChangeCase(S text, bool upper)
{
    for (auto& c : text) {
        if (upper && c >= 'a' && c <= 'z')
            c = static_cast<typename S::value_type>(c - 'a' + 'A');
        else if (!upper && c >= 'A' && c <= 'Z')
            c = static_cast<typename S::value_type>(c - 'A' + 'a');
    }
    return text;
}

template <class S, class IsSpace> S TrimWith(const S& text, IsSpace isSpace)
{
    size_t i = 0;
    while (i < text.size() && isSpace(text[i]))
        ++i;
    size_t j = text.size();
    while (j > i && isSpace(text[j - 1]))
        --j;
    return text.substr(i, j - i);
}

template <class S> std::vector<S> SplitAtAny(const S& text, const S& delimiters)
{
    std::vector<S> pieces;
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || delimiters.find(text[i]) != S::npos) {
            if (i > start)
                pieces.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    return pieces;
}

// Rewrites a wide format from the convention the data uses (%s/%c wide, %S/%C narrow)
// into the C library's (%ls/%lc wide, %s/%c narrow).
std::wstring TranslateWideFormat(const wchar_t* format)
{
    std::wstring out;
    for (const wchar_t* p = format; *p; ++p) {
        out += *p;
        if (*p != L'%')
            continue;
        ++p;
        if (*p == L'%') {
            out += L'%';
            continue;
        }
        // flags, width, precision
        while (*p && std::wcschr(L"-+ #0123456789.*'", *p))
            out += *p++;
        bool sized = false;
        bool narrowSized = false;
        while (*p && std::wcschr(L"hlLqjztIw", *p)) {
            if (*p == L'h')
                narrowSized = true;
            if (*p == L'l' || *p == L'w')
                sized = true;
            // Windows size prefixes I64/I32 map onto the C library's ll / nothing.
            if (*p == L'I' && p[1] == L'6' && p[2] == L'4') {
                out += L"ll";
                p += 3;
                continue;
            }
            if (*p == L'I' && p[1] == L'3' && p[2] == L'2') {
                p += 3;
                continue;
            }
            if (*p == L'I') {
                out += L'z';
                ++p;
                continue;
            }
            if (*p == L'w') { // wide-size prefix of the Windows runtime
                ++p;
                continue;
            }
            out += *p++;
        }
        if (!*p)
            break;
        wchar_t conv = *p;
        if (conv == L's' || conv == L'c') {
            if (narrowSized) {
                // %hs: narrow argument; drop the h the C library does not take on s/c
                if (!out.empty() && out.back() == L'h')
                    out.pop_back();
                out += conv;
            } else if (sized) {
                out += conv;
            } else {
                out += L'l';
                out += conv;
            }
        } else if (conv == L'S' || conv == L'C') {
            if (sized)
                out += L'l';
            out += static_cast<wchar_t>(conv == L'S' ? L's' : L'c');
        } else {
            out += conv;
        }
    }
    return out;
}

} // namespace

std::wstring StringToWString(const std::string& text)
{
    std::wstring out;
    out.reserve(text.size());
    for (unsigned char c : text)
        out += static_cast<wchar_t>(c);
    return out;
}

std::wstring ToWString(const std::string& text) { return StringToWString(text); }

std::string WStringToString(const std::wstring& text)
{
    std::string out;
    out.reserve(text.size());
    for (wchar_t c : text) {
        if (c == 0)
            break;
        if (static_cast<unsigned long>(c) > 255)
            return std::string();
        out += static_cast<char>(static_cast<unsigned char>(c));
    }
    return out;
}

std::string ToString(const std::wstring& text) { return WStringToString(text); }

std::wstring StringToWStringUnescaped(const std::string& text)
{
    std::wstring wide = StringToWString(text);
    std::wstring out;
    out.reserve(wide.size());
    for (size_t i = 0; i < wide.size(); ++i) {
        if (wide[i] == L'\\' && i + 1 < wide.size() && wide[i + 1] == L'n') {
            out += L'\n';
            ++i;
        } else {
            out += wide[i];
        }
    }
    return out;
}

std::wstring StringToWStringUnescaped(const char* text) { return StringToWStringUnescaped(std::string(text ? text : "")); }

std::string StringToLower(const std::string& text) { return ChangeCase(text, false); }
std::string StringToUpper(const std::string& text) { return ChangeCase(text, true); }
std::wstring WStringToLower(const std::wstring& text) { return ChangeCase(text, false); }
std::wstring WStringToUpper(const std::wstring& text) { return ChangeCase(text, true); }

std::string Trim(const std::string& text) { return TrimWith(text, IsNarrowSpace); }
std::wstring WTrim(const std::wstring& text) { return TrimWith(text, IsWideSpace); }

int StrFindNoCase(const char* text, const char* pattern)
{
    if (!text || !pattern)
        return -1;
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    size_t n = std::strlen(text);
    for (size_t s = 0; s < n; ++s) {
        size_t k = 0;
        while (pattern[k] && text[s + k] && lower(text[s + k]) == lower(pattern[k]))
            ++k;
        if (!pattern[k])
            return static_cast<int>(s);
    }
    return -1;
}

std::string VStrFormat(const char* format, va_list args)
{
    char stackBuffer[kFormatStackChars];
    va_list copy;
    va_copy(copy, args);
    int needed = std::vsnprintf(stackBuffer, sizeof stackBuffer, format, copy);
    va_end(copy);
    if (needed < 0)
        return std::string();
    if (static_cast<size_t>(needed) < sizeof stackBuffer)
        return std::string(stackBuffer, static_cast<size_t>(needed));
    size_t chars = std::min(static_cast<size_t>(needed), kFormatMaxChars);
    std::string out(chars + 1, '\0');
    va_copy(copy, args);
    std::vsnprintf(out.data(), out.size(), format, copy);
    va_end(copy);
    out.resize(chars);
    return out;
}

std::string StrFormat(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string out = VStrFormat(format, args);
    va_end(args);
    return out;
}

std::wstring VWStrFormat(const wchar_t* format, va_list args)
{
    std::wstring translated = TranslateWideFormat(format);
    wchar_t stackBuffer[kFormatStackChars];
    va_list copy;
    va_copy(copy, args);
    int written = std::vswprintf(stackBuffer, kFormatStackChars, translated.c_str(), copy);
    va_end(copy);
    if (written >= 0)
        return std::wstring(stackBuffer, static_cast<size_t>(written));
    // vswprintf reports -1 both for "does not fit" and for a bad conversion; the
    // doubling stops at the cap, so a bad conversion costs a few tries and gives "".
    for (size_t chars = kFormatStackChars * 2; chars <= kFormatMaxChars; chars *= 2) {
        std::unique_ptr<wchar_t[]> heap(new wchar_t[chars + 1]);
        va_copy(copy, args);
        written = std::vswprintf(heap.get(), chars + 1, translated.c_str(), copy);
        va_end(copy);
        if (written >= 0)
            return std::wstring(heap.get(), static_cast<size_t>(written));
    }
    return std::wstring();
}

std::wstring WStrFormat(const wchar_t* format, ...)
{
    va_list args;
    va_start(args, format);
    std::wstring out = VWStrFormat(format, args);
    va_end(args);
    return out;
}

void OutputDebugStrF(const wchar_t* format, ...)
{
    va_list args;
    va_start(args, format);
    std::wstring text = VWStrFormat(format, args);
    va_end(args);
    platform::DebugOutput(WStringToString(text));
}

bool StringToInt(std::string text, int* out)
{
    *out = 0;
    if (text.empty())
        return false;
    bool negative = false;
    size_t i = 0;
    if (text[0] == '-') {
        negative = true;
        i = 1;
    }
    unsigned radix = 10;
    uint32_t value = 0;
    for (; i < text.size(); ++i) {
        char c = text[i];
        unsigned digit;
        if (radix == 10) {
            if (c >= '0' && c <= '9') {
                value = value * 10u + static_cast<unsigned>(c - '0');
                continue;
            }
            if ((c == 'x' || c == 'X') && i == 1 && value == 0) {
                radix = 16;
                continue;
            }
            *out = 0;
            return false;
        }
        if (!HexDigit(c, &digit)) {
            *out = 0;
            return false;
        }
        value = value * 16u + digit;
    }
    if (negative)
        value = 0u - value;
    *out = static_cast<int>(value);
    return true;
}

bool HexStringToInt(const std::string& text, int* out)
{
    *out = 0;
    uint32_t value = 0;
    size_t n = text.size();
    for (size_t i = 0; i < n; ++i) {
        char c = text[i];
        unsigned digit;
        if (!HexDigit(c, &digit))
            return false;
        size_t shift = 4 * (n - 1 - i);
        if (shift < 32)
            value |= digit << shift;
        *out = static_cast<int>(value);
    }
    *out = static_cast<int>(value);
    return true;
}

namespace {

// atoi with the saturation the C library applies in practice (strtol clamped to int).
int SaturatingAtoi(const std::string& piece)
{
    long long v = std::strtoll(piece.c_str(), nullptr, 10);
    if (v > INT_MAX)
        return INT_MAX;
    if (v < INT_MIN)
        return INT_MIN;
    return static_cast<int>(v);
}

} // namespace

std::vector<int> ParseIntegers(const std::string& text)
{
    std::vector<int> values;
    size_t i = 0;
    while (i < text.size()) {
        auto isPart = [](char c) { return (c >= '0' && c <= '9') || c == '-'; };
        if (!isPart(text[i])) {
            ++i;
            continue;
        }
        size_t start = i;
        while (i < text.size() && isPart(text[i]))
            ++i;
        values.push_back(SaturatingAtoi(text.substr(start, i - start)));
    }
    return values;
}

std::vector<int> ParseIntegersW(const std::wstring& text) { return ParseIntegers(WStringToString(text)); }

std::vector<int> ParseIntegersCStr(const char* text) { return ParseIntegers(text ? std::string(text) : std::string()); }

std::vector<int> StringsToIntsNarrow(const std::vector<std::string>& items)
{
    std::vector<int> values;
    for (const auto& item : items) {
        if (item.empty())
            continue;
        std::vector<int> parsed = ParseIntegers(item);
        values.push_back(parsed.empty() ? 0 : parsed.front());
    }
    return values;
}

std::vector<int> StringsToInts(const std::vector<std::wstring>& items)
{
    std::vector<int> values;
    for (const auto& item : items) {
        if (item.empty())
            continue;
        std::vector<int> parsed = ParseIntegers(WStringToString(item));
        values.push_back(parsed.empty() ? 0 : parsed.front());
    }
    return values;
}

std::wstring IntsToWString(const std::vector<int>& values)
{
    std::wstring out;
    for (size_t i = 0; i < values.size(); ++i) {
        if (i)
            out += L',';
        out += std::to_wstring(values[i]);
    }
    return out;
}

std::vector<int> UniqueInts(std::vector<int> values)
{
    std::map<int, int> seen;
    std::vector<int> out;
    for (int v : values) {
        if (seen.emplace(v, v).second)
            out.push_back(v);
    }
    return out;
}

std::vector<std::string> SplitString(const char* text, const char* delimiters)
{
    if (!text || !delimiters)
        return {};
    return SplitAtAny(std::string(text), std::string(delimiters));
}

std::vector<std::string> SplitString(const std::string& text, const std::string& delimiters)
{
    if (text.empty() || delimiters.empty())
        return {};
    return SplitAtAny(text, delimiters);
}

std::vector<std::wstring> SplitWString(const std::wstring& text, const std::wstring& delimiters)
{
    if (text.empty() || delimiters.empty())
        return {};
    return SplitAtAny(text, delimiters);
}

std::string WStringToUtf8(const std::wstring& text)
{
    std::string out;
    out.reserve(text.size());
    for (wchar_t wc : text) {
        uint32_t c = static_cast<uint32_t>(wc);
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            c = 0xFFFD;
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::wstring Utf8ToWString(const std::string& text)
{
    std::wstring out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        unsigned char b = static_cast<unsigned char>(text[i]);
        uint32_t c;
        size_t extra;
        if (b < 0x80) {
            c = b;
            extra = 0;
        } else if ((b & 0xE0) == 0xC0) {
            c = b & 0x1F;
            extra = 1;
        } else if ((b & 0xF0) == 0xE0) {
            c = b & 0x0F;
            extra = 2;
        } else if ((b & 0xF8) == 0xF0) {
            c = b & 0x07;
            extra = 3;
        } else {
            out += static_cast<wchar_t>(0xFFFD);
            ++i;
            continue;
        }
        bool ok = true;
        for (size_t k = 1; k <= extra; ++k) {
            if (i + k >= text.size()) {
                ok = false;
                break;
            }
            unsigned char cb = static_cast<unsigned char>(text[i + k]);
            if ((cb & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            c = (c << 6) | (cb & 0x3F);
        }
        static const uint32_t minimum[] = {0, 0x80, 0x800, 0x10000};
        if (!ok || c < minimum[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            out += static_cast<wchar_t>(0xFFFD);
            ++i;
            continue;
        }
        out += static_cast<wchar_t>(c);
        i += extra + 1;
    }
    return out;
}

} // namespace Brio
