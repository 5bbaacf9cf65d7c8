#include "libCore/controls/LabelEffects.h"

#include "framework/app/commands/CommandListener.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "libCore/ValueHelpers.h"
#include "libCore/controls/GUILabel.h"
#include "libCore/scenes/Document.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace Brio {

namespace {

// Sizes come from data: truncated toward zero and kept to a range images can have.
int Trunc(float v)
{
    if (!(v == v))
        return 0;
    return static_cast<int>(std::clamp(v, -65536.0f, 65536.0f));
}

} // namespace

LabelScale::LabelScale(GUILabel* label, const FloatPoint& from, const FloatPoint& to, float speed)
    : LabelGraphEffect(label), mCurrent(from), mStart(from), mTarget(to), mSpeed(std::fabs(speed))
{
    mDelay.mCallback = [this] { OnDelayEnd(); };
    if (!mLabel) {
        mFinished = true;
        return;
    }
    mSavedRect = Rect(mLabel->mX, mLabel->mY, mLabel->mWidth, mLabel->mHeight);
    if (Font* font = mLabel->GetFont())
        mTextSize = IntPoint(MeasureTextWidth(font, mLabel->GetText()), font->GetHeight());
    mHalfTextSize = IntPoint(mTextSize.mX / 2, mTextSize.mY / 2);
    if (mSavedRect.mWidth <= 0 || mSavedRect.mHeight <= 0) {
        End();
        return;
    }
    mImage = RenderLabelToImage(mLabel);

    // The label must hold the largest size the image takes; it grows about its
    // centre and gets its own rectangle back at the end.
    const bool shrinks = to.mX < from.mX && to.mY < from.mY;
    const FloatPoint& largest = shrinks ? from : to;
    const int w = Trunc(largest.mX), h = Trunc(largest.mY);
    if (w > mSavedRect.mWidth && h > mSavedRect.mHeight) {
        auto back = [](int position, int grow) {
            return static_cast<int>(std::clamp<int64_t>(static_cast<int64_t>(position) - grow / 2, INT32_MIN, INT32_MAX));
        };
        mLabel->Resize(back(mSavedRect.mX, w - mSavedRect.mWidth), back(mSavedRect.mY, h - mSavedRect.mHeight), w, h);
    }

    const float shift = mLabel->GetEffectShift();
    if (shift > 0.0f)
        mDelay.SetDuration(shift);
    mDelay.Start(Timeline::Up);
}

void LabelScale::End()
{
    MarkFinished();
    GetCommandListener().QueueCommands(L"play_sound_no_pause(SOUND_END_LETTERFLYIN,iterate)");
    if (mLabel) {
        if (mLabel->mX != mSavedRect.mX || mLabel->mY != mSavedRect.mY || mLabel->mWidth != mSavedRect.mWidth
            || mLabel->mHeight != mSavedRect.mHeight)
            mLabel->ResizeRect(mSavedRect);
        mLabel->SetEffectPending(false);
    }
    mDelay.Stop();
}

void LabelScale::Update()
{
    if (mFinished)
        return;
    mDelay.Step();
    if (mStarted && MoveTowards(mCurrent, mTarget, mSpeed))
        End();
    if (mLabel)
        mLabel->MarkDirty();
}

void LabelScale::Draw(Graphics* g)
{
    if (!g || !mStarted || !mImage || !mLabel)
        return;
    const int w = Trunc(mCurrent.mX), h = Trunc(mCurrent.mY);
    // Centred in the label, which holds the largest size.
    g->DrawImageStretched(mImage.get(), (mLabel->mWidth - w) / 2, (mLabel->mHeight - h) / 2, w, h);
}

void BaseLabelEfx::Finish()
{
    if (!mCommand.empty())
        GetCommandListener().ExecuteCommands(mCommand);
    ExtendedWidget::Finish();
}

std::shared_ptr<LabelGraphEffect> MakeLabelScale(
    GUILabel* label, const FloatPoint& from, const FloatPoint& to, float speed, bool direct)
{
    return direct ? std::make_shared<LabelScale>(label, from, to, speed)
                  : std::make_shared<LabelScale>(label, to, from, speed);
}

std::shared_ptr<LabelGraphEffect> MakeLabelScaleByDirection(GUILabel* label, float speed, bool show)
{
    if (!label)
        return nullptr;
    const FloatPoint zero, size(static_cast<float>(label->mWidth), static_cast<float>(label->mHeight));
    return std::make_shared<LabelScale>(label, show ? zero : size, show ? size : zero, speed);
}

std::shared_ptr<LabelGraphEffect> MakeLabelEffectFromArgs(
    GUILabel* label, const std::vector<std::wstring>& args, bool show)
{
    if (args.size() < 4 || args[3] != L"scale")
        return nullptr;
    float speed = 1.0f;
    if (args.size() > 4 && args[4] != L"_") {
        wchar_t* end = nullptr;
        const float value = std::wcstof(args[4].c_str(), &end);
        if (end != args[4].c_str() && std::isfinite(value))
            speed = value;
    }
    return MakeLabelScaleByDirection(label, speed, show);
}

std::unique_ptr<Image> RenderLabelToImage(GUILabel* label)
{
    return label ? RenderLabelToImage(label, label->mWidth, label->mHeight) : nullptr;
}

std::unique_ptr<Image> RenderLabelToImage(GUILabel* label, int width, int height)
{
    // Far larger than any screen: a size from a bad file must not allocate gigabytes.
    constexpr int kMaxSide = 8192;
    if (!label || width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide)
        return nullptr;
    auto image = std::make_unique<MemoryImage>();
    image->Create(width, height);
    // A document of its own, so that the label's reveal is not advanced.
    label->PrepareDocument();
    Document document(label->GetText());
    document.SetRect(label->GetTextRect());
    if (label->GetFont())
        document.SetFont(label->GetFont());
    Graphics g(image.get());
    g.SetColor(label->GetColor(2));
    document.Draw(&g, IntPoint(-label->mScroll.mX, -label->mScroll.mY));
    return image;
}

} // namespace Brio
