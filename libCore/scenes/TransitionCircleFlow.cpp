// The circle wipe and the pixel dissolve: both clear alpha bytes in the snapshot's own
// buffer and only flag the image as changed.
#include "libCore/scenes/TransitionCircleFlow.h"

#include "framework/app/MersenneTwister.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/display/DDImage.h"

#include <numeric>

namespace Brio {

namespace {

const Color kOpaqueWhite(255, 255, 255, 255);

uint32_t Rand15() { return GlobalRandom() & 0x7FFFu; }

} // namespace

TransitionCircleFlow::TransitionCircleFlow(BrioAppBase* app, TransitionCallback* callback, Image* image, bool inward)
    : Transitions(app, callback, image), mInward(inward)
{
    CaptureScreen();
    if (!mSnapshot)
        return;
    mCurrentFrame = 0;
    mMask = std::make_unique<CircleFlow>(mSnapshot.get());
    if (inward)
        mMask->BuildByRadius(5, 5);
    else
        mMask->BuildByRadius(10, 5);
    mFrameCount = static_cast<uint32_t>(mMask->GetFrames().size());
    if (inward) {
        if (mFrameCount > 260)
            mFrameCount -= 250;
    } else {
        mCurrentFrame = mFrameCount - 1;
    }
}

TransitionCircleFlow::~TransitionCircleFlow() = default;

void TransitionCircleFlow::Update()
{
    if (!mRunning)
        return;
    Transitions::Update();
    if (!mSnapshot || !mMask) {
        // Nothing to wipe: end now rather than stay on screen for good.
        EndOnce();
        MarkDirty();
        return;
    }
    const std::vector<PixelList>& frames = mMask->GetFrames();
    if (mCurrentFrame < frames.size()) {
        const PixelList& ring = frames[mCurrentFrame];
        uint32_t* bits = mSnapshot->GetBits();
        const size_t count = static_cast<size_t>(mSnapshot->GetWidth()) * static_cast<size_t>(mSnapshot->GetHeight());
        if (bits)
            for (uint32_t index : ring)
                if (index < count)
                    bits[index] &= 0x00FFFFFFu;
        mSnapshot->BitsChangedAtPixels(ring.data(), ring.size());
    } else {
        mSnapshot->BitsChanged();
    }
    if (mInward) {
        if (mCurrentFrame < mFrameCount)
            ++mCurrentFrame;
    } else if (mCurrentFrame > 0) {
        --mCurrentFrame;
    }
    if (mUpdateCnt % 2 == 0 && mDecoration) {
        const int cels = mDecoration->GetCelColumns() * mDecoration->GetCelRows();
        if (++mDecorationCel >= cels)
            mDecorationCel = 0;
    }
    if (mInward ? mCurrentFrame >= mFrameCount : mCurrentFrame == 0) {
        mMask.reset();
        EndOnce();
    }
    MarkDirty();
}

void TransitionCircleFlow::Draw(Graphics* g)
{
    if (!mRunning || !mSnapshot)
        return;
    g->SetColorizeImages(true);
    g->SetColor(kOpaqueWhite);
    g->DrawImageAt(mSnapshot.get(), 0, 0);
    if (mDecoration) {
        int radius = 0;
        if (mMask && mCurrentFrame < mMask->GetRadii().size())
            radius = mMask->GetRadii()[mCurrentFrame];
        const int d = static_cast<int>(mDecorationScale * static_cast<float>(radius));
        const int w = mSnapshot->GetWidth(), h = mSnapshot->GetHeight();
        g->DrawImageCelNRect(mDecoration, Rect(w / 2 - d, h / 2 - d, 2 * d, 2 * d), mDecorationCel);
    }
    g->SetColor(kOpaqueWhite);
    g->SetColorizeImages(false);
}

void ShuffleIndices(std::vector<uint32_t>& order)
{
    const size_t n = order.size();
    for (size_t i = 1; i < n; ++i) {
        uint32_t r = Rand15();
        uint32_t range = 32767;
        while (range < i + 1 && range < 0xFFFFFFFFu) {
            range = (range << 15) | 0x7FFFu;
            r = (r << 15) | Rand15();
        }
        const size_t j = r % (i + 1);
        std::swap(order[i], order[j]);
    }
}

TransitionPixelate::TransitionPixelate(BrioAppBase* app, TransitionCallback* callback, Image* image)
    : Transitions(app, callback, image)
{
    CaptureScreen();
    if (mSnapshot) {
        mSnapshot->SetImageMode(true, true);
        mOrder.resize(static_cast<size_t>(mSnapshot->GetWidth()) * static_cast<size_t>(mSnapshot->GetHeight()));
        std::iota(mOrder.begin(), mOrder.end(), 0u);
        ShuffleIndices(mOrder);
    }
    if (mCallback)
        mCallback->TransitionShown(this);
}

void TransitionPixelate::Update()
{
    if (!mRunning)
        return;
    Transitions::Update();
    if (mSnapshot) {
        const size_t begin = std::min(static_cast<size_t>(mStep) * kPixelsPerUpdate, mOrder.size());
        const size_t end = std::min(begin + kPixelsPerUpdate, mOrder.size());
        if (uint32_t* bits = mSnapshot->GetBits())
            for (size_t i = begin; i < end; ++i)
                bits[mOrder[i]] &= 0x00FFFFFFu;
        // A step touches few pixels: the snapshot's run tables are mended, not rebuilt.
        mSnapshot->BitsChangedAtPixels(mOrder.data() + begin, end - begin);
    }
    // Counted with or without a picture, so a dissolve always ends.
    if (++mStep >= kUpdates)
        EndOnce();
    MarkDirty();
}

void TransitionPixelate::Draw(Graphics* g)
{
    if (mRunning && mSnapshot)
        g->DrawImageAt(mSnapshot.get(), 0, 0);
}

} // namespace Brio
