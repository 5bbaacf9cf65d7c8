#include "game/progress/TrophyManager.h"

#include "framework/app/BrioAppBase.h"
#include "framework/app/StringUtils.h"
#include "framework/app/commands/CommandArgs.h"
#include "framework/app/commands/CommandListener.h"
#include "framework/graphics/Image.h"
#include "framework/resources/ResourceManager.h"
#include "game/progress/CommandFormat.h"
#include "game/progress/PlayerManager.h"
#include "game/progress/ProgressDialogs.h"
#include "game/progress/ProgressHost.h"
#include "game/progress/SaveDocument.h"
#include "libCore/DialogsManager.h"
#include "libCore/GUIDialog.h"
#include "libCore/TextManager.h"
#include "libCore/Xml/XmlDocument.h"
#include "libCore/controls/GUIImage.h"

#include <vector>

namespace Brio {

TrophyManager* GetTrophyManager() { return &TrophyManager::GetInstance(); }

namespace {

std::string JoinInts(const std::vector<int32_t>& values)
{
    std::string text;
    for (int32_t v : values) {
        if (!text.empty())
            text += ',';
        text += std::to_string(v);
    }
    return text;
}

} // namespace

bool TrophyManager::WriteTrophies(TiXmlElement& settings, const std::vector<int32_t>& opened, const std::vector<int32_t>& fresh)
{
    TiXmlElement* trophies = settings.InsertEndChild(TiXmlElement("Trophies"))->ToElement();
    if (!opened.empty())
        trophies->SetAttribute("opened", JoinInts(opened));
    if (!fresh.empty())
        trophies->SetAttribute("new", JoinInts(fresh));
    return true;
}

bool TrophyManager::ReadTrophies(const TiXmlElement& settings, std::vector<int32_t>& opened, std::vector<int32_t>& fresh)
{
    const TiXmlElement* trophies = settings.FirstChildElement("Trophies");
    if (!trophies)
        return false;
    opened.clear();
    fresh.clear();
    if (const char* text = trophies->Attribute("opened"))
        opened = ParseIntegers(text);
    if (const char* text = trophies->Attribute("new"))
        fresh = ParseIntegers(text);
    return true;
}

void TrophyManager::WriteTrophyNotifies(TiXmlElement& settings, const std::map<int32_t, int32_t>& notifies)
{
    if (notifies.empty())
        return;
    TiXmlElement* list = settings.InsertEndChild(TiXmlElement("TrophyNotifies"))->ToElement();
    for (const auto& entry : notifies)
        AppendNamedChild(*list, std::to_wstring(entry.first));
}

void TrophyManager::ReadTrophyNotifies(const TiXmlElement& settings, std::map<int32_t, int32_t>& notifies)
{
    notifies.clear();
    const TiXmlElement* list = settings.FirstChildElement("TrophyNotifies");
    if (!list)
        return;
    for (const TiXmlNode* n = list->FirstChild(); n; n = n->NextSibling()) {
        if (!n->ToElement() && !n->ToText())
            continue;
        const std::vector<int> id = ParseIntegersW(SavedNodeName(*n));
        notifies.emplace(id.empty() ? 0 : id.front(), 0);
    }
}

void TrophyManager::RegisterCommands()
{
    CommandListener& commands = GetCommandListener();
    for (const wchar_t* name : {L"add_trophy", L"unlock_map_object", L"unlock_map_object_redirect"})
        commands.RegisterCommand(name, this, L"");
}

bool TrophyManager::LoadTrophies(const std::string& path)
{
    TiXmlDocument document;
    if (!LoadXmlDocumentNarrow(path, document)) {
        OutputDebugStrF(L"Trophies \"%S\": the file cannot be read\n", path.c_str());
        return false;
    }
    return ReadCatalogue(document, path);
}

bool TrophyManager::ReadCatalogue(const TiXmlDocument& document, const std::string& path)
{
    const TiXmlElement* list = document.FirstChildElement("Trophies");
    if (!list) {
        OutputDebugStrF(L"Trophies \"%S\": no <Trophies> element\n", path.c_str());
        return false;
    }
    // Built aside and swapped in whole: the catalogue loads on the loading thread.
    std::map<int32_t, std::shared_ptr<Trophy>> loaded;
    bool allRead = true;
    for (const TiXmlElement* e = list->FirstChildElement("Trophy"); e; e = e->NextSiblingElement("Trophy")) {
        auto trophy = std::make_shared<Trophy>();
        if (!trophy->Load(e)) {
            OutputDebugStrF(L"Trophies \"%S\", line %d: a <Trophy> without \"id\" is left out\n", path.c_str(), e->Row());
            allRead = false;
            continue;
        }
        if (!loaded.emplace(trophy->id, trophy).second) {
            OutputDebugStrF(L"Trophies \"%S\", line %d: trophy id %d is taken; the first one stays\n", path.c_str(),
                e->Row(), trophy->id);
            allRead = false;
        }
    }
    catalogue.swap(loaded);
    return allRead;
}

std::shared_ptr<Trophy> TrophyManager::GetTrophy(int32_t id) const
{
    auto found = catalogue.find(id);
    return found == catalogue.end() ? std::shared_ptr<Trophy>() : found->second;
}

Image* TrophyManager::GetTrophyIcon(int32_t id) const
{
    std::shared_ptr<Trophy> trophy = GetTrophy(id);
    if (!trophy || trophy->image_icon.empty() || !gAppBase || !gAppBase->mResourceManager)
        return nullptr;
    return gAppBase->mResourceManager->GetImageResource(trophy->image_icon).get();
}

std::wstring TrophyManager::GetTrophyText(int32_t id) const
{
    return TextManager::Get().GetText(L"ID_TEXT__TROPHY_" + std::to_wstring(id));
}

int32_t TrophyManager::FindTrophyIdByName(const std::wstring& name) const
{
    const std::wstring wanted = WStringToLower(name);
    for (const auto& entry : catalogue)
        if (WStringToLower(entry.second->awarded_for) == wanted)
            return entry.first;
    return -1;
}

void TrophyManager::OnCommand(const std::wstring& name, const std::wstring& args)
{
    const CommandArgs call(name, args);
    if (name == L"add_trophy")
        AddTrophy(call.GetArgInt(0), call.ArgCountAtLeast(2) ? call.GetArgInt(1) : 0);
    else if (name == L"unlock_map_object" || name == L"unlock_map_object_redirect")
        UnlockMapObject(call.GetArg(0), name == L"unlock_map_object_redirect");
}

void TrophyManager::AddTrophy(int32_t id, int32_t variant)
{
    if (id <= 0)
        return;
    PlayerManager* players = GetPlayerManager();
    DialogsManager* dialogs = GetDialogsManager();
    if (players->AddNewTrophy(id)) {
        GetCommandListener().ExecuteCommands(L"play_sound_no_pause(SOUND_TROPHY_EARNED,iterate)");

        const std::wstring dialogName = L"ShowTrophy" + std::to_wstring(id);
        std::vector<std::wstring> tried;
        if (variant >= 1) {
            tried.push_back(L"TemplateShow" + std::to_wstring(variant) + L"Trophy" + std::to_wstring(id));
            tried.push_back(L"TemplateShow" + std::to_wstring(variant) + L"Trophy");
        }
        tried.push_back(L"TemplateShowTrophy" + std::to_wstring(id));
        tried.push_back(L"TemplateShowTrophy");

        TiXmlDocument templates;
        GUIDialog* dialog = nullptr;
        if (dialogs && LoadXmlDocumentNarrow(kTemplatesPath, templates))
            for (const std::wstring& name : tried)
                if ((dialog = dialogs->CreateDialogFromElement(templates.RootElement(), name, dialogName)))
                    break;
        if (dialog) {
            std::shared_ptr<Trophy> trophy = GetTrophy(id);
            if (!dialogs->IsDialogVisible(dialogName)) {
                const std::wstring text = GetTrophyText(id);
                if (!text.empty())
                    SetLabelTextById(dialog, L"trophy_text", text);
                GUIImage* picture = ControlContainer::FindGUIImage(dialog, L"trophy_image");
                Image* icon = GetTrophyIcon(id);
                if (picture && icon) {
                    picture->mNormalImage = icon;
                    picture->Resize(picture->mX, picture->mY, icon->GetWidth(), icon->GetHeight());
                }
            }
            std::wstring show = L"show_dlg(%s)";
            std::wstring hide = L"hide_dlg(%s)";
            if (trophy && !trophy->showFormat.empty())
                show = trophy->showFormat;
            if (trophy && !trophy->hideFormat.empty())
                hide = trophy->hideFormat;
            SetButtonDepress(dialog, L"trophy_close", FormatCommandText(hide, dialogName));
            QueueCommand(FormatCommandText(show, dialogName));
        }
    }
    // Also for a trophy owned already: its announcement is no longer due.
    players->RemoveTrophyNotify(id);
}

void TrophyManager::UnlockMapObject(const std::wstring& object, bool redirect)
{
    PlayerManager* players = GetPlayerManager();
    NameSet states = players->GetTownMapObjects();
    auto found = states.find(object);
    if (found == states.end() || (!redirect && found->second != 0))
        return;

    const std::wstring dialogName = L"AttractionUnlock";
    DialogsManager* dialogs = GetDialogsManager();
    GUIDialog* dialog = nullptr;
    TiXmlDocument templates;
    if (dialogs && LoadXmlDocumentNarrow(kTemplatesPath, templates))
        dialog = dialogs->CreateDialogFromElement(templates.RootElement(),
            redirect ? L"TemplateAttractionUnlockRedirect" : L"TemplateAttractionUnlock", dialogName);

    found->second = 1;
    players->SetTownMapObjects(states);

    if (!dialog)
        return;
    const std::wstring textId = L"ID_TEXT__" + WStringToUpper(object) + L"_UNLOCK_DESCRIPTION";
    if (!TextManager::Get().GetText(textId).empty())
        SetLabelTextById(dialog, L"attract_text", textId);
    SetButtonDepress(dialog, L"attract_close", L"hide_dlg(AttractionUnlock)");
    SetButtonDepress(dialog, L"attract_redirect", L"hide_dlg(AttractionUnlock);load_screen(ProgressMap)");
    QueueCommand(L"show_dlg(AttractionUnlock)");
    ProgressHost* host = GetProgressHost();
    if (host && host->HasActiveScreen())
        GetCommandListener().ExecuteCommands(L"play_sound(SOUND_ATTRACTION_UNLOCK)");
}

} // namespace Brio
