// The customer: making and copying, states and their animations and sounds, the
// per-update patience and hearts, drawing and the mouse.
#include "game/customers/Customer.h"
#include "particles/ParticleTemplateSource.h"

#include "framework/app/StringUtils.h"
#include "framework/app/commands/CommandListener.h"
#include "game/customers/Box.h"
#include "game/customers/Bubble.h"
#include "game/customers/CustomerHost.h"
#include "game/customers/CustomerManagerHosts.h"
#include "game/customers/Money.h"
#include "game/customers/behaviours/CopyOrder.h"
#include "game/customers/behaviours/Freezer.h"
#include "game/customers/behaviours/DCWatcher.h"
#include "game/customers/behaviours/MoneyGrabber.h"
#include "game/customers/behaviours/Tutorialman.h"
#include "game/customers/behaviours/UniqueDataRegistry.h"
#include "game/customers/behaviours/Vip.h"
#include "game/customers/effects/CustomerLocker.h"
#include "game/customers/effects/CustomerSmoke.h"
#include "game/customers/effects/Delirium.h"
#include "game/customers/effects/Ice.h"
#include "game/customers/effects/Mutation.h"
#include "game/food/Food.h"
#include "game/objects/ImageSource.h"
#include "particles/zelParticleSystem.h"

#include <cwctype>

namespace Brio {

namespace {

const float kStep = 0.01f;
// The heroine's icon's mood, sent at every departure.
const std::wstring kIconState = L"icon_state";

// One update's step, added in double precision and rounded back to a float.
float AddStep(float value) { return static_cast<float>(static_cast<double>(value) + static_cast<double>(kStep)); }

} // namespace

bool IsCommandIdentifier(const std::wstring& text)
{
    if (text.empty() || std::iswdigit(static_cast<wint_t>(text[0])))
        return false;
    for (wchar_t c : text) {
        const bool ok = (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') || c == L'_';
        if (!ok)
            return false;
    }
    return true;
}

bool LoadAnimationSetImages(const CustomerAnimationMap& sets)
{
    ImageSource& images = GetCustomerImages();
    bool all = true;
    for (const auto& [state, set] : sets)
        if (set && !images.GetImageResource(set->GetImageId()))
            all = false;
    return all;
}

Customer::Customer()
    : ImageObject(kDesignRect), mProperties(std::make_shared<CustomerProperties>()),
      mStatusStack(std::make_shared<CustomerStatusStack>(this)), mDelegate(std::make_shared<CustomerDelegate>())
{
    mAllowClick = true;
    mGiveItemCallback = [this](const std::shared_ptr<Product>& product) { return GiveItem(product); };
}

Customer::~Customer()
{
    // Behaviours look at the bubble as they go; they go while it is there.
    ClearUniqueData();
    // The pile may outlive its customer on a scene list; it must not call back.
    if (mMoneyPile)
        mMoneyPile->SetOwner(nullptr);
}

void Customer::CopyFrom(const Customer& other)
{
    if (this == &other)
        return;
    ImageObject::operator=(other);
    mOrderParts = other.mOrderParts;
    mProperties = std::make_shared<CustomerProperties>(*other.mProperties);
    mStatusStack = std::make_shared<CustomerStatusStack>(this, other.mStatusStack.get());
    mAnimationSets = other.mAnimationSets;
    mAnimationIndex = other.mAnimationIndex;
    mMenuGiven = other.mMenuGiven;
    mHeartTimer = other.mHeartTimer;
    mItemMoney = other.mItemMoney;
    mSeatIndex = other.mSeatIndex;
    mMiraLover = other.mMiraLover;
    mSoundName = other.mSoundName;
    mPartAdvanced = other.mPartAdvanced;
    mHeartLost = other.mHeartLost;
    mNoMenuOnNextPart = other.mNoMenuOnNextPart;
    mJackDelirium = other.mJackDelirium;
    mDudeDelirium = other.mDudeDelirium;
    mWatcher = other.mWatcher;
    mDeliveryTarget = other.mDeliveryTarget;
    mHolder = other.mHolder;
    mLockExempt = other.mLockExempt;
    mPatiencePaused = other.mPatiencePaused;
    mBubble = other.mBubble ? std::make_shared<Bubble>(*other.mBubble) : nullptr;
    mMoneyPile = other.mMoneyPile ? std::make_shared<Money>(*other.mMoneyPile) : nullptr;
    if (other.mBox) {
        mBox = std::make_shared<Box>(*other.mBox);
        mBox->SetOwner(this);
    } else {
        mBox.reset();
    }
    CreateSmoke(other.mSmoke);
    SetUniqueData(other.mUniqueData);
    mGiveItemCallback = [this](const std::shared_ptr<Product>& product) { return GiveItem(product); };
    mOrderValue = 0.0f;
    mClickCountdown = 0;
}

bool Customer::SetChildCustomer(const CustomerPtr& child)
{
    mChildCustomer = child;
    if (child)
        child->mStatusStack = mStatusStack;
    return true;
}

bool Customer::SetLinkedCustomer(const CustomerPtr& parent)
{
    mLinkedCustomer = parent;
    return true;
}

void Customer::SetProperties(const CustomerProperties& properties)
{
    mProperties = std::make_shared<CustomerProperties>(properties);
}

// ---- states ----

void Customer::SetState(int state, bool temporary)
{
    const int old = GetState();
    if (old == 3) {
        if (state != 3 && state != 4 && state != 0 && mBubble)
            mBubble->EndMenuPhase();
    } else if (old == 6 || old == 7) {
        mLockExempt = true;
        Deactivate();
        if (state != 10)
            return;
    }
    if (mStatusStack->Push(state, temporary)) {
        // Update waits for the new state's animation to run out.
        Stop();
        mPlaying = true;
        mFrameTimer.mCounter = 0;
        if (CustomerManagerHost* manager = GetCustomerManagerHost())
            manager->DeferAnimation(this, state);
        if (state == 9) {
            mMenuGiven = false;
        } else if (state == 7) {
            GetCommandListener().ExecuteSplitCommand(kIconState, {L"Angry"});
            Deactivate();
        } else if (state == 6) {
            GetCommandListener().ExecuteSplitCommand(kIconState, {L"Happy"});
            Deactivate();
        } else if (state == 8) {
            if (CustomerEquipmentHost* equipment = GetCustomerEquipmentHost())
                equipment->RefreshStationsForCustomers();
        }
    } else if (state == 8) {
        if (CustomerEquipmentHost* equipment = GetCustomerEquipmentHost())
            equipment->RefreshStationsForCustomers();
    }
    if (state != old && !IsLinked())
        PlayStateSound(state);
}

void Customer::PlayStateSound(int state)
{
    CustomerSounds& sounds = GetCustomerSounds();
    switch (state) {
    case 2:
        sounds.PlaySound("SOUND_ANGRY");
        break;
    case 4:
        if (!mProperties->flags[FLAG_NO_EATING_SOUND])
            sounds.PlaySound("SOUND_COOKIEEAT");
        break;
    case 6:
        sounds.PlaySoundNoPause("SOUND_CUSTOMER_HAPPYLEAVING");
        break;
    case 7:
        sounds.PlaySoundNoPause("SOUND_CUSTOMER_LEAVEANGRY");
        break;
    default:
        break;
    }
}

void Customer::SetAnimations(const CustomerAnimationMap& sets)
{
    if (&sets != &mAnimationSets)
        mAnimationSets = sets;
    ClearAnimations();
    mAnimationIndex.clear();
    ImageSource& images = GetCustomerImages();
    int index = 0;
    for (const auto& [state, set] : mAnimationSets) {
        if (!set)
            continue;
        SharedImageRef image = images.GetImageResource(set->GetImageId());
        if (!image) {
            OutputDebugStrF(L"customer \"%ls\": image \"%ls\" of state %d is missing; state left without animation\n",
                mTemplateName.c_str(), set->GetImageId().c_str(), state);
            continue;
        }
        if (!image->mFilePath.empty())
            set->SetTag(ToWString(image->mFilePath));
        auto config = std::make_shared<ImageConfig>();
        config->mImage = image;
        config->mFrames = set->GetFrames();
        // An empty list means every cel, as for the sprite's other animations.
        if (config->mFrames.empty())
            for (int cel = 0; cel < image->GetCelRows() * image->GetCelColumns(); ++cel)
                config->mFrames.push_back(cel);
        config->mFps = static_cast<int16_t>(set->GetFps());
        config->mScale = set->GetScale();
        config->mOffset = IntPoint(set->GetX(), set->GetY());
        if (AddAnimation(config))
            mAnimationIndex[state] = index++;
    }
}

bool Customer::ShowStateAnimation(int state)
{
    const int shown = state == 8 || state == 9 ? 1 : state;
    auto it = mAnimationIndex.find(shown);
    if (it == mAnimationIndex.end())
        return false;
    Rewind();
    SetAnimation(static_cast<unsigned>(it->second));
    const int delay = shown == 0 || shown == 1 || shown == 2 ? GameRand() % 500 : 0;
    Play(false, delay);
    // The child's animation changes too before the seats are laid out: one layout, the
    // one the child's own would have given.
    CustomerManagerHost* manager = GetCustomerManagerHost();
    if (manager)
        manager->HoldArrangements();
    if (manager)
        manager->ArrangeCustomers();
    if (mChildCustomer)
        mChildCustomer->ShowStateAnimation(state);
    if (manager)
        manager->ReleaseArrangements();
    return true;
}

float Customer::GetStateDuration(int state)
{
    auto it = mAnimationIndex.find(state);
    if (it == mAnimationIndex.end())
        return 0.0f;
    return static_cast<float>(static_cast<unsigned>(GetAnimationDuration(it->second)) / 1000.0);
}

// ---- patience ----

void Customer::Update()
{
    const bool stopped = IsFrozen() || IsSmoked();
    if (!stopped && !mDelegate->FireUpdate())
        return;
    if (IsNoUpdate())
        return;
    mLastHeartTimeline.Step();
    mProperties->startTime = AddStep(mProperties->startTime);
    if (!mMiraLover && !mPatiencePaused && !IsPatienceHeld())
        mHeartTimer = AddStep(mHeartTimer);
    if (!IsPlaying()) {
        const int s = GetState();
        const bool linked = IsLinked();
        if (!linked)
            mStatusStack->OnAnimationEnded();
        if (s == 9 || HasMenu())
            SetState(8, false);
        if ((s == 0 || s == 4 || s == 2) && HasMenu() && GetState() == 9)
            SetState(8, false);
        if (s == 7) {
            if (!linked)
                if (CustomerManagerHost* manager = GetCustomerManagerHost())
                    manager->CustomerLeaves(this);
            SetNoUpdate(true);
        } else if (s == 6 && !linked) {
            SetState(10, false);
            LeaveMoney(GetMoney(), GetTip());
            SetNoUpdate(true);
        } else {
            if (!linked && mPartAdvanced) {
                if (!mNoMenuOnNextPart)
                    SetState(3, false);
                mPartAdvanced = false;
                if (mBubble)
                    mBubble->RefreshItems();
            }
            if (IsOrderComplete() && !linked && s != 6)
                SetState(6, false);
            else if (GetHearts() == 1 && !linked && !IsOrderComplete())
                SetState(2, true);
        }
    }
    if (!(mHeartTimer < mProperties->heartRate)) {
        mHeartTimer = 0.0f;
        ChangeHearts(-1);
    }
    if (mIce)
        mIce->Update();
    UpdateSmoke();
    if (stopped) {
        if (!(mDrawFlags & DRAW_FLOAT_TIME))
            StepMoving();
        ScaleManager::Update();
        ColorManager::Update();
        UpdateScaleAnchor();
    } else {
        ImageObject::Update();
    }
    UpdateMutation();
    UpdateDelirium();
    if (mParticleEffect)
        mParticleEffect->Update(kStep);
    if (mClickCountdown > 0 && --mClickCountdown == 0) {
        GetCommandListener().QueueCommands(L"finger_on_press");
        Serve();
    }
}

void Customer::SetHearts(int hearts)
{
    mProperties->startHearts = hearts < 0 ? 0 : (hearts > 5 ? 5 : hearts);
    if (mBubble)
        mBubble->RefreshHearts();
}

void Customer::ChangeHearts(int delta)
{
    if (IsLinked() || IsInactive() || !mDelegate->FireChangeHearts(delta))
        return;
    if (delta < 0)
        mHeartLost = true;
    const int old = mProperties->startHearts;
    // Deltas come from data; summed wide so that no value overflows.
    const long long sum = static_cast<long long>(old) + delta;
    int hearts = sum > 6 ? 6 : (sum < -1 ? -1 : static_cast<int>(sum));
    if (mBubble) {
        if (old < 2 && hearts > 1)
            mBubble->StopFlashing();
        if (old >= 2 && hearts < 2) {
            if (mBubble->IsFlashing())
                mBubble->SetFlashRepeat(true);
            else
                mBubble->StartFlashing(true);
        }
    }
    hearts = hearts < 0 ? 0 : (hearts > 5 ? 5 : hearts);
    mProperties->startHearts = hearts;
    if (hearts < 1 && !IsOrderComplete())
        Lose();
    if (mBubble)
        mBubble->RefreshHearts();
    if (hearts == 1 && GetState() != 2 && !IsOrderComplete())
        SetState(2, true);
    if (hearts == 1) {
        mLastHeartTimeline.Stop();
        if (mProperties->heartRate >= 0.0f)
            mLastHeartTimeline.mDuration = mProperties->heartRate;
        mLastHeartTimeline.Start(Timeline::Up);
    } else {
        mLastHeartTimeline.Stop();
    }
}

void Customer::React(int delta, const std::wstring& source)
{
    if (IsFrozen() || IsSmoked() || !mDelegate->FireReact(delta, source))
        return;
    if (source == mTemplateName)
        return;
    ChangeHearts(delta);
    if (delta > 0)
        SetState(0, true);
    else if (delta < 0)
        SetState(2, true);
    if (mBubble)
        mBubble->RefreshHearts();
}

void Customer::WatchTv(int channel, int delta)
{
    if (!IsInactive() && !IsFrozen() && !IsSmoked() && mProperties->reactions[REACTION_TV_PREFERENCE] == channel)
        React(delta, std::wstring());
}

void Customer::RestartBox()
{
    mBox->SetPositionF(mBox->GetXF(), mBox->GetYF(), true);
    mBox->Update();
    mBox->StartWait();
}

void Customer::CheerUp()
{
    if (!mDelegate->FireCheerUp())
        return;
    if (GetState() != 0)
        SetState(0, true);
    if (mBox)
        RestartBox();
}

void Customer::CheerUpGroup()
{
    if (CustomerPtr parent = GetLinkedCustomer()) {
        parent->CheerUpGroup();
        return;
    }
    if (!(IsOrderComplete() || mPartAdvanced) || !mBox)
        return;
    if (mBubble)
        mBubble->StopFlashing();
    mDelegate->FireCheerUp();
    RestartBox();
}

bool Customer::IsInactive() const
{
    const int s = GetState();
    return s == 6 || s == 7 || s == 10 || s == 13 || IsSmoked() || IsFrozen() || IsLocked();
}

void Customer::CheckLastHeartBonus()
{
    if (IsCurrentPartDone() && GetHearts() <= 1 && mLastHeartTimeline.IsRunning()
        && mLastHeartTimeline.mDuration - mLastHeartTimeline.mValue <= 6.0f)
        GetCommandListener().QueueCommands(L"cutomer_hearts");
}

void Customer::SendHeartsKeptBonus()
{
    if (!mHeartLost)
        GetCommandListener().QueueCommands(L"cutomer_hearts");
}

void Customer::StartBubbleFlashing(bool repeat)
{
    if (CustomerPtr parent = GetLinkedCustomer())
        parent->StartBubbleFlashing(repeat);
    else if (mBubble)
        mBubble->StartFlashing(repeat);
}

void Customer::StopBubbleFlashing()
{
    if (CustomerPtr parent = GetLinkedCustomer())
        parent->StopBubbleFlashing();
    else if (mBubble)
        mBubble->StopFlashing();
}

// ---- effects ----

void Customer::CreateParticleEffect(int number)
{
    if (!mBubble) {
        OutputDebugStrF(L"customer \"%ls\": particle effect %d needs a bubble; skipped\n", mTemplateName.c_str(),
            number);
        return;
    }
    std::unique_ptr<Zel::zelParticleSystem> effect = CloneParticleTemplate(number);
    if (!effect)
        return;
    effect->FollowImageOutline(mBubble->GetBodyImage(), mBubble->GetIntX(), mBubble->GetIntY(), 1.0f, 0, false);
    effect->Start(3);
    mParticleEffect = std::move(effect);
}

// ---- drawing and mouse ----

void Customer::Draw(Graphics* g)
{
    if (!mDelegate->FireDraw(g) || GetState() == 10)
        return;
    ImageObject::Draw(g);
    if (mIce)
        mIce->Draw(g);
    DrawSmoke(g);
    DrawMutation(g);
    if (mParticleEffect)
        mParticleEffect->Render(g);
}

bool Customer::MouseDown(int x, int y, int button, int clicks)
{
    mDragStarted = false;
    if (IsInactive() || IsFrozen() || IsSmoked())
        return false;
    if (!mDelegate->FireMouseDown(x, y, button, clicks))
        return false;
    if (MoneyMouseDown(x, y, clicks))
        return true;
    if (!mAllowClick)
        return false;
    if (HitTest(x, y, 0, static_cast<int>(GetFrame()))) {
        ScheduleServe();
        return true;
    }
    return false;
}

void Customer::BeginDrag(int x, int y)
{
    if (IsInactive()) {
        mAllowDrag = false;
        return;
    }
    mAllowDrag = true;
    if (mLockExempt || mClickCountdown <= 0)
        return;
    ImageObject::BeginDrag(x, y);
    if (!mDragging)
        return;
    mClickCountdown = 0;
    if (mBubble)
        mBubbleDragOffset = IntPoint(mBubble->GetX() - GetX(), mBubble->GetY() - GetY());
    if (mChildCustomer)
        mChildDragOffset = IntPoint(mChildCustomer->GetX() - GetX(), mChildCustomer->GetY() - GetY());
}

bool Customer::Drag(int x, int y)
{
    const bool moved = ImageObject::Drag(x, y);
    if (!moved) {
        mDragStarted = false;
        return false;
    }
    if (mBubble)
        mBubble->SetPosition(GetX() + mBubbleDragOffset.mX, GetY() + mBubbleDragOffset.mY, true);
    if (mChildCustomer)
        mChildCustomer->SetPosition(GetX() + mChildDragOffset.mX, GetY() + mChildDragOffset.mY, true);
    if (!mDragStarted) {
        mDragStarted = true;
        QueryEvent10();
    }
    return true;
}

void Customer::MouseUp(int x, int y, int button, int clicks)
{
    mDragStarted = false;
    ImageObject::MouseUp(x, y, button, clicks);
}

bool Customer::HitTest(int x, int y, unsigned char minAlpha, int frame)
{
    if (ImageObject::HitTest(x, y, minAlpha, frame))
        return true;
    return mChildCustomer && mChildCustomer->HitTest(x, y, minAlpha, frame);
}

bool Customer::HitTestIfOverAllowed(int x, int y)
{
    MoneyHitTest(x, y);
    if (IsInactive())
        return false;
    return ImageObject::HitTestIfOverAllowed(x, y);
}

bool Customer::QueryEvent10()
{
    if (!mDelegate->FireEvent10())
        return false;
    LockByVips();
    return true;
}

bool Customer::QueryEvent11()
{
    if (!mDelegate->FireEvent11())
        return false;
    LockByVips();
    return true;
}

void Customer::Deactivate()
{
    for (const auto& behaviour : UniqueDataList(mUniqueData))
        behaviour->SetDone();
    SetAllowClick(false);
    SetAllowOver(false);
    if (mBubble) {
        mBubble->SetAllowClick(false);
        mBubble->SetAllowOver(false);
    }
    if (mChildCustomer)
        mChildCustomer->Deactivate();
}

void Customer::NotifyWatcher()
{
    if (auto watcher = mWatcher.lock())
        watcher->NotifyCustomer(*this);
}

// ---- bubble and box ----

void Customer::SetBox(const Box& boxTemplate)
{
    mBox = std::make_shared<Box>(boxTemplate);
    mBox->SetOwner(this);
}

void Customer::SetBoxFromTemplate(const std::shared_ptr<Box>& boxTemplate)
{
    if (boxTemplate)
        SetBox(*boxTemplate);
}

void Customer::AddToBox(const FoodPtr& food, const std::wstring& name)
{
    if (CustomerPtr parent = GetLinkedCustomer()) {
        parent->AddToBox(food, name);
        return;
    }
    if (mBox)
        mBox->SetProduct(food, name);
}

void Customer::SetBoxExtra(const std::pair<int32_t, int32_t>& value)
{
    if (mBox)
        mBox->SetReferencePoint(value);
}

// ---- behaviours ----

void Customer::AddUniqueData(const std::shared_ptr<UniqueData>& behaviour)
{
    if (!behaviour)
        return;
    behaviour->Attach(this);
    mUniqueData.push_back(behaviour);
    if (mLocker && HasVip())
        mLocker->Hide();
}

void Customer::SetUniqueData(const UniqueDataList& list)
{
    // The list may be this customer's own.
    const UniqueDataList sources = list;
    ClearUniqueDataList();
    for (const auto& behaviour : sources)
        if (UniqueDataPtr copy = CloneUniqueData(behaviour.get()))
            AddUniqueData(copy);
}

void Customer::ClearUniqueDataList()
{
    UniqueDataList dropped;
    dropped.swap(mUniqueData);
    for (const auto& behaviour : dropped)
        behaviour->ReleaseOwner();
}

void Customer::ClearUniqueData()
{
    ClearUniqueDataList();
    mJackDelirium = false;
    mDudeDelirium = false;
}

void Customer::StepUniqueData()
{
    if (mPatiencePaused || IsLocked())
        return;
    for (const auto& behaviour : UniqueDataList(mUniqueData))
        behaviour->Step();
}

void Customer::NotifyUniqueData()
{
    // Laid out again after every state change: a customer without behaviours copies no list.
    if (mUniqueData.empty())
        return;
    for (const auto& behaviour : UniqueDataList(mUniqueData))
        behaviour->Notify();
}

void Customer::TriggerGrabbersAndFreezers()
{
    if (mUniqueData.empty())
        return;
    for (const auto& behaviour : UniqueDataList(mUniqueData)) {
        if (auto grabber = std::dynamic_pointer_cast<MoneyGrabber>(behaviour))
            grabber->ChooseTarget();
        else if (auto freezer = std::dynamic_pointer_cast<Freezer>(behaviour))
            freezer->ChooseTarget();
    }
}

void Customer::ReenterUniqueData()
{
    for (const auto& behaviour : UniqueDataList(mUniqueData))
        behaviour->Reenter();
}

bool Customer::HasUniqueDataNamed(const std::wstring& name) const
{
    for (const auto& behaviour : mUniqueData)
        if (behaviour->GetName() == name)
            return true;
    return false;
}

bool Customer::HasFreezer() const { return FindUniqueData<Freezer>() != nullptr; }

bool Customer::HasVip() const { return FindUniqueData<Vip>() != nullptr; }

bool Customer::HasDCWatcher() const { return FindUniqueData<DCWatcher>() != nullptr; }

bool Customer::IsPatienceHeld() const
{
    CustomerSceneHost* scene = GetCustomerSceneHost();
    return scene && scene->HasTutorial() && FindUniqueData<Tutorialman>() != nullptr;
}

void Customer::LockByVips()
{
    CustomerManagerHost* manager = GetCustomerManagerHost();
    if (!manager || HasVip())
        return;
    for (const auto& other : manager->GetCustomers()) {
        if (!other || other.get() == this)
            continue;
        for (const auto& behaviour : UniqueDataList(other->mUniqueData))
            if (auto vip = std::dynamic_pointer_cast<Vip>(behaviour))
                if (vip->IsLocking())
                    vip->LockCustomer(*this);
    }
}

void Customer::ReleaseVipLock()
{
    for (const auto& behaviour : UniqueDataList(mUniqueData))
        if (auto vip = std::dynamic_pointer_cast<Vip>(behaviour))
            vip->UnlockOthers();
}

bool Customer::RemoveUniqueData(const UniqueData* behaviour)
{
    for (auto it = mUniqueData.begin(); it != mUniqueData.end(); ++it) {
        if (it->get() != behaviour)
            continue;
        const std::shared_ptr<UniqueData> dropped = *it;
        mUniqueData.erase(it);
        dropped->ReleaseOwner();
        return true;
    }
    return false;
}

std::shared_ptr<CopyOrder> Customer::GetCopyOrder() const { return FindUniqueData<CopyOrder>(); }

void Customer::SetBubble(const std::shared_ptr<Bubble>& bubble)
{
    mBubble = bubble;
    if (mBubble && mLocker)
        mBubble->SetLocker(mLocker);
    if (mDelirium)
        mDelirium->SetBubble(bubble.get());
    // Walked over a copy, as a behaviour may change the list; most guests have none, and
    // every redress comes here.
    if (!mUniqueData.empty())
        for (const auto& behaviour : UniqueDataList(mUniqueData))
            behaviour->SetContext(bubble.get());
}

void Customer::ClearListeners()
{
    ClearDelirium();
    mDelegate->ClearAll();
}

// ---- smoke ----

void Customer::CreateSmoke(const std::shared_ptr<CustomerSmoke>& smokeTemplate)
{
    if (!smokeTemplate) {
        mSmoke.reset();
    } else {
        mSmoke = std::make_shared<CustomerSmoke>(*smokeTemplate);
        mSmoke->SetCustomer(this);
    }
    if (mChildCustomer)
        mChildCustomer->CreateSmoke(smokeTemplate);
}

void Customer::StartSmoke()
{
    if (mSmoke)
        mSmoke->Start();
    if (mLocker)
        mLocker->Show();
    if (mChildCustomer)
        mChildCustomer->StartSmoke();
}

void Customer::StopSmoke()
{
    if (mSmoke)
        mSmoke->Stop();
    if (mLocker)
        mLocker->Hide();
    if (mChildCustomer)
        mChildCustomer->StopSmoke();
}

bool Customer::IsSmoked() const { return mSmoke && mSmoke->IsSmoking(); }

void Customer::UpdateSmoke()
{
    if (mSmoke)
        mSmoke->Update();
}

void Customer::DrawSmoke(Graphics* g)
{
    if (mSmoke)
        mSmoke->Draw(g);
}

// ---- ice ----

void Customer::CreateIce(const std::shared_ptr<Ice>& iceTemplate)
{
    if (!iceTemplate) {
        mIce.reset();
    } else {
        mIce = std::make_shared<Ice>(*iceTemplate);
        mIce->SetCustomer(this);
        mIce->PrepareImages();
    }
    if (mChildCustomer)
        mChildCustomer->CreateIce(iceTemplate);
}

void Customer::Freeze()
{
    if (mIce) {
        mIce->PrepareImages();
        mIce->Place();
        mIce->StartFreezing();
        if (mLocker)
            mLocker->Show();
    }
    if (mChildCustomer)
        mChildCustomer->Freeze();
}

void Customer::Unfreeze(bool quick)
{
    if (mIce)
        mIce->Melt(quick);
    if (mLocker)
        mLocker->Hide();
    if (mChildCustomer)
        mChildCustomer->Unfreeze(quick);
}

void Customer::RestartIce()
{
    if (!mIce)
        return;
    mIce->Place();
    if (mChildCustomer)
        mChildCustomer->RestartIce();
}

bool Customer::IsFrozen() const { return mIce && mIce->IsActive(); }

// ---- lock ----

void Customer::CreateLock(const std::shared_ptr<CustomerLocker>& lockTemplate)
{
    if (mLocker || !lockTemplate)
        return;
    mLocker = std::make_shared<CustomerLocker>(*lockTemplate);
    mLocker->SetCustomer(this);
    if (mBubble)
        mBubble->SetLocker(mLocker);
}

void Customer::Lock(const void* holder)
{
    if (!mLocker) {
        CustomerManagerHost* manager = GetCustomerManagerHost();
        std::shared_ptr<CustomerLocker> lockTemplate = manager ? manager->GetCustomerLocker() : nullptr;
        if (!lockTemplate)
            return;
        CreateLock(lockTemplate);
    }
    if (!HasVip())
        mLocker->AddHolder(holder);
}

void Customer::Unlock(const void* holder)
{
    if (mLocker && !HasVip())
        mLocker->RemoveHolder(holder);
}

void Customer::HideLock()
{
    if (mLocker)
        mLocker->Hide();
}

bool Customer::IsLocked() const { return mLocker && mLocker->IsShown(); }

// ---- mutation and delirium ----

void Customer::SetMutation(const std::shared_ptr<Mutation>& mutationTemplate)
{
    if (!mutationTemplate) {
        mMutation.reset();
        return;
    }
    mMutation = std::make_shared<Mutation>(*mutationTemplate);
    mMutation->SetTarget(this);
    mMutation->Start();
}

void Customer::UpdateMutation()
{
    if (!mMutation)
        return;
    mMutation->Update();
    if (mMutation->IsFinished())
        mMutation.reset();
}

void Customer::DrawMutation(Graphics* g)
{
    if (mMutation)
        mMutation->Draw(g);
}

void Customer::CreateDelirium(const std::shared_ptr<Delirium>& deliriumTemplate)
{
    if (!deliriumTemplate) {
        mDelirium.reset();
        return;
    }
    mDelirium = std::make_shared<Delirium>(*deliriumTemplate);
    mDelirium->Attach(this);
}

void Customer::UpdateDelirium()
{
    if (mDelirium)
        mDelirium->Update();
}

void Customer::DrawDelirium(Graphics* g)
{
    if (mDelirium)
        mDelirium->Draw(g);
}

} // namespace Brio
