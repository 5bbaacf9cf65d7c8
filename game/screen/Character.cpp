// The heroine's walk, hands, plate, idle poses and shoes overlay.
#include "game/screen/Character.h"

#include "framework/app/StringUtils.h"
#include "game/customers/CustomerHost.h"
#include "game/food/BakeryProduct.h"
#include "game/food/Food.h"
#include "game/food/Product.h"
#include "game/screen/CharacterManager.h"
#include "game/screen/HeroineFiles.h"
#include "particles/TParticles.h"
#include "particles/zelParticleSystem.h"

#include <algorithm>
#include <cmath>

namespace Brio {

namespace {

int TruncateSpeed(float v) { return ObjectPosition::TruncateToInt(v); }

// The shoes overlay's idle companion of her pose; other numbers map to themselves.
int ShoesIdleCompanion(int n)
{
    if (n >= 8 && n <= 10)
        return n + 16;
    if (n >= 20 && n <= 22)
        return n + 7;
    return n;
}

int RandomUpTo(int n) { return n <= 0 ? 0 : GameRand() % (n + 1); }

// The eight-way facing of a path segment, by the move logic's rules: unchanged under a
// pixel, east or west under 10 degrees, north or south from 60, a diagonal between.
int SegmentFacing(const IntPoint& from, const IntPoint& to, int current)
{
    float dx = static_cast<float>(to.mX - from.mX);
    const float dy = static_cast<float>(to.mY - from.mY);
    if (std::fabs(dx) < 1.0f && std::fabs(dy) < 1.0f)
        return current;
    if (std::fabs(dx) < 1.0f)
        dx = 1.0f;
    const float angle = std::fabs(std::atan(dy / dx)) * (180.0f / 3.1415927f);
    const bool east = to.mX > from.mX, south = to.mY > from.mY;
    if (angle < 10.0f)
        return east ? ObjectPosition::FACE_E : ObjectPosition::FACE_W;
    if (angle < 60.0f)
        return east ? (south ? ObjectPosition::FACE_SE : ObjectPosition::FACE_NE)
                    : (south ? ObjectPosition::FACE_SW : ObjectPosition::FACE_NW);
    return south ? ObjectPosition::FACE_S : ObjectPosition::FACE_N;
}

} // namespace

Character::Character() : ImageObject(kDesignRect)
{
    mTransformOn = true;
    idleTimer.SetPeriod(10000);
}

Character::~Character() = default;

void Character::SetAnimationWithOffset(int n)
{
    if (n < 0 || static_cast<unsigned>(n) >= GetAnimationCount())
        return;
    SetAnimation(static_cast<unsigned>(n));
    // While walking the queued points already carry the offset of her walk; only a
    // standing heroine is moved onto her way-point plus the new animation's offset.
    if (!IsMoving() && static_cast<size_t>(n) < animOffsets.size()) {
        const bool onPoint = targetPoint >= 0 && static_cast<size_t>(targetPoint) < points.size();
        const IntPoint at = onPoint ? points[static_cast<size_t>(targetPoint)] : GetPoint();
        SetPosition(at.mX + animOffsets[static_cast<size_t>(n)].ox, at.mY + animOffsets[static_cast<size_t>(n)].oy);
    }
    if (static_cast<size_t>(n) < animFps.size())
        SetFps(animFps[static_cast<size_t>(n)]);
}

void Character::Load(const std::deque<IntPoint>& newPoints, const Matrix& connections)
{
    PointsSet::Load(newPoints, connections);
    SetRadius(250);
    if (defaultPoint >= points.size())
        defaultPoint = 0;
    targetPoint = defaultPoint;
    if (!points.empty())
        SetPosition(points[defaultPoint].mX, points[defaultPoint].mY);
    SetAnimationWithOffset(kIdlePose);
}

void Character::Reset()
{
    carried.reset();
    shoes.reset();
    plate.reset();
    PointsSet::Reset();
}

int Character::GetCurrentPoint() const
{
    if (IsMoving())
        return -1;
    const IntPoint at = GetStandPoint();
    return FindNearestPoint(at.mX, at.mY);
}

IntPoint Character::GetStandPoint() const
{
    // She is drawn at her way-point plus the hold offset of the animation she shows;
    // where she stands is without it (two way-points closer than the offset would be
    // confused otherwise).
    const HoldOffset offset = mCurrentAnimation < animOffsets.size() ? animOffsets[mCurrentAnimation] : HoldOffset();
    return IntPoint(GetX() - offset.ox, GetY() - offset.oy);
}

int Character::ChooseBestPoint(int from, const std::vector<int>& candidates)
{
    if (candidates.empty())
        return from;
    int best = candidates.front();
    int32_t bestLength = INT32_MAX;
    for (int candidate : candidates) {
        int32_t length = 0;
        const std::vector<int32_t>& path = GetPathWithLength(from, candidate, &length);
        if (path.size() < 2 || length < 0)
            length = 0;
        if (length < bestLength) {
            bestLength = length;
            best = candidate;
        }
    }
    return best;
}

bool Character::WalkTo(int x, int y)
{
    if (locked)
        return false;
    return WalkToPointIndex(FindNearestPoint(x, y));
}

bool Character::WalkToPointIndex(int target)
{
    if (locked || IsMoving())
        return false;
    const int cur = GetCurrentPoint();
    if (cur < 0 || target < 0 || target == cur || static_cast<size_t>(target) >= points.size())
        return false;

    EndShoesIdle();
    ResetIdle();
    Stop();
    if (shoes)
        shoes->Stop();
    if (shoesEffectOn)
        FireShoesEffect();

    const int level = std::clamp<int>(shoesLevel, 1, 5);
    shoesLevel = static_cast<uint8_t>(level);
    const float f = shoesEffectOn ? static_cast<float>(level) * 0.5f : static_cast<float>(level);
    const float speed = speedUp * f;
    speedStep = TruncateSpeed((speed - 1.0f) * 3.0f + 4.0f);
    if (speedStep < 1)
        speedStep = 1;

    const int base = carried ? kCarryBase : 0;
    const std::deque<IntPoint> path = GetPathPoints(cur, target);
    bool first = true;
    int facing = GetFacing();
    for (size_t i = 1; i < path.size(); ++i) {
        // Facings follow the way-points themselves; the animation offsets only shift
        // where she is drawn along them.
        facing = SegmentFacing(path[i - 1], path[i], facing);
        const int a = base + facing;
        if (first) {
            SetAnimationWithOffset(a);
            first = false;
        }
        const HoldOffset offset = static_cast<size_t>(a) < animOffsets.size() ? animOffsets[static_cast<size_t>(a)] : HoldOffset();
        MoveTo(path[i].mX + offset.ox, path[i].mY + offset.oy, 0, 0, kMoveTag, speedStep);
    }
    SetLoop(true);
    Play();
    const size_t current = GetCurrentAnimation();
    const int fps = current < animFps.size() ? animFps[current] : 12;
    SetFps(TruncateSpeed((speed - 1.0f) * 3.0f + static_cast<float>(fps)));
    targetPoint = target;
    return true;
}

void Character::Update()
{
    const int base = carried ? kCarryBase : 0;
    if (shoes) {
        if (shoesEffect) {
            shoesEffect->UpdateFixed(0.01f);
            shoesEffect->MoveTo(shoes->GetXF(), shoes->GetYF(), false);
        }
        if (shoesLevelEffect) {
            shoesLevelEffect->SetPosition(shoes->GetX(), shoes->GetY());
            shoesLevelEffect->Step(0.01f);
        }
    }
    if (TakeFacingChanged()) {
        Stop();
        SetAnimationWithOffset(GetFacing() + base);
        SetLoop(true);
        Play();
        if (shoes) {
            shoes->SetAnimation(static_cast<unsigned>(GetFacing() + base));
            shoes->SetFrame(ClampShoesFrame(GetFrame()));
        }
    }
    const bool arrived = TakeStateFlag();
    if (arrived) {
        Stop();
        SetAnimationWithOffset(base + kIdlePose);
        SetLoop(false);
        Play();
        idlePlaying = true;
        GetCharacterManager().SetArrived();
        if (shoes && shoesEffect)
            shoesEffect->Stop(false);
    } else if (IsMoving()) {
        if (shoesIdle)
            EndShoesIdle();
        if (!IsPlaying()) {
            SetLoop(true);
            Play();
        }
    }

    ImageObject::Update();
    PlaceCarried();

    if (idleEnabled && !arrived && !IsPlaying() && !IsMoving()) {
        if (idlePlaying) {
            ResetIdle();
        } else if (idleTimer.Tick()) {
            SetAnimationWithOffset(base + kIdlePose + RandomUpTo(2));
            SetLoop(false);
            Play();
            idlePlaying = true;
            EndShoesIdle();
            if (shoesEffectOn)
                FireShoesEffect();
        }
    }
    if (plate && !locked)
        PlacePlate();
    if (shoes)
        PlaceShoes();
}

void Character::PlaceCarried()
{
    if (!carried)
        return;
    const size_t i = IsMoving() ? static_cast<size_t>(GetFacing()) % 12 : GetCurrentAnimation() % 12;
    HoldOffset offset = treatOffsets[i];
    if (heldType == L"drink" && drinkOffsetsLoaded)
        offset = drinkOffsets[i];
    else if (heldType == L"treat")
        offset = treatHoldOffsets[i];
    carried->SetPosition(GetX() + offset.ox, GetY() + offset.oy);
    carried->Update();
}

void Character::PlacePlate()
{
    const bool moving = IsMoving();
    if (!moving && plateWasMoving) {
        plateWasMoving = false;
    } else {
        const HoldOffset offset = moving ? plateOffsets[static_cast<size_t>(GetFacing()) % 12] : plateOffsets[8];
        const int x = GetX() + GetImageWidth() / 2 - plate->GetImageWidth() / 2 + offset.ox;
        const int y = GetY() + 20 + GetImageHeight() / 2 + offset.oy - plate->GetImageHeight();
        plate->SetPosition(x, y);
        plateWasMoving = moving;
    }
    plate->Update();
}

unsigned Character::ClampShoesFrame(unsigned frame) const
{
    if (!shoes)
        return frame;
    const unsigned count = shoes->GetFrameCount();
    return count == 0 ? 0 : std::min(frame, count - 1);
}

void Character::PlaceShoes()
{
    const int n = CurrentAnimationNumber();
    if (!shoesIdle) {
        shoes->SetAnimation(static_cast<unsigned>(n));
        shoes->SetFrame(ClampShoesFrame(GetFrame()));
    }
    HoldOffset own = static_cast<size_t>(n) < animOffsets.size() ? animOffsets[static_cast<size_t>(n)] : HoldOffset();
    HoldOffset over = static_cast<size_t>(n) < shoesOffsets.size() ? shoesOffsets[static_cast<size_t>(n)] : HoldOffset();
    shoes->SetPosition(GetX() + over.ox - own.ox, GetY() + over.oy - own.oy);
    shoes->Update();
}

void Character::Draw(Graphics* g)
{
    if (shoes) {
        if (shoesEffect)
            shoesEffect->Render(g);
        if (shoesLevelEffect)
            shoesLevelEffect->Render(g);
    }
    const size_t n = IsMoving() ? static_cast<size_t>(GetFacing()) % 12 : 8;
    const bool inFront = heldKind == L"cookie" ? plateOffsets[n].inFront : treatOffsets[n].inFront;
    const bool drawPlate = plate && plateShown;
    if (carried && !inFront) {
        if (drawPlate)
            plate->Draw(g);
        carried->Draw(g);
        ImageObject::Draw(g);
    } else if (carried) {
        ImageObject::Draw(g);
        if (drawPlate)
            plate->Draw(g);
        carried->Draw(g);
    } else {
        ImageObject::Draw(g);
    }
    if (shoes)
        shoes->Draw(g);
}

bool Character::PutInHands(const std::shared_ptr<Product>& product)
{
    if (locked || carried)
        return false;
    if (!product) {
        TakeFromHands();
        return true;
    }
    carried = product;
    SetAnimationWithOffset(kCarryIdlePose);
    if (product->GetImageWidth() > treatScaleMax.mX || product->GetImageHeight() > treatScaleMax.mY)
        product->SetScale(treatScale);
    heldType.clear();
    heldKind.clear();
    if (auto cake = std::dynamic_pointer_cast<BakeryProduct>(product)) {
        heldType = cake->GetKind();
        const auto& components = cake->GetComponents();
        heldKind = !components.empty() && WStringToLower(components.front().second) == L"cookie" ? L"cookie" : L"order";
    } else if (auto food = std::dynamic_pointer_cast<Food>(product)) {
        heldType = WStringToLower(food->GetType());
    }
    plateShown = true;
    if (!plateAllowed.empty())
        plateShown = std::find(plateAllowed.begin(), plateAllowed.end(), heldType) != plateAllowed.end();
    ResetIdle();
    return true;
}

std::shared_ptr<Product> Character::TakeFromHands()
{
    plateShown = true;
    std::shared_ptr<Product> product = std::move(carried);
    carried.reset();
    if (product)
        SetAnimationWithOffset(kIdlePose);
    heldType.clear();
    heldKind.clear();
    return product;
}

void Character::FireShoesEffect()
{
    if (!shoes || !shoesEffect)
        return;
    shoesEffect->FireAt(static_cast<float>(shoes->GetX() + shoes->GetImageWidth() / 2),
        static_cast<float>(shoes->GetY() + shoes->GetImageHeight() / 2));
}

void Character::ShowShoesEffect(bool on)
{
    shoesEffectOn = on;
    if (!shoes || !shoesEffect)
        return;
    if (on)
        FireShoesEffect();
    else
        shoesEffect->Stop(false);
}

void Character::ResetIdle()
{
    if (idlePlaying) {
        Stop();
        SetLoop(false);
        idlePlaying = false;
        idleTimer.SetPeriod(static_cast<uint32_t>(idleWait + RandomUpTo(idleRand)) * 1000u);
        StartShoesIdle();
    }
    idleTimer.Reset();
}

void Character::StartShoesIdle()
{
    if (!shoes)
        return;
    shoesIdle = true;
    shoes->SetAnimation(static_cast<unsigned>(ShoesIdleCompanion(CurrentAnimationNumber())));
    shoes->Rewind();
    shoes->SetLoop(true);
    shoes->SetFrame(ClampShoesFrame(GetFrame()));
    shoes->Play();
}

void Character::EndShoesIdle()
{
    shoesIdle = false;
    if (!shoes)
        return;
    shoes->SetAnimation(static_cast<unsigned>(CurrentAnimationNumber()));
    shoes->Stop();
    shoes->SetFrame(ClampShoesFrame(GetFrame()));
}

void Character::ResetDisplay()
{
    SetFps(12);
    SetLoop(true);
    SetRewindOnFinish(false);
    SetAnimationWithOffset(kIdlePose);
    Stop();
    StartShoesIdle();
    idleTimer.SetPeriod(10000);
}

void Character::SetShoesLevel(int level)
{
    shoesLevelEffect.reset();
    if (level >= 1 && level <= 15)
        shoesLevel = static_cast<uint8_t>(level);
    if (level >= 2 && level <= 5) {
        shoesLevelEffect = CreateEffect(level, 0);
        if (shoesLevelEffect) {
            shoesLevelEffect->Start();
            shoesLevelEffect->SetPosition(20, 20);
        }
    }
}

void Character::Unload()
{
    animOffsets.clear();
    animFps.clear();
    animOrder = {};
    treatOffsets = {};
    plateOffsets = {};
    shoesOffsets = {};
    Reset();
    ImageObject::Reset();
    ClearAnimations();
    plateImage.reset();
    // The resource groups "Character" and "Shoes" are released by HeroineFiles.
    ReleaseHeroineResources();
}

} // namespace Brio
