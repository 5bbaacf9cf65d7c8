#include "game/app/ScreenFactory.h"

#include "framework/app/StringUtils.h"
#include "game/screen/Screen.h"

namespace Brio {

namespace {

// The bakery's level screen. Until the play screen is built the day runs on the base
// screen's own level logic.
class Bakery : public Screen, public ScreenDummy<Bakery>
{
public:
    Bakery() : Screen(L"Bakery") {}
    // The level screen's update begins with the pause step of a plain screen (sound
    // pause, the fader's step, the pause rules).
    void Update() override
    {
        SetPlainScreen(true);
        Screen::Update();
        SetPlainScreen(false);
    }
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
        made.Register<Bakery>(L"Bakery");
        return made;
    }();
    return factory;
}

} // namespace Brio
