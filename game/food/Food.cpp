// Food: states, chains, cooking, comparisons and prices.
#include "game/food/Food.h"

#include "game/food/FoodAnimation.h"
#include "game/food/FoodSmoke.h"

#include <cmath>

namespace Brio {

namespace {
int Trunc(float v) { return ObjectPosition::TruncateToInt(v); }
} // namespace

const Food::FoodPtr& Food::Empty()
{
    static const FoodPtr empty;
    return empty;
}

Food::Food(const std::wstring& type) : mType(type) {}

Food::Food(const Food& source) : Product()
{
    CopyFromPrototype(source);
}

Food::~Food() = default;

void Food::CopyFromPrototype(const Food& source)
{
    if (&source == this)
        return;
    ImageObject::operator=(source);
    mStrings[0] = source.mStrings[0];
    mType = source.mType;
    mCooked = source.mCooked;
    mPrice = source.mPrice;
    mVariant = source.mVariant;
    mOffsetX = source.mOffsetX;
    mOffsetY = source.mOffsetY;
    mMouseOffsetX = source.mMouseOffsetX;
    mMouseOffsetY = source.mMouseOffsetY;
    mState = source.mState;
    mMode = source.mMode;
    mCooking = source.mCooking;
    mCookingTime = source.mCookingTime;
    mCookingElapsed = source.mCookingElapsed;
    mChainPoint = source.mChainPoint;
    mHasTransformColor = source.mHasTransformColor;
    mTransformColor = source.mTransformColor;
    mReferenceList = source.mReferenceList;
    mTray = source.mTray;
    mFoodTrayOffset = source.mFoodTrayOffset;
    mExchangeGroup = source.mExchangeGroup;
    mDoneAnimationPos = source.mDoneAnimationPos;
    mExtraText = source.mExtraText;
    mDefaultOffset = source.mDefaultOffset;
    mHasDefaultOffset = source.mHasDefaultOffset;
    mShopType = source.mShopType;
    mReadyImage = source.mReadyImage;
    mReadyPos = source.mReadyPos;
    mShopScreenName = source.mShopScreenName;
    mShopScreenDesc = source.mShopScreenDesc;
    mShopPrice = source.mShopPrice;
    mUnlockAfter = source.mUnlockAfter;
    mShopFlag = source.mShopFlag;
    mHasCookedDragImage = source.mHasCookedDragImage;
    mX = source.mX;
    mY = source.mY;
    mStateImages = source.mStateImages;
    mSmokes.clear();
    for (const auto& smoke : source.mSmokes) {
        auto copy = std::make_shared<FoodSmoke>(*smoke);
        copy->SetFood(this);
        AddSmoke(copy);
    }
    if (source.mDoneAnimation)
        mDoneAnimation = std::make_shared<ImageObject>(*source.mDoneAnimation);
    else
        mDoneAnimation.reset();
}

void Food::SetPosition(int x, int y, bool fit)
{
    ImageObject::SetPosition(x + Trunc(mOffsetX), y + Trunc(mOffsetY), fit);
    if (mNextLink)
        mNextLink->SetPosition(x, y, fit);
}

void Food::SetXF(float x)
{
    ImageObject::SetXF(mOffsetX + x);
    if (mNextLink) {
        const int d = Trunc(mNextLink->GetXF() - GetXF());
        mNextLink->SetXF(static_cast<float>(d) + x);
    }
    StepMoving();
}

void Food::SetYF(float y)
{
    ImageObject::SetYF(mOffsetY + y);
    if (mNextLink) {
        const int d = Trunc(mNextLink->GetYF() - GetYF());
        mNextLink->SetYF(static_cast<float>(d) + y);
    }
    StepMoving();
}

void Food::Draw(Graphics* g)
{
    if (mDrawXF == 0.0f && mDrawYF == 0.0f)
        SetRect(GetX(), GetY(), GetImageWidth(), GetImageHeight());
    ImageObject::Draw(g);
    if (mNextLink)
        mNextLink->Draw(g);
    DrawSmokes(g);
}

void Food::Update()
{
    ImageObject::Update();
    UpdateCooking();
    UpdateSmokes();
    if (mNextLink)
        mNextLink->Update();
}

void Food::SetAlpha(uint8_t alpha)
{
    ColorManager::SetAlpha(alpha);
    if (mNextLink)
        mNextLink->SetAlpha(alpha);
    if (mDoneAnimation)
        mDoneAnimation->SetAlpha(alpha);
}

Food::FoodPtr Food::GetLast() const
{
    if (!mNextLink)
        return nullptr;
    if (!mNextLink->mNextLink)
        return mNextLink;
    return mNextLink->GetLast();
}

void Food::SetCooked()
{
    mCooked = true;
    ShowStateAnimation(STATE_COOKED);
}

void Food::SetPrice(float price)
{
    if (!(price < 0.0f))
        mPrice = price;
}

void Food::SetMode(int mode)
{
    if (static_cast<unsigned>(mode) < 3u)
        mMode = mode;
}

int Food::GetChainMode() const
{
    if (mMode == MODE_FROM_CHAIN && mNextLink)
        return mNextLink->GetChainMode();
    return mMode;
}

void Food::SetVariant(int variant)
{
    if (mVariant >= 0)
        mVariant = variant;
}

void Food::SetOffsetX(float offset)
{
    mOffsetX = offset;
    if (const Food* holder = OtherHolder())
        mX = offset + holder->mX;
}

void Food::SetOffsetY(float offset)
{
    mOffsetY = offset;
    if (const Food* holder = OtherHolder())
        mY = offset + holder->mY;
}

IntPoint Food::GetOffset() const { return IntPoint(Trunc(mOffsetX), Trunc(mOffsetY)); }

const Food* Food::OtherHolder() const
{
    // A weak holder that has gone counts as none.
    FoodPtr holder = mHolder.lock();
    return holder && holder.get() != this ? holder.get() : nullptr;
}

bool Food::IsSameFood(const Food* other) const
{
    if (!other)
        return false;
    if (mType != other->mType)
        return false;
    if (!(mPrice == other->mPrice))
        return false;
    if (mMode != other->mMode)
        return false;
    FoodPtr holder = mHolder.lock();
    const Food* h = holder ? holder.get() : this;
    if (mMode != MODE_DRINK && !h->GetShopTypeName().empty() && mCooked != other->IsCooked())
        return false;
    return mVariant == other->mVariant;
}

bool Food::IsSamePrevChain(const Food* other) const
{
    if (!other)
        return false;
    FoodPtr p = GetPrevLink(), q = other->GetPrevLink();
    if (!p && !q)
        return true;
    if (!p || !q)
        return false;
    if (!p->IsSameFood(q.get()))
        return false;
    return p->IsSamePrevChain(q.get());
}

bool Food::IsSameNextChain(const Food* other) const
{
    if (!other)
        return false;
    const Food* p = mNextLink.get();
    const Food* q = other->mNextLink.get();
    if (!p && !q)
        return true;
    if (!p || !q)
        return false;
    if (!p->IsSameFood(q))
        return false;
    return p->IsSameNextChain(q);
}

bool Food::MatchesChainStart(const Food* other) const
{
    if (!IsSameFood(other))
        return false;
    if (mNextLink && other->mNextLink)
        return mNextLink->MatchesChainStart(other->mNextLink.get());
    return true;
}

const Food::FoodPtr& Food::GetAdditionBeyond(const FoodPtr& other) const
{
    if (!mNextLink)
        return Empty();
    if (!other || !other->mNextLink)
        return mNextLink;
    return mNextLink->GetAdditionBeyond(other);
}

void Food::CopyDragSettings(const Food* other)
{
    if (!other)
        return;
    mMouseOffsetX = other->mMouseOffsetX;
    mMouseOffsetY = other->mMouseOffsetY;
    mMode = other->mMode;
}

void Food::CopyOffsetsAlongChain(const Food* other)
{
    if (!other)
        return;
    CopyOffset(other);
    if (mNextLink && other->mNextLink)
        mNextLink->CopyOffsetsAlongChain(other->mNextLink.get());
}

void Food::CopyOffset(const Food* other)
{
    if (!other)
        return;
    mOffsetX = other->mOffsetX;
    mOffsetY = other->mOffsetY;
}

void Food::SetState(int state)
{
    if (static_cast<unsigned>(state) >= static_cast<unsigned>(STATE_COUNT))
        return;
    ShowStateAnimation(state);
    mState = state;
}

void Food::ShowStateAnimation(int state)
{
    int animation = state;
    if (mCooked && state != STATE_OVEN) {
        if (state == STATE_DRAG)
            animation = mHasCookedDragImage ? STATE_COOKED_DRAG : STATE_COOKED;
        else if (state == STATE_ICON)
            animation = STATE_ICON_COOKED;
    }
    if (animation < 0)
        return;
    SetAnimation(static_cast<unsigned>(animation));
}

std::deque<Food::FoodPtr> Food::GetAdditions() const
{
    std::deque<FoodPtr> out;
    for (FoodPtr f = mNextLink; f; f = f->mNextLink)
        out.push_back(f);
    return out;
}

bool Food::IsDrinkChain() const
{
    if (mMode == MODE_FROM_CHAIN)
        return mNextLink ? mNextLink->IsDrinkChain() : false;
    return mMode == MODE_DRINK;
}

bool Food::IsFoodChain() const
{
    if (mMode == MODE_FROM_CHAIN)
        return mNextLink ? mNextLink->IsFoodChain() : false;
    return mMode == MODE_FOOD;
}

bool Food::IsSameKind(const Food* other) const
{
    if (!other)
        return false;
    return (IsDrinkChain() && other->IsDrinkChain()) || (IsFoodChain() && other->IsFoodChain());
}

int Food::GetChainLength() const
{
    int length = 1;
    for (const Food* f = mNextLink.get(); f; f = f->mNextLink.get())
        ++length;
    return length;
}

void Food::SetChainPoint(const IntPoint& point)
{
    mChainPoint = point;
    FoodPtr holder = mHolder.lock();
    if (holder && holder.get() != this)
        holder->SetChainPoint(point);
}

const IntPoint& Food::GetChainPoint() const
{
    const Food* holder = OtherHolder();
    return holder ? holder->GetChainPoint() : mChainPoint;
}

const Food::FoodPtr& Food::GetNthAddition(int n) const
{
    if (n <= 0 || !mNextLink)
        return Empty();
    if (n == 1)
        return mNextLink;
    return mNextLink->GetNthAddition(n - 1);
}

void Food::UpdateCooking()
{
    if (!mCooking)
        return;
    mCookingElapsed = static_cast<float>(static_cast<double>(mCookingElapsed) + static_cast<double>(0.01f));
    if (mCookingElapsed >= mCookingTime) {
        mCookingElapsed = mCookingTime;
        mCooking = false;
        SetCooked();
        StopSmokes();
        if (!IsDrinkChain())
            PlayDoneAnimation();
    }
}

bool Food::StartCooking(float seconds)
{
    if (mCooking || IsCooked() || !(seconds > 0.0f))
        return false;
    ShowStateAnimation(STATE_PREPARING);
    Image* image = GetAnimationImage(GetCurrentAnimation());
    if (!image)
        return true;
    // Durations past the int range are clamped rather than overflowed.
    const double ms = std::min(static_cast<double>(seconds) * 1000.0, 2147483647.0);
    const unsigned cels = static_cast<unsigned>(image->GetCelColumns() * image->GetCelRows());
    if (!SetFpsRatio(cels, static_cast<unsigned>(ms)))
        return true;
    Play(false, 0);
    mCookingTime = seconds;
    mCooking = true;
    StartSmokes();
    return true;
}

void Food::SetAnimationOffset(int index, const IntPoint& offset)
{
    if (index < 0 || static_cast<size_t>(index) >= mAnimations.size())
        return;
    mAnimations[static_cast<size_t>(index)]->mOffset = offset;
}

Rect Food::GetOwnRect()
{
    if (!GetCurrentImage())
        return Rect(GetX(), GetY(), 0, 0);
    return Rect(GetX(), GetY(), GetImageWidth(), GetImageHeight());
}

Rect Food::GetRectWithNext()
{
    if (!GetCurrentImage())
        return Rect(GetX(), GetY(), 0, 0);
    Rect own = GetOwnRect();
    return mNextLink ? own.Union(mNextLink->GetOwnRect()) : own;
}

Rect Food::GetFirstImageRect()
{
    if (GetCurrentImage())
        return GetOwnRect();
    if (mNextLink)
        return mNextLink->GetFirstImageRect();
    return Rect(GetX(), GetY(), 0, 0);
}

Rect Food::GetChainRect()
{
    Rect own = GetOwnRect();
    return mNextLink ? own.Union(mNextLink->GetChainRect()) : own;
}

void Food::LoadSmokeImages(ImageSource& images)
{
    for (auto& smoke : mSmokes)
        smoke->LoadImage(images);
}

void Food::StartSmokes()
{
    for (auto& smoke : mSmokes)
        smoke->Start();
}

void Food::StopSmokes()
{
    for (auto& smoke : mSmokes)
        smoke->Reset();
}

void Food::UpdateSmokes()
{
    for (auto& smoke : mSmokes) {
        const double fadeAt = static_cast<double>(mCookingTime) - static_cast<double>(smoke->GetTimeToAlpha());
        if (fadeAt <= static_cast<double>(mCookingElapsed) && !smoke->IsFadingOut())
            smoke->FadeOut();
        smoke->Update();
    }
}

void Food::DrawSmokes(Graphics* g)
{
    for (auto& smoke : mSmokes)
        smoke->Draw(g);
}

void Food::CopyIdentity(const Food* other)
{
    if (!other)
        return;
    mType = other->mType;
    mPrice = other->mPrice;
    mMode = other->mMode;
    mVariant = other->mVariant;
    mCooked = other->mCooked;
    mStrings[0] = other->mStrings[0];
    mReadyImage = other->mReadyImage;
    SetState(other->mState);
}

void Food::ClearAnimationsAlongChain()
{
    ClearAnimations();
    if (mNextLink)
        mNextLink->ClearAnimationsAlongChain();
}

void Food::CopyAnimationsFrom(const Food* other)
{
    if (!other || other == this)
        return;
    ClearAnimationsAlongChain();
    mAnimations = other->mAnimations;
    mCurrentImage = other->mCurrentImage;
}

void Food::ResetAnimationOffsets()
{
    for (auto& animation : mAnimations)
        animation->mOffset = IntPoint();
}

void Food::SetDoneAnimation(const std::shared_ptr<ImageObject>& animation)
{
    if (animation)
        mDoneAnimation = std::make_shared<ImageObject>(*animation);
    else
        mDoneAnimation.reset();
}

void Food::PlayDoneAnimation()
{
    if (!mDoneAnimation)
        return;
    mDoneAnimation->Stop();
    mDoneAnimation->Play(false, 0);
    mDoneAnimation->SetPosition(GetX() + mDoneAnimationPos.mX, GetY() + mDoneAnimationPos.mY, true);
    PlayFoodAnimation(mDoneAnimation, 255);
}

const std::wstring& Food::GetShopTypeName() const
{
    FoodPtr holder = mHolder.lock();
    return holder && holder.get() != this ? holder->mShopType : mShopType;
}

const std::wstring& Food::GetReadyImageName() const
{
    const Food* holder = OtherHolder();
    return holder ? holder->mReadyImage : mReadyImage;
}

void Food::SetReadyImageName(const std::wstring& name)
{
    FoodPtr holder = mHolder.lock();
    if (!holder || holder.get() == this)
        mReadyImage = name;
    else
        holder->SetReadyImageName(name);
}

const IntPoint& Food::GetReadyPos() const
{
    const Food* holder = OtherHolder();
    return holder ? holder->mReadyPos : mReadyPos;
}

float Food::GetTotalPrice() const
{
    if (!mNextLink)
        return mPrice;
    return mNextLink->GetTotalPrice() + mPrice;
}

} // namespace Brio
