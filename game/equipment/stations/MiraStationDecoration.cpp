// The decoration cycle of the heroine's station: making a product picks a special
// decoration for the frosted cake on tray 0, names the cake after it and opens the
// dialog "SDD"; the decoration's callback applies it and starts the one-second
// finish; taking the cake, "sdd_close" and a lost day end the cycle.
#include "game/equipment/stations/MiraStation.h"

#include "framework/app/StringUtils.h"
#include "game/equipment/EquipmentCalls.h"
#include "game/equipment/EquipmentHost.h"
#include "game/equipment/parts/EqButton.h"
#include "game/equipment/parts/ProductTray.h"
#include "game/food/BakeryProduct.h"
#include "game/food/SpecialCakeDecoration.h"
#include "game/food/SpecialCakeDecorationAdapter.h"
#include "libCore/DialogsManager.h"
#include "libCore/controls/Control.h"
#include "libCore/controls/ControlContainer.h"
#include "libCore/controls/ExtendedWidget.h"
#include "libCore/controls/GUICakePlace.h"

namespace Brio {

namespace {

// A cake with more components than this is not decorated.
constexpr size_t kMaxComponents = 4;

void HideDecorationDialog()
{
    if (DialogsManager* dialogs = GetDialogsManager())
        dialogs->HideDialog(MiraStation::kDialog);
}

GUICakePlace* FindCakePlace()
{
    DialogsManager* dialogs = GetDialogsManager();
    auto* container = dynamic_cast<ControlContainer*>(dialogs ? dialogs->GetDialog(MiraStation::kDialog) : nullptr);
    Control* control = container ? container->GetControlByName(MiraStation::kCakePlace) : nullptr;
    return control ? dynamic_cast<GUICakePlace*>(control->mWidget.get()) : nullptr;
}

} // namespace

std::wstring MiraStation::MakesEvent(const std::wstring& x)
{
    std::wstring event = L"equipment_" + WStringToLower(GetGroup()) + L"_makes_" + WStringToLower(GetProductType());
    if (!x.empty())
        event += L"_" + WStringToLower(x);
    return event;
}

void MiraStation::SetHeroineState(unsigned state)
{
    if (mHeroineAnimation)
        mHeroineAnimation->SetState(state);
}

bool MiraStation::MakeProduct(const std::wstring& item, bool* started)
{
    if (started)
        *started = false;
    SetHeroineCalled(false);
    if (!IsWorking(-1))
        StopButtonPulses();

    auto cake = std::dynamic_pointer_cast<BakeryProduct>(GetTrayProduct(0));
    if (!cake)
        return false;
    const std::wstring cakeName = cake->GetLastComponentName(L"cake");
    const ComponentPair top = cake->GetTopComponent();
    if (top.first != L"frosting")
        return false;
    const std::wstring frostingName = top.second;
    if (cake->GetComponents().size() > kMaxComponents)
        return false;
    EquipmentHost* host = GetEquipmentHost();
    std::shared_ptr<SpecialCakeDecoration> decoration = host ? host->PickSpecialDecoration(cakeName) : nullptr;
    if (!decoration)
        return false;

    // Every refusal from here on gives the cake its own name back.
    const std::wstring ownName = cake->GetProductName();
    auto refuse = [&] {
        cake->SetProductName(ownName);
        return false;
    };
    cake->SetProductName(decoration->GetName());
    if (cake->GetProductName().empty())
        return refuse();

    SetHeroineCalled(false);
    if (!IsWorking(-1))
        StopButtonPulses();
    mProductAnimationIndex = 0;
    const std::wstring lowerItem = WStringToLower(item);
    const auto& buttons = GetButtons();
    for (size_t i = 0; i < buttons.size(); ++i)
        if (WStringToLower(buttons[i]->GetFoodDefinition()) == lowerItem) {
            mProductAnimationIndex = static_cast<int>(i);
            break;
        }

    const std::wstring event = MakesEvent(item);
    if (!CheckEquipmentTutorialEvent(event)) {
        SetHeroineCalled(false);
        return refuse();
    }

    SharedImageRef cakeImage;
    IntPoint offset;
    const std::wstring cakeKey = WStringToLower(cakeName), frostingKey = WStringToLower(frostingName);
    if (auto images = mFrostImages.find(cakeKey); images != mFrostImages.end())
        if (auto image = images->second.find(frostingKey); image != images->second.end())
            cakeImage = image->second;
    if (auto offsets = mFrostOffsets.find(cakeKey); offsets != mFrostOffsets.end())
        if (auto at = offsets->second.find(frostingKey); at != offsets->second.end())
            offset = at->second;

    if (!OpenDecoration(cake->GetProductName(), lowerItem, offset, cakeImage))
        return refuse();

    QueueEquipmentCommand(L"tutorial_notify(" + event + L")");
    PlayEquipmentSoundNoPauseOnce(L"SOUND_BUTTONPRESS");
    SetWorkingSoundChannel(PlayEquipmentSound(L"SOUND_" + WStringToUpper(GetGroup())));
    PlaySpecificAnimation(item);
    if (started)
        *started = true;
    SetHeroineCalled(false);
    return true;
}

bool MiraStation::OpenDecoration(const std::wstring& productName, const std::wstring& item, const IntPoint& offset,
    const SharedImageRef& cakeImage)
{
    EquipmentHost* host = GetEquipmentHost();
    std::shared_ptr<SpecialCakeDecoration> decoration = host ? host->GetSpecialDecoration(productName) : nullptr;
    if (!decoration)
        return false;
    decoration->LoadImages();
    // The dialog's copy calls back long after this call; a station gone by then is
    // not called.
    std::weak_ptr<MiraStation> self = weak_from_this();
    decoration->GetCompletionCallback() = [self](SpecialCakeDecoration* finished) {
        if (auto station = self.lock())
            station->OnDecorationFinished(finished);
    };

    bool shown = false;
    if (mShowDialog) {
        if (!CheckEquipmentTutorialEvent(MakesEvent(decoration->GetProduct().second)))
            return false;
        if (DialogsManager* dialogs = GetDialogsManager()) {
            shown = !dialogs->IsDialogShown(kDialog);
            dialogs->ShowDialog(kDialog, true);
        }
    }
    GUICakePlace* place = FindCakePlace();
    if (!place) {
        // A dialog without its cake place cannot be decorated in: it does not stay up.
        DialogsManager* dialogs = GetDialogsManager();
        if (dialogs && !dialogs->GetDialog(kDialog)) {
            // A screen's dialog files may predate the station: say which files lack it.
            std::string files;
            for (const std::string& file : dialogs->GetDialogFiles())
                files += (files.empty() ? "\"" : ", \"") + file + "\"";
            OutputDebugStrF(L"decoration station: no dialog \"%ls\" in this screen's dialog files (%S); the cake "
                            L"is given back undecorated\n",
                kDialog, files.c_str());
        } else {
            OutputDebugStrF(L"decoration station: no dialog \"%ls\" with a cake place \"%ls\"\n", kDialog, kCakePlace);
        }
        if (shown)
            HideDecorationDialog();
        return false;
    }
    place->ClearDecoration();
    decoration->SetCursorName(item);
    place->SetDecoration(SpecialCakeDecorationAdapter(decoration));
    Image* point = mNonCheckedPoint.image.lock().get();
    place->SetSegmentImage(point, mNonCheckedPoint.offset);
    place->SetSegmentHighlight(point, mNonCheckedPoint.offset);
    if (cakeImage)
        place->SetCakeImage(cakeImage.get(), offset);
    if (mShowDialog)
        SetHeroineState(MIRA_WORKING);
    // A decoration that opens with every point painted (one filled as its images load)
    // leaves the player nothing to paint, so no stroke would ever finish it: it is
    // finished at once.
    if (decoration->IsAllPainted())
        OnDecorationFinished(decoration.get());
    return true;
}

bool MiraStation::OnDecorationFinished(SpecialCakeDecoration* decoration)
{
    mFinishTimeline.mValue = 0.0f;
    mFinishTimeline.Start(Timeline::Up);
    SetHeroineState(MIRA_CALLING);
    const auto& tray = GetProductTray(0);
    return tray && tray->ApplyToProduct(decoration);
}

void MiraStation::FinishWork()
{
    HideDecorationDialog();
    QueueEquipmentCommand(L"tutorial_notify(equipment_" + WStringToLower(GetGroup()) + L"_work_finished)");
}

void MiraStation::CloseDecorationDialog()
{
    if (!CheckEquipmentTutorialEvent(L"close_decoration_window"))
        return;
    SetHeroineState(MIRA_IDLE);
    FinishWork();
}

std::shared_ptr<Product> MiraStation::TakeProduct(int trayId)
{
    HideDecorationDialog();
    SetHeroineState(MIRA_IDLE);
    return Equipment::TakeProduct(trayId);
}

void MiraStation::PlayLooseAnimation()
{
    if (mHeroineAnimation)
        mHeroineAnimation->PlayLooseAnimation();
}

void MiraStation::SendHeroine(const std::wstring& action, const std::wstring& item, ImageObject& target)
{
    // A product tray stands for itself through its image part.
    bool atTray = false;
    for (const auto& [id, tray] : GetProductTrays())
        if (tray && &tray->GetImagePart() == &target)
            atTray = true;
    mShowDialog = atTray ? 0 : 1;
    Equipment::SendHeroine(action, item, target);
}

} // namespace Brio
