// Fuzz target: any document text as a scene element, run through its whole life
// beside a dialogs manager holding three small dialogs: loaded, shown and activated
// (start dialogs, focus, an effect widget that finishes midway, keys), scrolled by
// the mouse and the arrows, deactivated, re-activated and unloaded.
#include "framework/app/commands/CommandListener.h"
#include "framework/widgets/WidgetManager.h"
#include "libCore/DialogsManager.h"
#include "libCore/DlgEfx.h"
#include "libCore/Xml/XmlDocument.h"
#include "libCore/scenes/AScene.h"

#include <tinyxml.h>

#include <cstdint>
#include <memory>
#include <string>

namespace {

const char kDialogs[] = "<D><A rect='0 0 40 40'/><B Modal='true' wantsFocus='true' rect='5 5 40 40'/>"
                        "<C rect='9 9 9 9'/></D>";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TiXmlDocument document;
    if (!Brio::ParseXmlDocumentBytes(std::string(reinterpret_cast<const char*>(data), size), document))
        return 0;
    Brio::WidgetManager manager(nullptr);
    manager.mWidth = 1024;
    manager.mHeight = 768;
    Brio::DialogsManager dialogs;
    TiXmlDocument dialogDoc;
    dialogDoc.Parse(kDialogs);
    dialogs.LoadDialogDocument(dialogDoc);
    {
        Brio::AScene scene(L"Fuzz");
        scene.LoadFromXml(document.RootElement());
        scene.LoadDeferredLayers();
        manager.AddWidget(&scene);
        scene.Activate(&manager);
        for (const wchar_t* name : {L"A", L"B", L"C"})
            scene.ShowDialog(dialogs.GetDialog(name), true, -1);
        auto effect = std::make_shared<Brio::BaseDlgEfx>();
        effect->mAlias = L"A";
        scene.ShowDialogEffect(effect, scene.FindDialogOrder(L"A"));
        effect.reset();
        for (int i = 0; i < 12; ++i) {
            if (i == 5)
                for (const auto& entry : scene.GetDialogMap())
                    if (entry.second->GetKind() == 3)
                        entry.second->Finish();
            manager.mLastMouseX = (i * 37) % 120;
            manager.mLastMouseY = (i * 53) % 120;
            manager.UpdateFrame();
            scene.KeyDown(i % 2 ? 37 : 39);
            scene.KeyUp(65);
            Brio::GetCommandListener().Update();
        }
        scene.HideDialog(dialogs.GetDialog(L"A"));
        scene.Deactivate();
        scene.Activate(&manager);
        scene.UnloadDeferredLayers();
        scene.UnloadAll();
        manager.RemoveWidget(&scene);
    }
    return 0;
}
