#include "libCore/DialogsManager.h"

#include "framework/app/PakInterface.h"
#include "framework/app/StringUtils.h"
#include "framework/app/commands/CommandArgs.h"
#include "framework/app/commands/CommandListener.h"
#include "framework/widgets/WidgetManager.h"
#include "libCore/DialogScreen.h"
#include "libCore/DlgEfx.h"
#include "libCore/GUIDialog.h"
#include "libCore/TextManager.h"
#include "libCore/Xml/XmlDocument.h"
#include "libCore/controls/ControlContainer.h"
#include "libCore/controls/GUIPage.h"
#include "platform/system/DebugOutput.h"

#include <tinyxml.h>

#include <algorithm>

namespace Brio {

namespace {

DialogsManager* gDialogsManager = nullptr;

struct CommandEntry
{
    const wchar_t* name;
    const wchar_t* usage;
};
const CommandEntry kCommands[] = {
    {L"show_dlg", L"show_dlg(dlg_name)"},
    {L"hide_dlg", L"hide_dlg(dlg_name)"},
    {L"show_desc", L"show_dlg(elm_name)"},
    {L"next_page", L"next_page(dlg_name,elm_name)"},
    {L"prev_page", L"prev_page(dlg_name,elm_name)"},
    {L"dlg_show_hide", L"dlg_show_hide(dlg_name)"},
    {L"dlg_efx", L"dlg_efx(dlg_name, efx_name, cmd, ...)"},
    {L"ctrl_change_cmd", L"ctrl_change_cmd(ctrl_action, new_cmd, id, name, layer_name, ctrl_name)"},
    {L"ctrl_change", L"ctrl_change(dlg_name, ctrl_name, param, val)"},
};

bool IsModal(const ExtendedWidget* widget)
{
    const GUIDialog* dialog = dynamic_cast<const GUIDialog*>(widget);
    return dialog && dialog->IsModal();
}

bool IsUp(const ExtendedWidget* widget)
{
    return widget->IsInManager() && !widget->IsFinished();
}

bool IsTrue(const std::wstring& text)
{
    return WStringToUpper(text) == L"TRUE";
}

void Log(const std::string& message)
{
    platform::DebugOutput("Dialogs: " + message + "\n");
}

} // namespace

DialogsManager* GetDialogsManager()
{
    return gDialogsManager;
}

DialogsManager::DialogsManager()
{
    for (const CommandEntry& command : kCommands)
        GetCommandListener().RegisterCommand(command.name, this, command.usage);
    gDialogsManager = this;
}

DialogsManager::~DialogsManager()
{
    if (gDialogsManager == this)
        gDialogsManager = nullptr;
    RemoveAllDialogs();
}

bool DialogsManager::IsValidDialogFileName(const std::string& name)
{
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    });
}

bool DialogsManager::LoadSceneDialogs(const std::wstring& sceneName)
{
    HideAllDialogs();
    RemoveAllDialogs();
    mDialogFiles.clear();
    mDialogFiles.push_back(std::string(kDialogFolder) + "/Common.xml");
    if (!sceneName.empty()) {
        const std::string name = WStringToString(sceneName);
        if (IsValidDialogFileName(name))
            mDialogFiles.push_back(std::string(kDialogFolder) + "/" + name + ".xml");
        else
            Log("scene name \"" + name + "\" refused as a dialog file name (letters, digits and _ only)");
    }
    for (const std::string& file : mDialogFiles)
        if (!LoadDialogFile(file))
            Log(file + ": missing or malformed; its dialogs are not loaded");
    return true;
}

bool DialogsManager::LoadDialogFile(const std::string& fileName)
{
    TiXmlDocument document(fileName);
    return LoadXmlDocumentNarrow(fileName, document) && LoadDialogDocument(document);
}

bool DialogsManager::LoadDialogDocument(const TiXmlDocument& document)
{
    const TiXmlElement* root = document.RootElement();
    if (!root)
        return false;
    for (const TiXmlElement* child = root->FirstChildElement(); child; child = child->NextSiblingElement()) {
        auto dialog = std::make_shared<GUIDialog>(child);
        InsertDialog(dialog);
    }
    return true;
}

bool DialogsManager::LoadAllDialogs()
{
    if (!mDialogs.empty())
        return false;
    mDialogsFolder = "Data\\Resources\\Dialogs";
    PakInterface* pak = GetPakInterface();
    if (!pak)
        return false;
    PakFindFileData data;
    PakFindHandle handle = pak->FindFirstFile((mDialogsFolder + "\\*.xml").c_str(), &data);
    if (handle == kPakInvalidFindHandle)
        return false;
    std::vector<std::string> files;
    do {
        if (data.fileName != "." && data.fileName != "..")
            files.push_back(mDialogsFolder + "\\" + data.fileName);
    } while (pak->FindNextFile(handle, &data));
    pak->FindClose(handle);
    for (const std::string& file : files)
        if (!LoadDialogFile(file))
            Log(file + ": missing or malformed; its dialogs are not loaded");
    return true;
}

bool DialogsManager::LoadDialogFromFile(const std::string& fileName, const std::wstring& elementName,
    const std::wstring& dialogName)
{
    if (fileName.empty() || elementName.empty() || dialogName.empty())
        return false;
    TiXmlDocument document(fileName);
    if (!LoadXmlDocumentNarrow(fileName, document) || !document.RootElement())
        return false;
    return CreateDialogFromElement(document.RootElement(), elementName, dialogName) != nullptr;
}

GUIDialog* DialogsManager::CreateDialogFromElement(const TiXmlElement* root, const std::wstring& elementName,
    const std::wstring& dialogName)
{
    if (!root)
        return nullptr;
    const TiXmlElement* element = root->FirstChildElement(WStringToString(elementName).c_str());
    if (!element)
        return nullptr;
    RemoveDialog(dialogName);
    auto dialog = std::make_shared<GUIDialog>(element);
    dialog->SetName(dialogName);
    InsertDialog(dialog);
    return dialog.get();
}

void DialogsManager::InsertDialog(std::shared_ptr<ExtendedWidget> dialog)
{
    // The first definition of a name stays: "Common.xml" is read first.
    mDialogs.emplace(dialog->GetName(), std::move(dialog));
}

ExtendedWidget* DialogsManager::GetDialog(const std::wstring& name) const
{
    auto it = mDialogs.find(name);
    return it == mDialogs.end() ? nullptr : it->second.get();
}

void DialogsManager::ShowDialog(const std::wstring& name, bool force, int order)
{
    if (IsDialogShown(name))
        return;
    ExtendedWidget* dialog = GetDialog(name);
    if (!dialog || dialog->IsInManager())
        return;
    DialogScreen* screen = ActiveDialogScreen();
    if (!screen)
        return;
    dialog->Resize(dialog->mX, dialog->mY, dialog->mWidth, dialog->mHeight);
    screen->ShowDialog(dialog, force, order);
}

void DialogsManager::HideDialog(const std::wstring& name)
{
    if (!name.empty())
        HideDialogWidget(GetDialog(name));
}

void DialogsManager::HideDialogWidget(ExtendedWidget* dialog)
{
    if (!dialog || !dialog->IsInManager())
        return;
    if (DialogScreen* screen = ActiveDialogScreen())
        screen->HideDialog(dialog);
}

void DialogsManager::HideAllDialogs()
{
    std::vector<std::wstring> names;
    for (const auto& entry : mDialogs)
        names.push_back(entry.first);
    for (const std::wstring& name : names)
        HideDialog(name);
}

void DialogsManager::Detach(ExtendedWidget* dialog)
{
    if (!dialog)
        return;
    // Whatever the screen did not take off (no screen, a scene gone) leaves here,
    // while the dialog is whole, rather than from the widget destructor; a modal
    // state it based leaves with it.
    if (WidgetManager* manager = dialog->mWidgetManager) {
        manager->RemoveBaseModal(dialog);
        for (PreModalInfo& info : manager->mPreModalInfoList)
            if (info.mBaseModalWidget == dialog)
                info.mBaseModalWidget = nullptr;
    }
    if (dialog->mParent)
        dialog->mParent->RemoveWidget(dialog);
    else if (dialog->mWidgetManager)
        dialog->mWidgetManager->RemoveWidget(dialog);
    ForgetFocusWidget(dialog);
    // Effects the screen still runs for it must not reach a released dialog.
    for (const auto& entry : mEffects)
        if (entry.first == dialog->GetName())
            if (auto effect = std::dynamic_pointer_cast<BaseDlgEfx>(entry.second.lock()))
                effect->ForgetDialog();
}

void DialogsManager::RemoveDialog(const std::wstring& name)
{
    if (name.empty())
        return;
    HideDialog(name);
    auto it = mDialogs.find(name);
    if (it == mDialogs.end())
        return;
    std::shared_ptr<ExtendedWidget> dialog = std::move(it->second);
    mDialogs.erase(it);
    Detach(dialog.get());
}

void DialogsManager::RemoveAllDialogs()
{
    DialogMap dialogs;
    dialogs.swap(mDialogs);
    for (auto& entry : dialogs)
        Detach(entry.second.get());
}

bool DialogsManager::IsDialogShown(const std::wstring& name) const
{
    if (name.empty()) {
        for (const auto& entry : mDialogs)
            if (entry.second->IsInManager() && IsModal(entry.second.get()))
                return true;
        return false;
    }
    for (const auto& entry : mDialogs)
        if (entry.second->GetName() == name)
            return IsUp(entry.second.get());
    return false;
}

bool DialogsManager::IsDialogVisible(const std::wstring& name) const
{
    if (name.empty()) {
        for (const auto& entry : mDialogs) {
            const ExtendedWidget* d = entry.second.get();
            if (IsModal(d) && (d->IsInManager() || d->mAlias == d->GetName()))
                return true;
        }
        return false;
    }
    for (const auto& entry : mDialogs) {
        const ExtendedWidget* d = entry.second.get();
        if (d->GetName() == name || d->mAlias == name)
            return IsUp(d);
    }
    return false;
}

bool DialogsManager::IsOwnerShown(const std::wstring& name)
{
    mEffects.erase(std::remove_if(mEffects.begin(), mEffects.end(),
                       [](const std::pair<std::wstring, std::weak_ptr<ExtendedWidget>>& e) { return e.second.expired(); }),
        mEffects.end());
    for (const auto& entry : mEffects) {
        std::shared_ptr<ExtendedWidget> effect = entry.second.lock();
        if (!effect)
            continue;
        if (name.empty() ? !effect->mAlias.empty() : (effect->mAlias == name && IsUp(effect.get())))
            return true;
    }
    return false;
}

bool DialogsManager::AreOnlyTheseShown(const std::vector<std::wstring>& names) const
{
    if (names.empty())
        return IsModalDialogShown();
    bool any = false;
    for (const auto& entry : mDialogs) {
        if (!entry.second->IsInManager())
            continue;
        if (std::find(names.begin(), names.end(), entry.second->GetName()) == names.end())
            return false;
        any = true;
    }
    return any;
}

void DialogsManager::RunDialogEffect(const CommandArgs& args)
{
    const std::wstring name = args.GetArg(0);
    if (IsOwnerShown(name))
        return;
    auto* dialog = dynamic_cast<ControlContainer*>(GetDialog(name));
    if (!dialog)
        return;
    DialogScreen* screen = ActiveDialogScreen();
    const int kind = FindDlgEffectKind(args.GetArg(1));
    std::shared_ptr<ExtendedWidget> effect;
    if (kind == 0) {
        effect = MakeDlgMover(dialog, args);
    } else if (kind == 1) {
        GetCommandListener().ExecuteCommands(L"hide_dlg(" + dialog->GetName() + L")");
        effect = MakeDlgShowHide(dialog, args);
    } else {
        return;
    }
    const int order = screen ? screen->FindDialogOrder(dialog->GetName()) : -1;
    if (!effect)
        return;
    effect->mAlias = dialog->GetName();
    effect->mWantsFocus = dialog->mWantsFocus;
    mEffects.emplace_back(dialog->GetName(), effect);
    // Without a screen to take it the effect goes with this last share.
    if (screen)
        screen->ShowDialogEffect(effect, order);
}

GUIPage* DialogsManager::FindPage(const std::wstring& dialogName, const std::wstring& controlName) const
{
    auto* dialog = dynamic_cast<ControlContainer*>(GetDialog(dialogName));
    const Control* control = dialog ? dialog->GetControlByName(controlName) : nullptr;
    return control ? dynamic_cast<GUIPage*>(control->mWidget.get()) : nullptr;
}

ExtendedWidget* DialogsManager::FindPageByPath(const std::wstring& path) const
{
    std::vector<std::wstring> parts;
    size_t start = 0;
    while (true) {
        const size_t slash = path.find(L'/', start);
        parts.push_back(path.substr(start, slash == std::wstring::npos ? std::wstring::npos : slash - start));
        if (slash == std::wstring::npos)
            break;
        start = slash + 1;
    }
    if (parts.size() < 3)
        return nullptr;
    GUIPage* page = FindPage(parts[0], parts[1]);
    return page ? page->GetPageByName(parts[2]) : nullptr;
}

void DialogsManager::ChangeControl(const CommandArgs& args)
{
    if (args.GetArgCount() < 4 || args.IsArgDefault(2))
        return;
    auto* dialog = dynamic_cast<GUIDialog*>(GetDialog(args.GetArg(0)));
    if (!dialog)
        return;
    const std::wstring param = WStringToUpper(args.GetArg(2));
    const std::wstring& value = args.GetArg(3);
    if (args.IsArgDefault(1)) {
        if (param == L"HEADER")
            dialog->mHeaderText = TextManager::Get().GetText(value);
        else if (param == L"MODAL")
            dialog->mModal = IsTrue(value);
        else if (param == L"NODRAG")
            dialog->mNoDrag = IsTrue(value);
        return;
    }
    if (param != L"VISIBLE")
        return;
    Control* control = dialog->GetControlByName(args.GetArg(1));
    if (control && control->mWidget)
        control->mWidget->mVisible = IsTrue(value);
}

void DialogsManager::OnCommand(const std::wstring& name, const std::wstring& argText)
{
    const CommandArgs args(name, argText);
    const size_t count = args.GetArgCount();
    if (name == L"show_dlg") {
        if (count > 0)
            ShowDialog(args.GetArg(0), !args.IsArg(1, L"not_force_controls"));
    } else if (name == L"hide_dlg") {
        if (count > 0)
            HideDialog(args.GetArg(0));
    } else if (name == L"show_desc") {
        if (count >= 4)
            GetCommandListener().QueueCommands(L"show_desc_item(" + args.GetArg(0) + L"," + args.GetArg(1) + L"," +
                args.GetArg(2) + L"," + args.GetArg(3) + L")");
        else if (count == 3)
            GetCommandListener().QueueCommands(
                L"show_desc_item(" + args.GetArg(0) + L"," + args.GetArg(1) + L"," + args.GetArg(2) + L")");
        else if (count > 0)
            GetCommandListener().QueueCommands(L"show_desc_item(" + args.GetArg(0) + L")");
    } else if (name == L"next_page" || name == L"prev_page") {
        GUIPage* page = count >= 2 ? FindPage(args.GetArg(0), args.GetArg(1)) : nullptr;
        const unsigned pages = page ? page->GetPageCount() : 0;
        if (pages == 0)
            return;
        const unsigned current = page->GetActivePageIndex();
        if (name == L"next_page")
            page->SetActivePage(current + 1 >= pages ? 0 : current + 1);
        else
            page->SetActivePage(current == 0 || current >= pages ? pages - 1 : current - 1);
    } else if (name == L"dlg_show_hide") {
        if (count == 0)
            return;
        ExtendedWidget* dialog = GetDialog(args.GetArg(0));
        if (dialog && dialog->IsInManager())
            HideDialogWidget(dialog);
        else
            ShowDialog(args.GetArg(0), true);
    } else if (name == L"dlg_efx") {
        if (count >= 2)
            RunDialogEffect(args);
    } else if (name == L"ctrl_change") {
        ChangeControl(args);
    }
}

} // namespace Brio
