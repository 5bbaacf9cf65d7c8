#pragma once
// What the text boxes need of the user-interface toolkit's text manager, which is
// built later: the localised text of a text id (TextManager::GetText). The toolkit
// registers its implementation with SetTextHost; while none is registered, a hint's
// "text" is shown as it is written in the description.

#include <string>

namespace Brio {

class TextHost
{
public:
    virtual ~TextHost() = default;
    virtual std::wstring GetText(const std::wstring& id) = 0;
};

TextHost* GetTextHost();
void SetTextHost(TextHost* host);

} // namespace Brio
