#include "game/equipment/SmokeMark.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "game/equipment/Equipment.h"

#include <algorithm>
#include <cmath>

namespace Brio {

namespace {
constexpr int kPuffSize = 32;
constexpr int kPuffs = 2;
constexpr int kMarkKind = 4;
} // namespace

SmokeMark::SmokeMark(int x, int y, float value)
    : mValue(std::clamp(value, 0.0f, 1.0f)), mPeriod(100 + static_cast<int>(mValue * 100.0f)),
      mTick(static_cast<int>(mValue * 997.0f) % mPeriod)
{
    SetPosition(x, y);
}

SmokeMark::~SmokeMark() = default;

MemoryImage* SmokeMark::PuffImage()
{
    if (mPuff)
        return mPuff.get();
    mPuff = std::make_unique<MemoryImage>();
    mPuff->Create(kPuffSize, kPuffSize);
    uint32_t* bits = mPuff->GetBits();
    const float half = kPuffSize / 2.0f;
    for (int y = 0; y < kPuffSize; ++y)
        for (int x = 0; x < kPuffSize; ++x) {
            const float r = std::hypot(x + 0.5f - half, y + 0.5f - half) / half;
            const float a = r >= 1.0f ? 0.0f : (1.0f - r) * (1.0f - r);
            bits[y * kPuffSize + x] = (static_cast<uint32_t>(a * 255.0f) << 24) | 0x00FFFFFFu;
        }
    mPuff->BitsChanged();
    return mPuff.get();
}

float SmokeMark::PuffPhase(int puff) const
{
    return static_cast<float>((mTick + puff * mPeriod / kPuffs) % mPeriod) / static_cast<float>(mPeriod);
}

int SmokeMark::GetPuffAlpha(int puff) const { return static_cast<int>(150.0f * (1.0f - PuffPhase(puff))); }

void SmokeMark::Update()
{
    ImageObject::Update();
    mTick = (mTick + 1) % mPeriod;
}

void SmokeMark::Draw(Graphics* g)
{
    if (!g || mColor.mAlpha < 1)
        return;
    MemoryImage* puff = PuffImage();
    // Drawn where the scene's transform puts the mark point, at the transform's scale.
    const float sx = mTransformOn && mTransformScaleX > 0.0 ? static_cast<float>(mTransformScaleX) : 1.0f;
    const float sy = mTransformOn && mTransformScaleY > 0.0 ? static_cast<float>(mTransformScaleY) : 1.0f;
    g->SetColorizeImages(true);
    for (int i = 0; i < kPuffs; ++i) {
        const float t = PuffPhase(i);
        const float across = (14.0f + 34.0f * t) * (0.5f + mValue);
        const int width = std::max(2, static_cast<int>(across * sx)), height = std::max(2, static_cast<int>(across * sy));
        const float sway = std::sin(t * 6.2831853f + static_cast<float>(i)) * 3.0f * mValue;
        const int cx = static_cast<int>(mDrawXF + sway * sx);
        const int cy = static_cast<int>(mDrawYF - t * 70.0f * mValue * sy);
        g->SetColor(Color(150, 150, 150, GetPuffAlpha(i) * mColor.mAlpha / 255));
        g->DrawImageStretched(puff, cx - width / 2, cy - height / 2, width, height);
    }
    g->SetColorizeImages(false);
}

std::shared_ptr<ImageObject> Equipment::CreateMarkEffect(int kind, int x, int y, float value)
{
    // Smoke is the only mark a station shows.
    if (kind != kMarkKind)
        return nullptr;
    return std::make_shared<SmokeMark>(x, y, value);
}

} // namespace Brio
