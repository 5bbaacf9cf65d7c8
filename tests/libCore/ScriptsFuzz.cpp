// Any "Commands" or "Keyboard" element: reading it and pressing every key it binds
// stays sound (the commands go to a registry that knows none of them).
#include "framework/app/commands/CommandListener.h"
#include "libCore/Keyboard.h"
#include "libCore/ScriptDepot.h"

#include "libCore/Xml/XmlDocument.h"

#include <tinyxml.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

struct Owner : Brio::Keyboard
{
    Brio::Widget* GetPressTarget(int&, int&, int& kind) override
    {
        kind = 0;
        return nullptr;
    }
    Brio::Widget* FindBoundControl(const std::wstring&) override { return nullptr; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace Brio;
    std::string text(reinterpret_cast<const char*>(data), size);
    TiXmlDocument doc;
    Brio::ParseXmlDocumentBytes(text, doc); // as the game reads its files: nesting bounded
    const TiXmlElement* root = doc.RootElement();
    ScriptDepot depot;
    depot.Load(root);
    Owner owner;
    Keyboard::sWarpPointer = nullptr;
    owner.Load(root);
    for (const KeyBinding& binding : std::vector<KeyBinding>(owner.mBindings)) {
        owner.OnKeyCode(binding.KeyCode);
        owner.OnKeyChar(static_cast<signed char>(binding.KeyChar));
    }
    for (auto& event : depot.mEvents)
        depot.RunEventAlt(event.first);
    GetCommandListener().Update();
    return 0;
}
