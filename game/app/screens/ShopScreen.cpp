#include "game/app/screens/ShopScreen.h"

#include "framework/app/StringUtils.h"
#include "framework/app/commands/CommandArgs.h"
#include "framework/app/commands/CommandListener.h"
#include "framework/graphics/Image.h"
#include "game/equipment/Equipment.h"
#include "game/equipment/EquipmentManager.h"
#include "game/food/FoodManager.h"
#include "framework/graphics/SharedImageMap.h"
#include "game/objects/GameFader.h"
#include "game/objects/ImageObject.h"
#include "game/objects/ImageSource.h"
#include "game/progress/Level.h"
#include "game/progress/LevelManager.h"
#include "game/progress/MoneyText.h"
#include "game/progress/PlayerManager.h"
#include "game/progress/Sublevel.h"
#include "game/progress/TutorialManager.h"
#include "game/screen/Character.h"
#include "game/screen/CharacterManager.h"
#include "game/screen/ScreenFiles.h"
#include "libCore/TextManager.h"
#include "libCore/controls/ControlContainer.h"
#include "libCore/controls/GUIButton.h"
#include "libCore/controls/GUILabel.h"
#include "libCore/scenes/Layer.h"
#include "platform/system/DebugOutput.h"

#include <algorithm>
#include <set>

namespace Brio {

namespace {

constexpr int kPanelLayer = SceneObjectList::kTopLayer - 1;
constexpr int kPictureX = 580, kRowTop = 130, kRowStep = 84, kPictureBox = 72;

int LevelOfName(const std::wstring& name)
{
    return !name.empty() && name.back() >= L'0' && name.back() <= L'9' ? name.back() - L'0' : 0;
}

bool IsShoesKey(int key) { return key > ShopScreen::kShoesKey && key <= ShopScreen::kShoesKey + 5; }

// A text id from data, or the name when there is none.
std::wstring CaptionOf(const std::wstring& textId, const std::wstring& name)
{
    return textId.empty() ? name : TextManager::Get().GetText(textId);
}

std::string Narrow(const std::wstring& text) { return WStringToString(text); }

} // namespace

void ShowBackImages(Screen& screen, const ImageObjectDescList& backDescs,
    const std::map<std::wstring, Screen::ObjectPtr>& back)
{
    for (const ImageObjectDesc& d : backDescs)
        if (auto found = back.find(d.id); found != back.end() && !d.addToScene)
            screen.AddObjectToScene(found->second, 0);
}

ShopScreen::ShopScreen() : Screen(L"Shop")
{
    shopScreen = true;
}

void ShopScreen::InitScreen()
{
    Screen::InitScreen();
    LevelManager* levels = GetLevelManager();
    PlayerManager* players = GetPlayerManager();
    SelectCurrentLocation();
    // The records of the day the shop sells for are the player's current ones.
    if (levels && location && sublevel)
        levels->StoreCurrentInPlayer();
    playScreen = location ? location->GetName() : std::wstring();
    // The name goes into a command and a path: one that could break out of either is
    // refused, and the way on leads to the menu.
    if (playScreen.find_first_of(L"(),;\\/.") != std::wstring::npos) {
        Note(L"The location \"" + playScreen + L"\" is no screen name; the shop leads back to the menu.");
        playScreen.clear();
    }
    if (!PrepareShopDay(locationName))
        Note(StringToWString(lastError));
    day = sublevel ? sublevel->GetId() : 0;

    // The day before's lists when the day has none of its own yet (the second day too).
    if (players && screenEquipment.empty() && day >= 2) {
        screenEquipment = players->GetScreenEquipment(day - 1);
        possibleEquipment = players->GetPossibleEquipment(day - 1);
        brokenEquipment = players->GetBrokenEquipment(day - 1);
        const InteriorMap& interior = players->GetScreenInterior(day - 1);
        screenInterior = InteriorLevels(interior.begin(), interior.end());
    }
    // The day's work spots and the heroine's paths are those of its play screen.
    if (!playScreen.empty())
        LoadLayout(NormaliseDataPath(StrFormat("Data/Resources/Screens/%s/layout.xml", Narrow(playScreen).c_str())));
    for (const auto& [spot, name] : spotDefaults)
        screenEquipment.emplace(spot, name);

    // Loading the interior picks the day's stored choice, which the shop has just taken
    // back; the lists carried over from the day before stay.
    const InteriorLevels carried = screenInterior;
    if (!LoadInterior())
        Note(StringToWString(lastError));
    if (!carried.empty())
        screenInterior = carried;
    // The stations name the location's foods, which its play screen reads too; the shop
    // may be the first screen of a session to load them.
    if (FoodManager* foods = GetFoodManager(); foods && !playScreen.empty()) {
        const std::wstring path = WStrFormat(L"Data/Resources/Food/%s/FoodDefinition.xml", playScreen.c_str());
        if (!foods->LoadFoodDefinitions(path))
            Note(path + L": the location's foods do not load");
    }
    if (!LoadEquipmentXml())
        Note(StringToWString(lastError));

    ShowBackImages(*this, backImageDescs, backImages);
    RebuildInterior(true);
    LoadHeroine();
    BuildOffers();
    ShowOffers();
    ShowMoney();
}

void ShopScreen::Update()
{
    SyncSoundPause();
    if (gameFader)
        gameFader->Update();
    Screen::Update();
}

void ShopScreen::Activate(WidgetManager* manager)
{
    Screen::Activate(manager);
    EnableInteriorClicks();
    ShowShoesState();
    GetCommandListener().QueueCommands(L"init_tutorial_system");
    AskFirstTimePopup();
}

void ShopScreen::AskFirstTimePopup()
{
    PlayerManager* players = GetPlayerManager();
    TutorialManager* tutorials = GetTutorialManager();
    if (!players || !tutorials)
        return;
    static const std::pair<const wchar_t*, const wchar_t*> kStationPopups[] = {
        {L"oven", L"TutorialFirstTimeShoppingOven"},
        {L"cookieoven", L"TutorialFirstTimeShoppingCookieOven"},
        {L"decorator", L"TutorialFirstTimeShoppingDecorator"},
    };
    const EquipmentManager& manager = GetEquipmentManager();
    const size_t shown = std::min(offers.size(), static_cast<size_t>(kRowCount));
    for (size_t row = 0; row < shown; ++row) {
        const Offer& offer = offers[row];
        std::wstring popup;
        if (offer.kind == Offer::Kind::Interior) {
            popup = L"TutorialFirstTimeShoppingInterior";
        } else if (offer.kind == Offer::Kind::Station) {
            const auto info = manager.FindInfo(offer.name);
            for (const auto& [group, name] : kStationPopups)
                if (info && WStringToLower(info->group) == group)
                    popup = name;
        }
        // A popup the data does not describe is never shown, so it would hold back the rest.
        if (popup.empty() || !tutorials->HasStep(popup) || players->HasTutorial(popup))
            continue;
        GetCommandListener().QueueCommands(L"activate_tutorial(" + popup + L")");
        return;
    }
}

void ShopScreen::Deactivate()
{
    // The same heroine works the next day: she leaves the shop free to walk and carry.
    if (const std::shared_ptr<Character>& heroine = GetCharacterManager().GetHeroine()) {
        heroine->locked = false;
        heroine->SetAllowClick(false);
        heroine->SetAllowOver(false);
    }
    DetachHeroine();
    Screen::Deactivate();
}

void ShopScreen::RegisterCommands()
{
    Screen::RegisterCommands();
    CommandListener& commands = GetCommandListener();
    commands.RegisterCommand(L"shop_buy", this, L"Buy the shop's offer number n");
    commands.RegisterCommand(L"interior_upgrade", this, L"Buy the next level of an interior item");
    commands.RegisterCommand(L"shop_continue", this, L"Book the purchases and go on to the day");
}

void ShopScreen::OnCommand(const std::wstring& name, const std::wstring& args)
{
    const std::wstring lower = WStringToLower(name);
    const CommandArgs call(lower, args);
    if (lower == L"shop_buy") {
        const int index = call.GetArgIntOr(0, -1);
        if (index < 0)
            Note(L"\"shop_buy\" needs an offer number, not \"" + args + L"\"");
        else
            Buy(static_cast<size_t>(index));
    } else if (lower == L"interior_upgrade") {
        BuyInteriorUpgrade(WStringToLower(call.GetArg(0)));
    } else if (lower == L"shop_continue") {
        if (!FirstTime(lower))
            return;
        leaving = true;
        // The way on books the purchases with the day's automatic ones ("load_game_screen").
        if (playScreen.empty()) {
            StoreProgress();
            GetCommandListener().QueueCommands(L"fadein_command(load_screen(MainMenu))");
        } else {
            GetCommandListener().QueueCommands(L"fadein_command(load_game_screen)");
        }
    } else {
        Screen::OnCommand(name, args);
    }
}

// ---- offers ----------------------------------------------------------------------

std::shared_ptr<ImageObject> ShopScreen::MakePicture(const std::wstring& imageId, const std::wstring& file)
{
    SharedImageRef image = imageId.empty() ? nullptr : GetImages().GetImageResource(imageId);
    if (!image) {
        Note(file + L": the picture \"" + imageId + L"\" does not load");
        return nullptr;
    }
    auto picture = std::make_shared<ImageObject>();
    const int size = std::max(image->GetWidth(), image->GetHeight());
    const float scale = size > kPictureBox ? static_cast<float>(kPictureBox) / static_cast<float>(size) : 1.0f;
    picture->AddAnimationById(image, 0, 0, scale, false);
    return picture;
}

void ShopScreen::BuildOffers()
{
    for (const Offer& offer : offers)
        if (offer.picture)
            sceneObjects.Remove(offer.picture);
    offers.clear();
    const EquipmentManager& manager = GetEquipmentManager();
    const std::wstring descriptions = equipmentFolder + L"Description.xml";
    const std::wstring shopPictures = L"Data/Resources/Screens/Shop/resources.xml";
    const std::wstring interiorFile = L"Data/Resources/Interior/" + locationName + L"/Interior.xml";

    // A station picture: the template's own shop picture, else the shop's picture of
    // that name.
    const auto pictureOfStation = [&](const std::wstring& name) -> std::shared_ptr<ImageObject> {
        if (const EquipmentPtr& found = manager.FindTemplate(name)) {
            const std::shared_ptr<ImageObject>& own = found->LoadShopImage(false);
            if (own && !own->GetAnimations().empty())
                return std::make_shared<ImageObject>(*own); // the template keeps its own
        }
        return MakePicture(L"IMAGE_SHOP_" + WStringToUpper(name), shopPictures);
    };

    // A station the player has, or one a day still to come gives for nothing, is no
    // purchase: selling it would take money for what the player gets anyway.
    std::set<std::wstring> had;
    for (const auto& [spot, name] : screenEquipment)
        if (spot >= 0 && spot < kShoesKey)
            had.insert(WStringToLower(name));
    if (LevelManager* levels = GetLevelManager(); levels && location)
        for (const auto& [id, later] : location->GetSublevels())
            if (id >= day)
                for (const auto& [spot, name] : levels->GetAutoBuyEquipment(location->GetId(), id))
                    had.insert(WStringToLower(name));
    const auto offerable = [&](const std::wstring& name) { return had.insert(WStringToLower(name)).second; };

    for (const auto& [spot, name] : screenEquipment) {
        if (spot < 0 || spot >= kShoesKey || name.empty())
            continue; // part codes and shoes are not stations
        auto info = manager.FindInfo(name);
        if (!info || info->next.empty())
            continue;
        auto next = manager.FindInfo(info->next);
        if (!next) {
            Note(descriptions + L": \"" + name + L"\" upgrades to \"" + info->next + L"\", which it does not describe");
            continue;
        }
        if (!offerable(next->name))
            continue;
        offers.push_back({Offer::Kind::Station, next->name, WStringToLower(name), spot, next->price,
            CaptionOf(next->text, next->name), pictureOfStation(next->name)});
    }
    for (const auto& [spot, name] : possibleEquipment) {
        auto placed = screenEquipment.find(spot);
        if (name.empty() || (placed != screenEquipment.end() && !placed->second.empty()))
            continue;
        auto info = manager.FindInfo(name);
        if (!info) {
            Note(descriptions + L": the station \"" + name + L"\" offered for work spot " + std::to_wstring(spot)
                + L" is not described");
            continue;
        }
        if (!offerable(info->name))
            continue;
        offers.push_back({Offer::Kind::Station, info->name, L"", spot, info->price, CaptionOf(info->text, info->name),
            pictureOfStation(info->name)});
    }
    for (const auto& [item, level] : screenInterior) {
        auto found = interiorItems.find(item);
        if (found == interiorItems.end() || found->second->next.empty())
            continue;
        auto next = interiorItems.find(found->second->next);
        if (next == interiorItems.end()) {
            Note(L"Data/Resources/Interior/" + locationName + L"/Description.xml: \"" + item + L"\" upgrades to \""
                + found->second->next + L"\", which it does not describe");
            continue;
        }
        auto icon = interiorIcons.find(next->first);
        std::shared_ptr<ImageObject> picture = icon != interiorIcons.end() && !icon->second.empty()
            ? MakePicture(icon->second, interiorFile)
            : MakePicture(L"IMAGE_SHOP_" + WStringToUpper(next->first), shopPictures);
        const std::wstring& text = next->second->text;
        offers.push_back({Offer::Kind::Interior, next->first, item, -1, next->second->price,
            text.empty() ? next->first : text, picture});
    }
    // The shoes: the description of the level worn names the next one.
    const int worn = GetShoesLevel();
    if (auto info = manager.FindInfo(WStrFormat(L"shoes%d", worn)); info && !info->next.empty()) {
        auto next = manager.FindInfo(info->next);
        const int level = next ? LevelOfName(next->name) : 0;
        if (!next)
            Note(descriptions + L": \"" + info->name + L"\" upgrades to \"" + info->next
                + L"\", which it does not describe");
        else if (level > worn && level <= 5)
            offers.push_back({Offer::Kind::Shoes, next->name, info->name, kShoesKey + level, next->price,
                CaptionOf(next->text, next->name), MakePicture(L"IMAGE_SHOP_" + WStringToUpper(next->name), shopPictures)});
    }
    // A price below nothing would pay the player for buying: such an offer is named and
    // left out.
    const auto wrong = std::remove_if(offers.begin(), offers.end(), [&](const Offer& offer) {
        if (offer.price >= 0)
            return false;
        Note(WStrFormat(L"\"%s\" has the price %d in its description; it is not offered.", offer.name.c_str(),
            offer.price));
        return true;
    });
    offers.erase(wrong, offers.end());
}

void ShopScreen::ShowOffers()
{
    const Layer* layer = GetLayer(L"");
    for (int row = 0; row < kRowCount; ++row) {
        const bool shown = static_cast<size_t>(row) < offers.size();
        GUILabel* caption = layer ? ControlContainer::FindGUILabel(layer, WStrFormat(L"offer_caption_%d", row)) : nullptr;
        GUILabel* price = layer ? ControlContainer::FindGUILabel(layer, WStrFormat(L"offer_price_%d", row)) : nullptr;
        GUIButton* buy = layer ? ControlContainer::FindGUIButton(layer, WStrFormat(L"offer_buy_%d", row)) : nullptr;
        for (Widget* widget : {static_cast<Widget*>(caption), static_cast<Widget*>(price), static_cast<Widget*>(buy)})
            if (widget)
                widget->SetVisible(shown);
        if (!shown)
            continue;
        Offer& offer = offers[static_cast<size_t>(row)];
        if (caption)
            caption->SetTextById(offer.caption);
        if (price)
            price->SetTextById(FormatMoney(offer.price));
        if (offer.picture) {
            // A scaled picture shrinks about its middle: its drawn corner goes to the row's.
            const float shrink = (1.0f - offer.picture->GetScale()) / 2.0f;
            offer.picture->SetPosition(kPictureX - static_cast<int>(shrink * offer.picture->GetImageWidth()),
                kRowTop + row * kRowStep - static_cast<int>(shrink * offer.picture->GetImageHeight()));
            AddObjectToScene(offer.picture, kPanelLayer);
        }
    }
}

void ShopScreen::ShowMoney()
{
    const Layer* layer = GetLayer(L"");
    if (GUILabel* money = layer ? ControlContainer::FindGUILabel(layer, L"shop_money") : nullptr)
        money->SetTextById(FormatMoney(cash));
}

void ShopScreen::Note(const std::wstring& text)
{
    messages.push_back(text);
    platform::DebugOutput("Shop: " + WStringToString(text) + "\n");
    ShowMessage(text);
}

void ShopScreen::ShowMessage(const std::wstring& text)
{
    const Layer* layer = GetLayer(L"");
    if (GUILabel* label = layer ? ControlContainer::FindGUILabel(layer, L"shop_message") : nullptr)
        label->SetTextById(text);
}

// ---- buying ----------------------------------------------------------------------

bool ShopScreen::Buy(size_t index)
{
    if (index >= offers.size()) {
        Note(L"There is no offer number " + std::to_wstring(index) + L".");
        return false;
    }
    const Offer offer = offers[index];
    if (static_cast<float>(offer.price) > cash) {
        Note(WStrFormat(L"Not enough money for %s: it costs %s.", offer.caption.c_str(), FormatMoney(offer.price).c_str()));
        return false;
    }
    switch (offer.kind) {
    case Offer::Kind::Station:
        screenEquipment[offer.key] = offer.name;
        brokenEquipment.erase(offer.key); // the new station works
        break;
    case Offer::Kind::Interior:
        screenInterior.erase(offer.replaces);
        screenInterior[offer.name] = LevelOfName(offer.name);
        RebuildInterior(true);
        // The new pictures join the end of their layers; she stays in front of them.
        if (const std::shared_ptr<Character>& heroine = GetCharacterManager().GetHeroine();
            heroine && RemoveObjectFromScene(heroine.get()))
            AddObjectToScene(heroine, sceneObjects.GetLayerForY(heroine->GetLayerY()));
        break;
    case Offer::Kind::Shoes:
        for (int key = kShoesKey + 1; key <= kShoesKey + 5; ++key) {
            screenEquipment.erase(key);
            brokenEquipment.erase(key);
        }
        screenEquipment[offer.key] = L"shoes";
        break;
    }
    // A refusal shown before is answered by this purchase.
    ShowMessage(std::wstring());
    cash -= static_cast<float>(offer.price);
    spent += static_cast<float>(offer.price);
    cashDirty = true;
    StoreProgress();
    if (offer.kind == Offer::Kind::Station)
        ApplyStationTrophies();
    if (offer.kind == Offer::Kind::Shoes)
        ShowShoesState();
    BuildOffers();
    ShowOffers();
    ShowMoney();
    EnableInteriorClicks();
    // The room is drawn again only when asked: the new interior item or shoes show now.
    MarkDirty();
    GetCommandListener().QueueCommands(L"tutorial_notify(shop_bought_" + offer.name + L")");
    return true;
}

bool ShopScreen::BuyInteriorUpgrade(const std::wstring& item)
{
    for (size_t i = 0; i < offers.size(); ++i)
        if (offers[i].kind == Offer::Kind::Interior && offers[i].replaces == item)
            return Buy(i);
    return false;
}

void ShopScreen::StoreProgress()
{
    PlayerManager* players = GetPlayerManager();
    if (!players || !players->GetCurrentPlayer() || !location || !sublevel)
        return;
    // The day's record first: the money and lists below go into it.
    players->StartSublevel(cash);
    players->SetLocationMoney(cash);
    players->SetScreenEquipment(WorkSpotMap(screenEquipment.begin(), screenEquipment.end()));
    players->SetPossibleEquipment(WorkSpotMap(possibleEquipment.begin(), possibleEquipment.end()));
    players->SetBrokenEquipment(WorkSpotMap(brokenEquipment.begin(), brokenEquipment.end()));
    players->SetScreenInterior(InteriorMap(screenInterior.begin(), screenInterior.end()));
    players->SetShopExpences(spent, received);
    // The shop's lists replace the day's: its automatic purchases go back in beside them.
    if (LevelManager* levels = GetLevelManager())
        players->BookSublevelPurchases(location->GetId(), sublevel->GetId(),
            levels->GetAutoBuyEquipment(location->GetId(), sublevel->GetId()));
}

void ShopScreen::ApplyStationTrophies()
{
    PlayerManager* players = GetPlayerManager();
    for (const auto& [id, same] : ApplyShopUpgrade()) {
        if (players)
            players->AddTrophyNotify(id);
        GetCommandListener().QueueCommands(WStrFormat(L"add_trophy(%d,1)", id));
    }
}

// ---- the room and the heroine -------------------------------------------------

void ShopScreen::EnableInteriorClicks()
{
    for (const auto& [id, object] : equipmentObjects) {
        if (object && object->mState1 == 1)
            object->SetCurrentAlpha(255); // a picture kept for the shop
        if (!object || object->mClickCommand.empty())
            continue;
        const std::wstring command = object->mClickCommand;
        const size_t open = command.find(L'('), close = command.rfind(L')');
        const std::wstring item = open != std::wstring::npos && close != std::wstring::npos && close > open
            ? command.substr(open + 1, close - open - 1)
            : std::wstring();
        const bool offered = std::any_of(offers.begin(), offers.end(),
            [&](const Offer& offer) { return offer.kind == Offer::Kind::Interior && offer.replaces == item; });
        object->SetAllowClick(offered);
        object->SetAllowOver(offered && !object->mMouseEnterCommand.empty());
        object->mFingerHint = offered;
    }
}

bool ShopScreen::AreShoesBroken() const
{
    return std::any_of(brokenEquipment.begin(), brokenEquipment.end(),
        [](const auto& entry) { return IsShoesKey(entry.first) && entry.second == L"shoes"; });
}

void ShopScreen::LoadHeroine()
{
    CharacterManager& manager = GetCharacterManager();
    const std::wstring wanted = sublevel ? sublevel->GetMainCharacter() : std::wstring();
    const std::wstring name = wanted.empty() ? (locationName.empty() ? GetName() : locationName) : wanted;
    if (!manager.LoadMainCharacter(name)) {
        Note(L"The heroine \"" + name + L"\" does not load.");
        return;
    }
    const std::shared_ptr<Character>& heroine = manager.GetHeroine();
    // She stands on the day's starting way-point: her idle poses place her on the point
    // she stands on, so one set only by position would jump to another point at the
    // first pose, leaving her old picture behind until the room is drawn again.
    heroine->defaultPoint = defaultCharacterSpot >= 0 && defaultCharacterSpot <= UINT8_MAX
        ? static_cast<uint8_t>(defaultCharacterSpot)
        : 0;
    heroine->Load(pathNodes, pathLinks);
    // In the shop she only shows what she wears.
    heroine->locked = true;
    heroine->SetAllowClick(true);
    heroine->SetAllowOver(true);
    RemoveObjectFromScene(heroine.get());
    AddObjectToScene(heroine, sceneObjects.GetLayerForY(heroine->GetLayerY()));
    ShowShoesState();
}

void ShopScreen::ShowShoesState()
{
    const std::shared_ptr<Character>& heroine = GetCharacterManager().GetHeroine();
    if (!heroine)
        return;
    heroine->SetShoesLevel(GetShoesLevel());
    heroine->ReleaseShoes();
    heroine->LoadShoes();
    // Worn-out shoes smoke until new ones are bought.
    heroine->ShowShoesEffect(AreShoesBroken());
}

} // namespace Brio
