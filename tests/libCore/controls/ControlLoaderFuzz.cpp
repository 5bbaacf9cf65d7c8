// A container description of any content, loaded through the factory and then shown,
// laid out, updated and drawn: nothing may fault or leak.
#include "tests/support/FuzzFonts.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/widgets/WidgetManager.h"
#include "libCore/controls/ControlContainer.h"
#include "libCore/controls/GUILabel.h"
#include "libCore/controls/LabelEffects.h"

#include "libCore/Xml/XmlDocument.h"

#include <tinyxml.h>

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace Brio;
    Brio::LoadFontConfigurationOnce();
    std::string text(reinterpret_cast<const char*>(data), size);
    TiXmlDocument doc;
    Brio::ParseXmlDocumentBytes(text, doc); // as the game reads its files: nesting bounded
    ControlContainer container;
    if (!container.Load(doc.RootElement()))
        return 0;
    // Labels get a font (the description's ids name none here), so their text is laid
    // out, and their described scale effect, so it runs on whatever sizes were read.
    static SysFont labelFont(SysFont::SystemFace(), 10);
    for (const auto& control : container.GetControls()) {
        auto* label = dynamic_cast<GUILabel*>(control->mWidget.get());
        if (!label)
            continue;
        if (!label->GetFont())
            label->SetFont(&labelFont);
        if (label->mWidth <= 1024 && label->mHeight <= 1024)
            label->mEffect = MakeLabelScale(label, label->GetEffectSize(0), label->GetEffectSize(1),
                label->GetEffectSpeed(), label->IsEffectDirect());
    }
    static MemoryImage screen;
    if (screen.GetWidth() == 0)
        screen.Create(64, 48);
    WidgetManager manager(nullptr);
    manager.mImage = &screen;
    manager.SetPresentationRects(Rect(0, 0, 64, 48), Rect(0, 0, 64, 48));
    manager.AddWidget(&container);
    container.Resize(3, 4, 50, 40);
    manager.MouseMove(10, 10);
    manager.MouseDown(10, 10, 1);
    manager.UpdateFrame();
    manager.MouseUp(10, 10, 1);
    manager.DrawScreen();
    for (int i = 0; i < 3; ++i) {
        manager.UpdateFrame();
        manager.DrawScreen();
    }
    manager.RemoveWidget(&container);
    return 0;
}
