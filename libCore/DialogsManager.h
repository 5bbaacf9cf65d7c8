#pragma once
// Owns the dialogs of the current screen, built from "Data/Resources/Dialogs/
// Common.xml" and the screen's own dialog file, and answers the dialog commands
// ("show_dlg", "hide_dlg", "dlg_efx", ...). Showing and hiding go through the
// application's active screen (DialogScreen); effects are the screen's, watched here
// only through weak references. Also the game's focus list. Depends on libCore.

#include "framework/app/commands/CommandHandler.h"
#include "libCore/FocusManager.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class TiXmlDocument;
class TiXmlElement;

namespace Brio {

class CommandArgs;
class ExtendedWidget;
class GUIDialog;
class GUIPage;

class DialogsManager : public FocusManager, public CommandHandler
{
public:
    using DialogMap = std::map<std::wstring, std::shared_ptr<ExtendedWidget>>;

    static constexpr const char* kDialogFolder = "Data/Resources/Dialogs";

    // Registers the dialog commands and becomes the current manager.
    DialogsManager();
    DialogsManager(const DialogsManager&) = delete;
    DialogsManager& operator=(const DialogsManager&) = delete;
    // Releases every dialog, each taken out of its tree first.
    ~DialogsManager() override;

    // Whether a name may name a dialog file: letters, digits and "_" only.
    static bool IsValidDialogFileName(const std::string& name);

    // Always true; a missing or malformed file, or a refused scene name, is logged.
    bool LoadSceneDialogs(const std::wstring& sceneName);
    bool LoadDialogFile(const std::string& fileName);
    // Every child of the root becomes a dialog; false without a root element.
    bool LoadDialogDocument(const TiXmlDocument& document);
    bool LoadAllDialogs();
    bool LoadDialogFromFile(const std::string& fileName, const std::wstring& elementName,
        const std::wstring& dialogName);
    GUIDialog* CreateDialogFromElement(const TiXmlElement* root, const std::wstring& elementName,
        const std::wstring& dialogName);

    ExtendedWidget* GetDialog(const std::wstring& name) const;
    // `order` places it among the screen's dialogs (above those of lower order); -1 takes
    // the screen's own order for it.
    void ShowDialog(const std::wstring& name, bool force, int order = -1);
    void HideDialog(const std::wstring& name);
    void HideDialogWidget(ExtendedWidget* dialog);
    void HideAllDialogs();
    void RemoveDialog(const std::wstring& name);
    void RemoveAllDialogs();
    bool IsDialogShown(const std::wstring& name) const;
    bool IsDialogVisible(const std::wstring& name) const;
    bool IsModalDialogShown() const { return IsDialogVisible(std::wstring()); }
    bool IsOwnerShown(const std::wstring& name);
    bool AreOnlyTheseShown(const std::vector<std::wstring>& names) const;
    void RunDialogEffect(const CommandArgs& args);
    // The page named by the third part of "dialog/page control/page", or null.
    ExtendedWidget* FindPageByPath(const std::wstring& path) const;

    void OnCommand(const std::wstring& name, const std::wstring& args) override;

    const DialogMap& GetDialogs() const { return mDialogs; }
    const std::vector<std::string>& GetDialogFiles() const { return mDialogFiles; }

    std::string mDialogsFolder;
    std::vector<std::string> mDialogFiles;
    DialogMap mDialogs;

private:
    void InsertDialog(std::shared_ptr<ExtendedWidget> dialog);
    // Takes a dialog out of whatever holds it and out of the focus list.
    void Detach(ExtendedWidget* dialog);
    GUIPage* FindPage(const std::wstring& dialogName, const std::wstring& controlName) const;
    void ChangeControl(const CommandArgs& args);

    // Effects shown for a dialog, by its name; the screen owns them.
    std::vector<std::pair<std::wstring, std::weak_ptr<ExtendedWidget>>> mEffects;
};

// The current dialogs manager, or null before one is made and after it is gone.
DialogsManager* GetDialogsManager();

} // namespace Brio
