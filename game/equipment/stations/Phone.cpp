#include "game/equipment/stations/Phone.h"

#include "framework/app/StringUtils.h"
#include "framework/graphics/Graphics.h"
#include "game/equipment/EquipmentAnimationConfig.h"
#include "game/equipment/EquipmentCalls.h"
#include "game/equipment/EquipmentHost.h"
#include "game/equipment/EquipmentLoadLog.h"
#include "game/equipment/EquipmentManager.h"
#include "game/food/Product.h"
#include "game/objects/Check.h"
#include "libCore/Parsers/XmlReaders.h"

#include <tinyxml.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <locale>
#include <sstream>

namespace Brio {

namespace {

// The money of a delivered order as the screen reads it: %g in the C locale.
std::wstring GeneralNumber(double value)
{
    std::wostringstream text;
    text.imbue(std::locale::classic());
    text.precision(6);
    text << value;
    return text.str();
}

bool IsKnownImage(const std::wstring& id) { return GetEquipmentImages().GetImageResource(id) != nullptr; }

} // namespace

Phone::Phone(const std::wstring& name) : Equipment(name)
{
    mRingTimeline.SetDuration(10.0f);
    BindCallbacks();
}

Phone::Phone(const Phone& other) : Equipment()
{
    BindCallbacks();
    AssignFrom(other);
}

void Phone::BindCallbacks()
{
    mSequenceTimeline.mCallback = [this] { OnSequenceEnd(); };
    mRingTimeline.mCallback = [this] { OnRingEnd(); };
    mDictationTimeline.mCallback = [this] { OnDictationEnd(); };
}

void Phone::AssignFrom(const Phone& other)
{
    if (this == &other)
        return;
    AssignFromTemplate(other);
    mImageId = other.mImageId;
    mSequenceTimeline = other.mSequenceTimeline;
    mSequenceFrameCount = other.mSequenceFrameCount;
    mInCall = other.mInCall;
    mWaiting = other.mWaiting;
    mHearts = other.mHearts;
    mCount = other.mCount;
    mSequence = other.mSequence;
    mSequenceImages = other.mSequenceImages;
    mSequenceImageIds = other.mSequenceImageIds;
    mAnswerCommand = other.mAnswerCommand;
    mGiveOrderCommand = other.mGiveOrderCommand;
    mHeartTimer = other.mHeartTimer;
    mFailCallTime = other.mFailCallTime;
    mRingTimeline = other.mRingTimeline;
    mDictationTimeline = other.mDictationTimeline;
    mCallProperties = other.mCallProperties;
    BindCallbacks();
    // A bubble belongs to a call in progress, and calls are not copied: the copy
    // shows its own bubble when it answers.
}

bool Phone::Refuse(const TiXmlElement* element, const std::wstring& cause)
{
    return RefuseDescription(element, cause, L"a number of the phone does not read");
}

bool Phone::LoadSpecificXml(const TiXmlElement* element)
{
    if (!element)
        return false;
    float ring = 10.0f;
    if (!ReadCheckedDuration(element, "ringTime", ring))
        return Refuse(element, L"");
    mRingTimeline.SetDuration(ring);
    if (LoadCommands(element))
        LoadSequence(element);
    return false;
}

bool Phone::LoadCommands(const TiXmlElement* element)
{
    if (!ReadCheckedDuration(element, "failCallTime", mFailCallTime))
        return Refuse(element, L"");
    mSequenceTimeline.SetDuration(mFailCallTime);
    struct
    {
        const char* name;
        std::wstring* text;
    } commands[] = {{"AnswerCommand", &mAnswerCommand}, {"GiveOrderCommand", &mGiveOrderCommand}};
    for (auto& command : commands) {
        const TiXmlElement* child = element->FirstChildElement(command.name);
        command.text->clear();
        if (!child || !ReadXmlWStringText(child, *command.text) || command.text->empty())
            return Refuse(element, L"no \"" + StringToWString(command.name) + L"\" text");
        // The text goes into the heroine's command as one argument.
        if (!IsCommandSafeText(*command.text))
            return Refuse(child, L"the command holds one of \",;()\"");
    }
    return true;
}

bool Phone::LoadSequence(const TiXmlElement* element)
{
    mSequenceImageIds.clear();
    const TiXmlElement* images = element->FirstChildElement("Images");
    if (!images)
        return true;
    if (const TiXmlElement* image = images->FirstChildElement("Image")) {
        NamedAnimationConfig record;
        if (!LoadNamedAnimationConfig(image, record))
            return Refuse(image, L"no image \"id\"");
        if (!IsKnownImage(record.id))
            return Refuse(image, L"unknown image id \"" + record.id + L"\"");
        mImageId = record.id;
    }
    const TiXmlElement* sequence = images->FirstChildElement("Sequence");
    if (!sequence)
        return true;
    float seconds = 2.0f;
    if (!ReadCheckedDuration(sequence, "timeToSequence", seconds))
        return Refuse(sequence, L"");
    mSequenceTimeline.SetDuration(seconds);
    // Only elements name images: a comment between them is no frame.
    for (const TiXmlElement* e = sequence->FirstChildElement(); e; e = e->NextSiblingElement()) {
        const std::wstring id = StringToWString(e->ValueStr());
        if (!IsKnownImage(id))
            return Refuse(e, L"unknown image id \"" + id + L"\"");
        mSequenceImageIds.push_back(id);
    }
    const char* frames = sequence->Attribute("sequence");
    if (frames && !ParseStrictNumberList(frames, mSequence))
        return Refuse(sequence, L"\"sequence\" is not a list of whole numbers");
    if (!frames)
        mSequence.clear();
    for (int frame : mSequence)
        if (frame < 0 || static_cast<size_t>(frame) >= mSequenceImageIds.size())
            return Refuse(sequence, L"frame " + std::to_wstring(frame) + L" names no image of the sequence");
    mSequenceFrameCount = static_cast<int>(mSequence.size());
    return true;
}

void Phone::ReloadImages() { ReloadAnimationImages(); }

void Phone::ReloadAnimationImages()
{
    mSequenceImages.clear();
    for (const auto& id : mSequenceImageIds)
        mSequenceImages.push_back(GetEquipmentImages().GetImageResource(id));
    ClearAnimations();
    SharedImageRef image = mImageId.empty() ? nullptr : GetEquipmentImages().GetImageResource(mImageId);
    AddImageAnimation(image, 0, 0, 1.0f, false, {});
}

void Phone::StopTimeline(Timeline& timeline)
{
    timeline.Stop();
    if (&timeline == &mSequenceTimeline)
        mSequenceFrame = 0;
}

bool Phone::TakeOrder(EquipmentPhoneCall& call)
{
    mOrders.clear();
    const auto foods = GetEquipmentManager().GetFoodsByProductType(true);
    const int orders = call.GetOrderCount();
    if (orders <= 0 || !call.HasFirstItem())
        return false;
    // Only the last phone of its upgrade chain takes every order of the caller.
    mCount = GetNextEquipment().empty() ? orders : 1;
    ProductPtr cake = call.BuildFirstCake(foods);
    if (!cake)
        return false;
    mCurrentOrder = cake;
    mOrderValue = cake->GetPrice() * static_cast<float>(mCount);
    mOrders.push_back(cake);
    mInCall = false;
    mWaiting = false;
    mPatienceNoted = false;
    SetupCallProperties(call.GetDifficulty());
    mSequenceTimeline.Stop();
    mSequenceTimeline.Start(Timeline::Up);
    mRingTimeline.Stop();
    mRingTimeline.Start(Timeline::Up);
    RemoveBubble();
    PlayEquipmentSoundOnce(L"SOUND_PHONE");
    return true;
}

void Phone::SetupCallProperties(int difficulty)
{
    EquipmentHost* host = GetEquipmentHost();
    if (!host || !host->HasCustomerManager())
        return;
    // Without properties the call has no heart rate: it costs no patience.
    mCallProperties = host->GetPhoneCallProperties(difficulty);
    if (!mCallProperties)
        return;
    mHearts = mCallProperties->startHearts;
    if (mCallProperties->menuRate >= 0.0f)
        mDictationTimeline.SetDuration(mCallProperties->menuRate);
}

bool Phone::Answer()
{
    if (!mRingTimeline.IsRunning())
        return false;
    mInCall = true;
    StopTimeline(mSequenceTimeline);
    StopTimeline(mRingTimeline);
    mDictationTimeline.Stop();
    mDictationTimeline.Start(Timeline::Up);
    ShowBubble();
    StopEquipmentSound(L"SOUND_PHONE");
    PlayEquipmentSoundOnce(L"SOUND_PHONEORDER");
    return true;
}

void Phone::OnRingEnd()
{
    if (!mCurrentOrder)
        return;
    StopTimeline(mSequenceTimeline);
    mWaiting = false;
    mCurrentOrder.reset();
    mOrders.clear();
    mOrderValue = 0.0f;
    StopEquipmentSound(L"SOUND_PHONE");
}

void Phone::OnSequenceEnd()
{
    if (mRingTimeline.IsRunning())
        RestartSequence();
}

void Phone::OnDictationEnd()
{
    mInCall = false;
    mWaiting = true;
}

void Phone::ShowBubble()
{
    EquipmentHost* host = GetEquipmentHost();
    mBubble = host ? host->CreatePhoneBubble(*this) : nullptr;
    if (!mBubble)
        return;
    mBubble->ShowOrder(mOrders);
    mBubble->UpdateHearts(mHearts);
    if (mCount > 1)
        mBubble->SetCount(mCount);
    PlaceBubble();
}

void Phone::PlaceBubble()
{
    EquipmentHost* host = GetEquipmentHost();
    std::shared_ptr<ImageObject> object = mBubble ? mBubble->GetObject() : nullptr;
    if (!object || !host)
        return;
    for (const WorkSpot& spot : host->GetWorkSpots())
        for (const auto& name : spot.allowedCharacters)
            if (WStringToLower(name) == L"orderphone") {
                host->QueueAddObject(object, spot.layer);
                object->SetPositionF(static_cast<float>(spot.position.mX), static_cast<float>(spot.position.mY), true);
                object->SetFlip(spot.flip);
                return;
            }
}

void Phone::RemoveBubble()
{
    if (!mBubble)
        return;
    mBubble->ClearAngry();
    if (EquipmentHost* host = GetEquipmentHost())
        if (auto object = mBubble->GetObject())
            host->QueueRemoveObject(object.get());
    mBubble.reset();
}

void Phone::UpdatePatience()
{
    if (!mWaiting)
        return;
    mHeartTimer += 0.01f;
    const int before = mHearts;
    const float rate = mCallProperties ? mCallProperties->heartRate : 0.0f;
    if (!(rate > 0.0f)) {
        if (!mPatienceNoted)
            OutputDebugStrF(L"%ls: the phone call has no positive heart rate; it costs no patience\n",
                GetTemplateName().c_str());
        mPatienceNoted = true;
        return;
    }
    if (mHeartTimer >= rate) {
        // One heart per period; a tiny rate loses many at once without a long loop.
        const double periods = std::floor(static_cast<double>(mHeartTimer) / rate);
        if (periods <= 16.0) {
            while (mHeartTimer >= rate) {
                --mHearts;
                mHeartTimer -= rate;
            }
        } else {
            const long long hearts = static_cast<long long>(mHearts) - static_cast<long long>(std::min(periods, 4e9));
            mHearts = static_cast<int>(std::max<long long>(hearts, INT_MIN));
            mHeartTimer = static_cast<float>(std::fmod(static_cast<double>(mHeartTimer), rate));
        }
        if (mBubble)
            mBubble->UpdateHearts(mHearts);
    }
    if (mBubble) {
        if (mHearts == 1 && before > 1) {
            PlayEquipmentSound(L"SOUND_ANGRY");
            mBubble->SetAngry(true);
        } else if (mHearts > 1 && mBubble->IsAngry()) {
            StopEquipmentSound(L"SOUND_ANGRY");
            mBubble->ClearAngry();
        }
    }
    if (mHearts <= 0)
        FailCall();
}

void Phone::FailCall()
{
    if (!mCurrentOrder)
        return;
    mWaiting = false;
    HideBubble();
    EquipmentHost* host = GetEquipmentHost();
    if (!host || !host->HasDailySpecial())
        QueueEquipmentCommand(
            LooseMoneyCommand(mOrderValue, GetX() + GetImageWidth() / 2, GetY() + (3 * GetImageHeight()) / 2));
    StopTimeline(mSequenceTimeline);
    StopTimeline(mRingTimeline);
    StopTimeline(mDictationTimeline);
    mCurrentOrder.reset();
    mOrders.clear();
    mOrderValue = 0.0f;
}

bool Phone::AcceptProduct(const ProductPtr& product, int)
{
    if (!mWaiting) {
        Answer(); // arriving at a ringing phone answers it; she keeps what she carries
        return false;
    }
    if (!product)
        return true;
    if (!mCurrentOrder || product->NotEquals(*mCurrentOrder))
        return false;
    PlayEquipmentSoundNoPause(L"SOUND_CASH");
    --mCount;
    if (mCount > 0) {
        // Each cake but the last gives a heart back, bubble or not.
        ++mHearts;
        if (mCallProperties && mCallProperties->heartRate > 0.0f)
            mHeartTimer -= mCallProperties->heartRate;
        if (mBubble) {
            mBubble->SetCount(mCount);
            mBubble->UpdateHearts(mHearts);
        }
        return true;
    }
    const float tips = mCallProperties ? mCallProperties->tip * static_cast<float>(mHearts) : 0.0f;
    EarnMoney(mOrderValue, tips);
    for (auto it = mOrders.begin(); it != mOrders.end(); ++it)
        if ((*it)->Equals(*mCurrentOrder)) {
            mOrders.erase(it);
            break;
        }
    mCurrentOrder.reset();
    mOrderValue = 0.0f;
    mWaiting = false;
    HideBubble();
    return true;
}

void Phone::EarnMoney(float money, float tips)
{
    const int x = GetX() + GetImageWidth() / 2 - 3;
    const int y = GetY() + (3 * GetImageHeight()) / 2 + 1;
    ExecuteEquipmentCommand(L"mira_command( " + GeneralNumber(money) + L",earn_money_plus_tips," + std::to_wstring(x) +
        L"," + std::to_wstring(y) + L"," + GeneralNumber(tips) + L" )");
}

void Phone::SendHeroine()
{
    std::shared_ptr<ImageObject> bubble = mBubble ? mBubble->GetObject() : nullptr;
    ImageObject& target = bubble ? *bubble : static_cast<ImageObject&>(*this);
    const IntPoint point = GetObjectCenter(target);
    ExecuteEquipmentCommand(L"mira_command(equipment," + (mInCall ? mAnswerCommand : mGiveOrderCommand) + L"," +
        std::to_wstring(static_cast<unsigned>(GetUniqId())) + L",0," + std::to_wstring(point.mX) + L"," +
        std::to_wstring(point.mY) + L"," + std::to_wstring(target.mSceneLayer) + L")");
}

bool Phone::MouseDown(int x, int y, int, int)
{
    if (!HitTest(x, y, 0, -1))
        return false;
    SetEquipmentCursor(12);
    SendHeroine();
    return true;
}

int Phone::ComputeSequenceFrame() const
{
    const int frame = FrameAtValue(mSequenceFrameCount, mSequenceTimeline.mValue, mSequenceTimeline.mDuration);
    return frame < mSequenceFrameCount ? frame : 0;
}

void Phone::DrawSequence(Graphics* g)
{
    mSequenceFrame = ComputeSequenceFrame();
    if (mSequenceFrame < 0 || static_cast<size_t>(mSequenceFrame) >= mSequence.size())
        return;
    const int index = mSequence[static_cast<size_t>(mSequenceFrame)];
    if (index < 0 || static_cast<size_t>(index) >= mSequenceImages.size())
        return;
    SharedImageRef image = mSequenceImages[static_cast<size_t>(index)].lock();
    if (!image)
        return;
    g->SetColor(Color(255, 255, 255, 255));
    g->DrawImageAt(image.get(), GetX(), GetY());
}

void Phone::Draw(Graphics* g)
{
    if (mSequenceTimeline.IsRunning())
        DrawSequence(g);
    else
        Equipment::Draw(g);
}

void Phone::Update()
{
    Equipment::Update();
    UpdatePatience();
    mSequenceTimeline.Step();
    mRingTimeline.Step();
    mDictationTimeline.Step();
}

} // namespace Brio
