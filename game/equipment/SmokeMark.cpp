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
    : mPointX(x), mPointY(y), mValue(std::clamp(value, 0.0f, 1.0f)), mPeriod(100 + static_cast<int>(mValue * 100.0f)),
      mTick(static_cast<int>(mValue * 997.0f) % mPeriod)
{
    SetPosition(x, y);
}

MemoryImage* SmokeMark::PuffImage()
{
    static const std::unique_ptr<MemoryImage> image = [] {
        auto made = std::make_unique<MemoryImage>();
        made->Create(kPuffSize, kPuffSize);
        uint32_t* bits = made->GetBits();
        const float half = kPuffSize / 2.0f;
        for (int y = 0; y < kPuffSize; ++y)
            for (int x = 0; x < kPuffSize; ++x) {
                const float r = std::hypot(x + 0.5f - half, y + 0.5f - half) / half;
                const float a = r >= 1.0f ? 0.0f : (1.0f - r) * (1.0f - r);
                bits[y * kPuffSize + x] = (static_cast<uint32_t>(a * 255.0f) << 24) | 0x00FFFFFFu;
            }
        made->BitsChanged();
        return made;
    }();
    return image.get();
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
    g->SetColorizeImages(true);
    for (int i = 0; i < kPuffs; ++i) {
        const float t = PuffPhase(i);
        const int size = std::max(2, static_cast<int>((8.0f + 16.0f * t) * (0.5f + mValue)));
        const float sway = std::sin(t * 6.2831853f + static_cast<float>(i)) * 3.0f * mValue;
        const int cx = mPointX + static_cast<int>(sway);
        const int cy = mPointY - static_cast<int>(t * 40.0f * mValue);
        g->SetColor(Color(110, 110, 110, GetPuffAlpha(i) * mColor.mAlpha / 255));
        g->DrawImageStretched(puff, cx - size / 2, cy - size / 2, size, size);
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
