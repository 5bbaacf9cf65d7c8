#include "framework/app/commands/CommandArgs.h"

#include "framework/app/commands/ValueParsing.h"

#include <charconv>

namespace Brio {

size_t SkipCommandSpaces(const std::wstring& text, size_t i)
{
    while (i < text.size() && text[i] == L' ')
        ++i;
    return i;
}

size_t TokenizeCommandArguments(std::vector<std::wstring>& out, const std::wstring& text)
{
    out.clear();
    std::wstring piece;
    long depth = 0;
    bool nested = false;
    const size_t n = text.size();
    for (size_t i = SkipCommandSpaces(text, 0); i < n; i = SkipCommandSpaces(text, i)) {
        wchar_t c = text[i];
        if (c == L'(') {
            ++depth;
            nested = true;
        } else if (c == L')') {
            if (--depth == 0)
                nested = false;
        } else if (c == L',' && !nested) {
            if (!piece.empty())
                out.push_back(std::move(piece));
            piece.clear();
            ++i;
            continue;
        } else if (c != L',') {
            // Plain characters go in as one run.
            size_t run = i;
            while (run < n && text[run] != L' ' && text[run] != L'(' && text[run] != L')' && text[run] != L',')
                ++run;
            piece.append(text, i, run - i);
            i = run;
            continue;
        }
        piece += c;
        ++i;
    }
    if (!piece.empty())
        out.push_back(std::move(piece));
    return out.size();
}

CommandNumber::CommandNumber(long long value)
{
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    for (const char* c = digits; c != end; ++c)
        m_text[m_size++] = static_cast<wchar_t>(*c);
}

CommandArgs::CommandArgs(const std::wstring& name, const std::wstring& argumentText) : m_name(name)
{
    TokenizeCommandArguments(m_args, argumentText);
}

const std::wstring& CommandArgs::GetArgOrEmpty(size_t i) const
{
    static const std::wstring empty;
    return i < m_args.size() ? m_args[i] : empty;
}

int CommandArgs::GetArgIntOr(size_t i, int fallback) const
{
    return IsMissingOrDefault(i) ? fallback : ParseInt(m_args[i]);
}

float CommandArgs::GetArgFloatOr(size_t i, float fallback) const
{
    return IsMissingOrDefault(i) ? fallback : ParseFloat(m_args[i]);
}

double CommandArgs::GetArgDoubleOr(size_t i, double fallback) const
{
    return IsMissingOrDefault(i) ? fallback : ParseDouble(m_args[i]);
}

bool CommandArgs::GetArgBoolOr(size_t i, bool fallback) const
{
    return IsMissingOrDefault(i) ? fallback : ParseBool(m_args[i]);
}

} // namespace Brio
