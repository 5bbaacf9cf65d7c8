#include "game/app/ScreenFactory.h"

#include "framework/app/StringUtils.h"
#include "game/app/screens/ProgressMap.h"
#include "game/app/screens/SaveSlots.h"
#include "game/app/screens/ShopScreen.h"
#include "game/app/screens/TrophyRoomScreen.h"
#include "game/app/screens/CutScene.h"
#include "game/app/screens/MainMenu.h"
#include "game/app/screens/StartScreen.h"
#include "game/app/screens/TitleScreen.h"
#include "game/screen/Bakery.h"

namespace Brio {

namespace {

// The bakery's level screen, as the factory makes it.
class FactoryBakery : public Bakery, public ScreenDummy<FactoryBakery>
{
};

// The harbour's days: the level screen on the harbour's own screen folder and location.
class FactoryHarbour : public Bakery, public ScreenDummy<FactoryHarbour>
{
public:
    FactoryHarbour() : Bakery(L"Harbour") {}
};

// The orchard's days, the same on the orchard's folder and location.
class FactoryOrchard : public Bakery, public ScreenDummy<FactoryOrchard>
{
public:
    FactoryOrchard() : Bakery(L"Orchard") {}
};

// The mill's days: the level screen on the mill's own screen folder and location.
class FactoryMill : public Bakery, public ScreenDummy<FactoryMill>
{
public:
    FactoryMill() : Bakery(L"Mill") {}
};

} // namespace

bool ScreenFactory::Register(const std::wstring& name, Creator creator)
{
    return creator && mCreators.emplace(WStringToLower(name), std::move(creator)).second;
}

bool ScreenFactory::IsRegistered(const std::wstring& name) const
{
    return mCreators.count(WStringToLower(name)) != 0;
}

std::unique_ptr<Screen> ScreenFactory::Create(const std::wstring& name) const
{
    auto it = mCreators.find(WStringToLower(name));
    if (it != mCreators.end())
        if (std::unique_ptr<Screen> screen = it->second())
            return screen;
    auto screen = std::make_unique<Screen>(name);
    screen->SetPlainScreen(true);
    return screen;
}

ScreenFactory& GetScreenFactory()
{
    static ScreenFactory factory = [] {
        ScreenFactory made;
        made.Register<FactoryBakery>(L"Bakery");
        made.Register<FactoryHarbour>(L"Harbour");
        made.Register<FactoryOrchard>(L"Orchard");
        made.Register<FactoryMill>(L"Mill");
        made.Register<SaveSlots>(L"SaveSlots");
        made.Register<ProgressMap>(L"ProgressMap");
        made.Register<ShopScreen>(L"Shop");
        made.Register<TrophyRoomScreen>(L"TrophyRoom");
        made.Register<StartScreen>(L"Start");
        made.Register<TitleScreen>(L"Title");
        made.Register<MainMenu>(L"MainMenu");
        made.Register<CutScene>(L"CutScene");
        return made;
    }();
    return factory;
}

} // namespace Brio
