#pragma once
// One parsed command call as a handler sees it: the lower-cased name and the argument
// text split at its top-level commas, with typed accessors. "_" in an argument's place
// asks for the accessor's default.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace Brio {

// Splits argument text at commas outside parentheses; spaces vanish and empty pieces
// are dropped. Returns the number of arguments.
size_t TokenizeCommandArguments(std::vector<std::wstring>& out, const std::wstring& text);
// The first place from i on that is not a space: command text drops its spaces wherever
// they stand, in names and arguments alike.
size_t SkipCommandSpaces(const std::wstring& text, size_t i);

// The decimal text of a number as a command argument ("%d" / "%u" would write it),
// for a sender that hands the listener its arguments split.
class CommandNumber
{
public:
    explicit CommandNumber(long long value);
    operator std::wstring_view() const { return std::wstring_view(m_text, m_size); }

private:
    wchar_t m_text[24];
    size_t m_size = 0;
};

class CommandArgs
{
public:
    CommandArgs(const std::wstring& name, const std::wstring& argumentText);

    const std::wstring& GetName() const { return m_name; }
    bool IsCommand(const std::wstring& name) const { return m_name == name; }
    bool MatchesName(const std::wstring& name) const { return m_name == name; }
    bool IsNotCommand(const std::wstring& name) const { return m_name != name; }

    size_t ArgCount() const { return m_args.size(); }
    size_t GetArgCount() const { return m_args.size(); }
    bool HasNoArgs() const { return m_args.empty(); }
    bool ArgCountLess(size_t n) const { return m_args.size() < n; }
    bool ArgCountAtMost(size_t n) const { return m_args.size() <= n; }
    bool ArgCountGreater(size_t n) const { return m_args.size() > n; }
    bool ArgCountAtLeast(size_t n) const { return m_args.size() >= n; }

    // Both give an empty text for an index past the last argument.
    const std::wstring& GetArg(size_t i) const { return GetArgOrEmpty(i); }
    const std::wstring& GetArgOrEmpty(size_t i) const;
    bool IsArg(size_t i, const std::wstring& text) const { return i < m_args.size() && m_args[i] == text; }
    bool IsArgDefault(size_t i) const { return IsArg(i, L"_"); }

    int GetArgIntOr(size_t i, int fallback) const;
    float GetArgFloatOr(size_t i, float fallback) const;
    double GetArgDoubleOr(size_t i, double fallback) const;
    bool GetArgBoolOr(size_t i, bool fallback) const;
    int GetArgInt(size_t i) const { return GetArgIntOr(i, 0); }
    float GetArgFloat(size_t i) const { return GetArgFloatOr(i, 0.0f); }
    double GetArgDouble(size_t i) const { return GetArgDoubleOr(i, 0.0); }
    bool GetArgBool(size_t i) const { return GetArgBoolOr(i, false); }

private:
    bool IsMissingOrDefault(size_t i) const { return i >= m_args.size() || m_args[i] == L"_"; }

    std::wstring m_name;
    std::vector<std::wstring> m_args;
};

} // namespace Brio
