#include "game/app/screens/TrophyRoomScreen.h"

#include "game/app/screens/ShopScreen.h"

#include "framework/app/StringUtils.h"
#include "framework/app/commands/CommandListener.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/SharedImageMap.h"
#include "game/objects/GameFader.h"
#include "game/objects/ImageObject.h"
#include "game/objects/ImageSource.h"
#include "game/progress/PlayerManager.h"
#include "game/progress/Trophy.h"
#include "game/progress/TrophyManager.h"
#include "libCore/Parsers/XmlReaders.h"
#include "libCore/TextManager.h"
#include "libCore/Xml/XmlDocument.h"
#include "libCore/controls/ControlContainer.h"
#include "libCore/controls/GUILabel.h"
#include "libCore/scenes/Layer.h"
#include "platform/system/DebugOutput.h"

#include <algorithm>
#include <map>

namespace Brio {

namespace {

constexpr int kColumns = 3;
constexpr int kShelfWidth = 300, kShelfLeft = 62, kShelfTop = 150, kShelfStep = 280, kPictureSize = 96;

struct RoomAttributes
{
    std::wstring image, imageOff, hint;
};

bool Owns(const std::vector<int32_t>& list, int32_t id) { return std::find(list.begin(), list.end(), id) != list.end(); }

} // namespace

TrophyRoomScreen::TrophyRoomScreen() : Screen(L"TrophyRoom") {}

const wchar_t* TrophyRoomScreen::StateText(State state)
{
    switch (state) {
    case State::New:
        return L"New!";
    case State::Earned:
        return L"Earned";
    case State::Unearned:
        break;
    }
    return L"Not yet earned";
}

void TrophyRoomScreen::InitScreen()
{
    Screen::InitScreen();
    ShowBackImages(*this, backImageDescs, backImages);
    shelves.clear();
    seenNow.clear();
    const std::string path = TrophyManager::kCataloguePath;
    const std::wstring file = StringToWString(path);

    // The room reads the catalogue file itself: it needs the display attributes the
    // catalogue's reader leaves out, and it may open before the loading thread is done.
    TiXmlDocument document;
    const TiXmlElement* root = nullptr;
    if (LoadXmlDocumentNarrow(path, document))
        root = document.FirstChildElement("Trophies");
    if (!root)
        Note(file + L": the trophy catalogue is missing or has no <Trophies>");

    TrophyManager* trophies = GetTrophyManager();
    PlayerManager* players = GetPlayerManager();
    static const std::vector<int32_t> none;
    const std::vector<int32_t>& opened = players ? players->GetOpenedTrophies() : none;
    const std::vector<int32_t>& fresh = players ? players->GetNewTrophies() : none;
    std::map<int32_t, bool> seen;
    for (const TiXmlElement* e = root ? root->FirstChildElement("Trophy") : nullptr; e;
         e = e->NextSiblingElement("Trophy")) {
        Trophy trophy;
        if (!trophy.Load(e)) {
            Note(file + L", line " + std::to_wstring(e->Row()) + L": a trophy without an \"id\" is left out");
            continue;
        }
        if (!seen.emplace(trophy.id, true).second)
            continue; // the first of an id stands, as in the catalogue
        if (static_cast<int>(shelves.size()) >= kShelfCount) {
            Note(file + L": only the first " + std::to_wstring(kShelfCount) + L" trophies have a shelf");
            break;
        }
        RoomAttributes attributes;
        ReadXmlWStringNarrow(e, "image", attributes.image);
        ReadXmlWStringNarrow(e, "image_off", attributes.imageOff);
        if (const TiXmlElement* hint = e->FirstChildElement("TextHint"))
            ReadXmlWStringText(hint, attributes.hint);

        Shelf shelf;
        shelf.id = trophy.id;
        shelf.state = Owns(fresh, trophy.id) ? State::New : Owns(opened, trophy.id) ? State::Earned : State::Unearned;
        if (shelf.state == State::New)
            seenNow.push_back(trophy.id);
        shelf.name = trophies ? trophies->GetTrophyText(trophy.id) : std::wstring();
        shelf.description = attributes.hint.empty() ? std::wstring() : TextManager::Get().GetText(attributes.hint);
        std::wstring imageId = shelf.state == State::Unearned ? attributes.imageOff : attributes.image;
        if (imageId.empty() && shelf.state != State::Unearned)
            imageId = StringToWString(trophy.image_icon);
        SharedImageRef image = imageId.empty() ? nullptr : GetImages().GetImageResource(imageId);
        if (!image) {
            Note(file + L": trophy " + std::to_wstring(trophy.id) + L": the picture \"" + imageId
                + L"\" does not load");
        } else {
            shelf.picture = std::make_shared<ImageObject>();
            const int size = std::max(image->GetWidth(), image->GetHeight());
            const float scale = size > kPictureSize ? static_cast<float>(kPictureSize) / static_cast<float>(size) : 1.0f;
            shelf.picture->AddAnimationById(image, 0, 0, scale, false);
            const int column = static_cast<int>(shelves.size()) % kColumns;
            const int row = static_cast<int>(shelves.size()) / kColumns;
            shelf.picture->SetPosition(kShelfLeft + column * kShelfWidth + (kShelfWidth - kPictureSize) / 2,
                kShelfTop + row * kShelfStep);
            AddObjectToScene(shelf.picture, 1);
        }
        shelves.push_back(std::move(shelf));
    }
    ShowShelves();
}

void TrophyRoomScreen::ShowShelves()
{
    const Layer* layer = GetLayer(L"");
    if (!layer)
        return;
    for (int i = 0; i < kShelfCount; ++i) {
        const bool used = static_cast<size_t>(i) < shelves.size();
        for (const wchar_t* part : {L"trophy_name_%d", L"trophy_desc_%d", L"trophy_state_%d"}) {
            GUILabel* label = ControlContainer::FindGUILabel(layer, WStrFormat(part, i));
            if (!label)
                continue;
            label->SetVisible(used);
            if (!used)
                continue;
            const Shelf& shelf = shelves[static_cast<size_t>(i)];
            const std::wstring what = part;
            label->SetTextById(what == L"trophy_name_%d" ? shelf.name
                    : what == L"trophy_desc_%d"           ? shelf.description
                                                          : std::wstring(StateText(shelf.state)));
        }
    }
}

void TrophyRoomScreen::Update()
{
    SyncSoundPause();
    if (gameFader)
        gameFader->Update();
    Screen::Update();
}

void TrophyRoomScreen::Activate(WidgetManager* manager)
{
    Screen::Activate(manager);
    // The room has shown them: they are no longer new.
    if (PlayerManager* players = GetPlayerManager(); players && !seenNow.empty()) {
        std::vector<int32_t> opened = players->GetOpenedTrophies();
        for (int32_t id : players->GetNewTrophies())
            if (!Owns(opened, id))
                opened.push_back(id);
        players->SetOpenedTrophies(opened);
        players->SetNewTrophies({});
        seenNow.clear();
    }
    GetCommandListener().QueueCommands(L"activate_tutorial(TutorialFirstTimeTrophyRoom)");
}

void TrophyRoomScreen::Note(const std::wstring& text)
{
    messages.push_back(text);
    platform::DebugOutput("Trophy room: " + WStringToString(text) + "\n");
    const Layer* layer = GetLayer(L"");
    if (GUILabel* label = layer ? ControlContainer::FindGUILabel(layer, L"room_message") : nullptr)
        label->SetTextById(text);
}

} // namespace Brio
