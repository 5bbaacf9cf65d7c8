#include "game/progress/CommandFormat.h"

namespace Brio {

std::wstring FormatCommandText(const std::wstring& format, const std::wstring& value)
{
    const size_t at = format.find(L"%s");
    if (at == std::wstring::npos)
        return format;
    std::wstring text = format;
    text.replace(at, 2, value);
    return text;
}

} // namespace Brio
