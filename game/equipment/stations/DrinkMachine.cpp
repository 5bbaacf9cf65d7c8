#include "game/equipment/stations/DrinkMachine.h"

#include "framework/app/BrioAppBase.h"
#include "framework/app/StringUtils.h"
#include "framework/app/commands/CommandArgs.h"
#include "framework/app/commands/CommandListener.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "game/equipment/EquipmentAnimationConfig.h"
#include "game/equipment/EquipmentCalls.h"
#include "game/equipment/EquipmentLoadLog.h"
#include "game/equipment/parts/EqStatusbar.h"
#include "game/food/ProductManager.h"
#include "libCore/Parsers/XmlReaders.h"

#include <tinyxml.h>

#include <thread>

namespace Brio {

namespace {

const wchar_t* const kCreateDrink = L"create_drink";

} // namespace

DrinkMachine::DrinkMachine(const std::wstring& name) : Equipment(name) { BindTimelineCallbacks(); }

DrinkMachine::DrinkMachine(const DrinkMachine& other) : Equipment(other) { CopyOwnFields(other); }

// The command handler's own destructor removes every registration of this machine.
DrinkMachine::~DrinkMachine() = default;

void DrinkMachine::AssignFrom(const DrinkMachine& other)
{
    if (this == &other)
        return;
    AssignFromTemplate(other);
    CopyOwnFields(other);
}

void DrinkMachine::CopyOwnFields(const DrinkMachine& other)
{
    mDrink = other.mDrink;
    mPreparing = other.mPreparing;
    mAnimation = other.mAnimation;
    mStatusbarPos = other.mStatusbarPos;
    mProductOffset = other.mProductOffset;
    mDrinkPos = other.mDrinkPos;
    mImageId = other.mImageId;
    mStatusbarImageId = other.mStatusbarImageId;
    mDrinkList = other.mDrinkList;
    mDrinkImages = other.mDrinkImages;
    mStatusbarImage = other.mStatusbarImage;
    mStatusbarFrameCount = other.mStatusbarFrameCount;
    mCurrentDrink = other.mCurrentDrink;
    mDrinkConfiguration = other.mDrinkConfiguration;
    mDrinkAnimationImage = other.mDrinkAnimationImage;
    mAnimationFrameCount = other.mAnimationFrameCount;
    BindTimelineCallbacks();
}

void DrinkMachine::BindTimelineCallbacks()
{
    mPreparing.mCallback = [this] { OnPreparingEnd(); };
    mAnimation.mCallback = [this] { OnDrinkAnimationEnd(); };
    mPreparing.mCues.clear();
    Timeline::Cue* cue = mPreparing.AddCue(mPreparing.mDuration - mAnimation.mDuration);
    cue->mCallback = [this] { StartDrinkAnimation(); };
}

bool DrinkMachine::RefuseDrink(const TiXmlElement* element, const std::wstring& cause)
{
    RefuseDescription(element, cause);
    return false;
}

bool DrinkMachine::LoadSpecificXml(const TiXmlElement* element)
{
    if (!element)
        return false;
    float preparing = 0.0f;
    bool bad = false;
    if (!ReadWholeXmlNumber(element, "preparingTime", preparing, bad))
        return RefuseDrink(element, bad ? L"\"preparingTime\" is not a number" : L"no \"preparingTime\"");
    if (preparing >= 0.0f)
        mPreparing.SetDuration(preparing);
    else
        NoteEquipmentIssue(element, L"negative \"preparingTime\"; the preparation takes no time");
    if (!ReadXmlWString(element, L"imageID", mImageId))
        return RefuseDrink(element, L"no \"imageID\"");
    if (!FindEquipmentImage(mImageId).lock())
        return RefuseDrink(element, L"unknown image id \"" + mImageId + L"\"");
    const bool list = LoadDrinkList(element);
    const bool bar = LoadStatusbar(element);
    BindTimelineCallbacks();
    return list && bar;
}

bool DrinkMachine::LoadDrinkList(const TiXmlElement* element)
{
    const TiXmlElement* list = element ? element->FirstChildElement("DrinkList") : nullptr;
    if (!list)
        return RefuseDrink(element, L"no \"DrinkList\"");
    float animation = 0.0f;
    bool bad = false;
    ReadWholeXmlNumber(list, "timeToAnimation", animation, bad);
    if (bad)
        return RefuseDrink(list, L"\"timeToAnimation\" is not a number");
    if (animation >= 0.0f)
        mAnimation.SetDuration(animation);
    std::map<std::wstring, std::wstring> drinks;
    IntPoint position;
    // Elements only: a comment in the list is no drink.
    for (const TiXmlElement* drink = list->FirstChildElement(); drink; drink = drink->NextSiblingElement()) {
        const std::wstring name = StringToWString(drink->ValueStr());
        std::wstring id;
        if (!ReadXmlWString(drink, L"animation", id))
            return RefuseDrink(drink, L"no \"animation\"");
        if (!FindEquipmentImage(id).lock())
            return RefuseDrink(drink, L"unknown image id \"" + id + L"\"");
        IntPoint at;
        ReadWholeXmlNumber(drink, "x", at.mX, bad);
        ReadWholeXmlNumber(drink, "y", at.mY, bad);
        if (bad)
            return RefuseDrink(drink, L"\"x\" or \"y\" is not a whole number");
        drinks[name] = id;
        // Every drink animates at the place of the last entry.
        position = at;
    }
    if (drinks.empty())
        return RefuseDrink(list, L"no drink in the list");
    mDrinkList = drinks;
    mDrinkPos = position;
    return true;
}

bool DrinkMachine::LoadStatusbar(const TiXmlElement* element)
{
    const TiXmlElement* bar = element ? element->FirstChildElement("Statusbar") : nullptr;
    if (!bar)
        return false;
    bool bad = false;
    const bool hasImage = ReadXmlWString(bar, L"imageID", mStatusbarImageId);
    IntPoint at;
    ReadWholeXmlNumber(bar, "x", at.mX, bad);
    ReadWholeXmlNumber(bar, "y", at.mY, bad);
    mStatusbarPos = at;
    if (!hasImage || bad)
        NoteEquipmentIssue(bar, L"a status bar needs \"imageID\" and whole numbers \"x\", \"y\"");
    return hasImage && !bad;
}

void DrinkMachine::RegisterCommands()
{
    CommandListener& commands = GetCommandListener();
    commands.RegisterCommand(kCreateDrink, this, L"create_drink(drinkName)");
    // The first registration of a name wins: another machine may hold it.
    std::optional<CommandRecord> record = commands.FindCommand(kCreateDrink);
    mRegistered = record && record->mHandler == this;
}

void DrinkMachine::UnregisterCommands()
{
    GetCommandListener().UnregisterHandler(this);
    mRegistered = false;
}

void DrinkMachine::OnCommand(const std::wstring& name, const std::wstring& argumentText)
{
    CommandArgs args(name, argumentText);
    if (args.IsCommand(kCreateDrink) && !args.HasNoArgs())
        MakeDrink(args.GetArg(0));
}

void DrinkMachine::ReloadImages()
{
    // Only a placed machine (one with a unique id) takes the command; the loading
    // thread leaves the registration to the machine's first update.
    if (GetUniqId() != 0) {
        mWantsCommand = true;
        if (IsEquipmentMainThread())
            RegisterCommands();
    }
    ReloadAnimationImages();
}

void DrinkMachine::ReloadAnimationImages()
{
    mStatusbarImage = FindEquipmentImage(mStatusbarImageId);
    ClearAnimations();
    AddImageAnimation(FindEquipmentImage(mImageId), 0, 0, 1.0f, false, {});
    mDrinkImages.clear();
    for (const auto& [name, id] : mDrinkList)
        mDrinkImages[name] = FindEquipmentImage(id);
    if (SharedImageRef bar = mStatusbarImage.lock())
        mStatusbarFrameCount = bar->GetCelRows();
}

void DrinkMachine::MakeDrink(const std::wstring& name)
{
    if (mPreparing.IsRunning())
        return;
    auto it = mDrinkImages.find(name);
    if (it == mDrinkImages.end())
        return;
    mCurrentDrink = name;
    mDrinkAnimationImage = it->second;
    if (SharedImageRef image = mDrinkAnimationImage.lock())
        mAnimationFrameCount = image->GetCelRows();
    mAnimation.RearmCues();
    mAnimation.Stop();
    mAnimationFrame = 0;
    mPreparing.RearmCues();
    mPreparing.mValue = 0.0f;
    mStatusbarFrame = 0;
    mPreparing.Start(Timeline::Up);
}

void DrinkMachine::StartDrinkAnimation() { mAnimation.Start(Timeline::Up); }

void DrinkMachine::OnPreparingEnd()
{
    mPreparing.Stop();
    mStatusbarFrame = 0;
    mAnimation.Stop();
    mAnimationFrame = 0;
    mPreparing.RearmCues();
    GetProductManager()->CreateIfAvailable(mCurrentDrink, mDrinkConfiguration, mDrink);
    if (!mDrink)
        return;
    const int w = mDrink->GetImageWidth();
    const int h = mDrink->GetImageHeight();
    mDrink->SetPosition(GetX() + w / 2 + mProductOffset.mX, GetY() + h + mProductOffset.mY, true);
}

void DrinkMachine::Update()
{
    if (mWantsCommand && !GetCommandListener().IsCommandRegistered(kCreateDrink))
        RegisterCommands();
    Equipment::Update();
    mPreparing.Step();
    mAnimation.Step();
}

void DrinkMachine::Draw(Graphics* g)
{
    Equipment::Draw(g);
    DrawStatusbar(g);
    DrawDrinkAnimation(g);
}

void DrinkMachine::DrawStatusbar(Graphics* g)
{
    SharedImageRef image = mStatusbarImage.lock();
    if (!g || !image || !mPreparing.IsRunning() || !(mPreparing.mDuration > 0.0f))
        return;
    mStatusbarFrame = CelAtValue(mStatusbarFrameCount, mPreparing.mValue, mPreparing.mDuration);
    // Beyond the last cel (nothing) at the start, then counting down towards cel 1.
    g->DrawImageCel(image.get(), GetX() + mStatusbarPos.mX, GetY() + mStatusbarPos.mY,
        image->GetCelRows() - mStatusbarFrame);
}

void DrinkMachine::DrawDrinkAnimation(Graphics* g)
{
    SharedImageRef image = mDrinkAnimationImage.lock();
    if (!g || !image || !mAnimation.IsRunning() || !(mAnimation.mDuration > 0.0f))
        return;
    mAnimationFrame = CelAtValue(mAnimationFrameCount, mAnimation.mValue, mAnimation.mDuration);
    g->DrawImageCel(image.get(), GetX() + mDrinkPos.mX, GetY() + mDrinkPos.mY, mAnimationFrame);
}

} // namespace Brio
