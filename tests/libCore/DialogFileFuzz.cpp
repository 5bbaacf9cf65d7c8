// A dialog file of any content, loaded by the dialogs manager, then each dialog put on
// a screen, keyed, dragged, updated, drawn, snapshotted and faded: nothing may fault
// or leak.
#include "tests/support/FuzzFonts.h"
#include "framework/app/commands/CommandArgs.h"
#include "framework/app/commands/CommandListener.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/widgets/WidgetManager.h"
#include "libCore/DialogsManager.h"
#include "libCore/DlgEfx.h"
#include "libCore/GUIDialog.h"
#include "libCore/Xml/XmlDocument.h"

#include <tinyxml.h>

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace Brio;
    Brio::LoadFontConfigurationOnce();
    TiXmlDocument doc;
    if (!ParseXmlDocumentBytes(std::string(reinterpret_cast<const char*>(data), size), doc, false, nullptr,
            "Fuzz.xml"))
        return 0;
    DialogsManager dialogs;
    if (!dialogs.LoadDialogDocument(doc))
        return 0;
    static MemoryImage screen;
    if (screen.GetWidth() == 0)
        screen.Create(64, 48);
    WidgetManager manager(nullptr);
    manager.mImage = &screen;
    manager.mWidth = 64;
    manager.mHeight = 48;
    manager.SetPresentationRects(Rect(0, 0, 64, 48), Rect(0, 0, 64, 48));
    int n = 0;
    for (const auto& entry : dialogs.GetDialogs()) {
        if (++n > 8)
            break;
        auto* dialog = dynamic_cast<GUIDialog*>(entry.second.get());
        if (!dialog)
            continue;
        const CommandArgs fade(L"dlg_efx", entry.first + L",show,_,alpha,100");
        auto effect = MakeDlgShowHide(dialog, fade);
        if (effect)
            for (int i = 0; i < 3; ++i)
                effect->Update();
        manager.AddWidget(dialog);
        dialog->StartShowEffect();
        for (int key : {38, 40, 13, 27})
            dialog->KeyUp(key);
        dialog->KeyChar(L' ');
        dialog->MouseDown(5, 5, 0, 1);
        dialog->MouseDrag(40, 30);
        dialog->MouseUp(40, 30, 0, 1);
        manager.UpdateFrame();
        manager.DrawScreen();
        manager.RemoveWidget(dialog);
    }
    dialogs.RemoveAllDialogs();
    GetCommandListener().Update();
    return 0;
}
