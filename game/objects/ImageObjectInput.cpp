// ImageObject input and commands: the alpha hit test, dragging, hover, the command
// texts of the description, the object's own commands and the scheduled command.
#include "game/objects/ImageObject.h"

#include "framework/app/StringUtils.h"
#include "framework/app/commands/CommandArgs.h"
#include "framework/app/commands/CommandListener.h"
#include "framework/graphics/MemoryImage.h"

#include <cmath>
#include <cwctype>

namespace Brio {

namespace {

int LeadingDigits(const std::wstring& text)
{
    unsigned value = 0;
    for (wchar_t c : text) {
        if (c < L'0' || c > L'9')
            break;
        value = value * 10u + static_cast<unsigned>(c - L'0');
        if (value > 0x7FFFFFFFu)
            return 0x7FFFFFFF;
    }
    return static_cast<int>(value);
}

} // namespace

bool ImageObject::HitTest(int x, int y, unsigned char minAlpha, int)
{
    auto* image = dynamic_cast<MemoryImage*>(mCurrentImage.get());
    if (!image)
        return false;
    const Rect cel = image->GetCelRect(static_cast<int>(mCel));
    if (cel.mWidth <= 0 || cel.mHeight <= 0)
        return false;
    // Everything is measured in the cel's own design-space pixels: the screen point
    // and the draw position go back through the transform rectangle together, so a
    // scaled screen hits the pixel it shows.
    double px = x, py = y, left = mDrawX, top = mDrawY;
    if (mTransformOn && mTransformScaleX != 0.0 && mTransformScaleY != 0.0) {
        px = (x - mTransformRect.mX) / mTransformScaleX;
        py = (y - mTransformRect.mY) / mTransformScaleY;
        left = (mDrawX - mTransformRect.mX) / mTransformScaleX;
        top = (mDrawY - mTransformRect.mY) / mTransformScaleY;
    }
    int localX = static_cast<int>(std::floor(px)) - static_cast<int>(std::floor(left));
    const int localY = static_cast<int>(std::floor(py)) - static_cast<int>(std::floor(top));
    if (mUseTransform) {
        localX += cel.mWidth / 2;
        const int half = cel.mHeight / 2;
        if (localY + half < 0 || localY + half >= cel.mHeight)
            return false;
        if (localX < 0 || localX >= cel.mWidth)
            return false;
        return HitCelPixel(image, cel, localX, localY + half, minAlpha);
    }
    if (localX < 0 || localX >= cel.mWidth || localY < 0 || localY >= cel.mHeight)
        return false;
    return HitCelPixel(image, cel, localX, localY, minAlpha);
}

bool ImageObject::HitCelPixel(MemoryImage* image, const Rect& cel, int localX, int localY, unsigned char minAlpha)
{
    if (mMirror)
        localX = cel.mWidth - 1 - localX;
    const long width = image->GetWidth();
    const long index = (static_cast<long>(cel.mY) + localY) * width + cel.mX + localX;
    if (index < 0 || index >= width * image->GetHeight())
        return false;
    const MemoryImage::PixelReader pixels = image->ReadPixels();
    if (!pixels)
        return false;
    const unsigned alpha = pixels.At(static_cast<size_t>(index)) >> 24;
    return alpha != 0 && alpha >= minAlpha;
}

bool ImageObject::HitTestPoint(int x, int y) { return HitTest(x, y, 0, -1); }

bool ImageObject::HitTestIfOverAllowed(int x, int y) { return mAllowOver && HitTest(x, y, 0, -1); }

void ImageObject::SetAllowClick(bool allow) { mAllowClick = allow; }

bool ImageObject::GetAllowClick() { return mAllowClick; }

void ImageObject::SetAllowOver(bool allow) { mAllowOver = allow; }

bool ImageObject::GetAllowOver() { return mAllowOver; }

bool ImageObject::MouseDown(int x, int y, int, int clickCount)
{
    if (!mAllowClick && !mAllowDrag)
        return false;
    if (!HitTest(x, y, 0, -1) || !mQueue.empty())
        return false;
    if (mSpline.GetPointCount() > 0 || !mAllowClick)
        return false;
    if (clickCount == 1 && !mClickCommand.empty())
        RunCommandText(mClickCommand);
    else if (clickCount == 2 && !mDoubleClickCommand.empty())
        RunCommandText(mDoubleClickCommand);
    if (mFingerHint)
        GetCommandListener().QueueCommands(L"finger_on_press");
    return true;
}

void ImageObject::MouseUp(int, int, int, int)
{
    mDragging = false;
    if (mFingerHint && mMouseOver)
        GetCommandListener().QueueCommands(L"finger_on");
}

void ImageObject::BeginDrag(int x, int y)
{
    if (!mAllowDrag)
        return;
    mDragging = true;
    mGrabX = x - GetX();
    mGrabY = y - GetY();
}

bool ImageObject::Drag(int x, int y)
{
    if (!mAllowDrag || !mDragging)
        return false;
    SetPosition(x - mGrabX, y - mGrabY, true);
    return true;
}

void ImageObject::SetMouseOver(bool over)
{
    if (over && !mMouseOver) {
        OnMouseEnter();
        mMouseOver = true;
    } else if (!over && mMouseOver) {
        OnMouseLeave();
        mMouseOver = false;
    }
}

bool ImageObject::IsMouseOver() { return mMouseOver; }

void ImageObject::OnMouseEnter()
{
    if (!mMouseEnterCommand.empty())
        RunCommandText(mMouseEnterCommand);
    if (mFingerHint)
        GetCommandListener().QueueCommands(L"finger_on");
}

void ImageObject::OnMouseLeave()
{
    if (!mMouseLeaveCommand.empty())
        RunCommandText(mMouseLeaveCommand);
    if (mFingerHint)
        GetCommandListener().QueueCommands(L"finger_off");
}

void ImageObject::RunCommandText(const std::wstring& text) { ExecuteCommand(text); }

bool ImageObject::ExecuteCommand(const std::wstring& text)
{
    bool handled = false;
    std::wstring rest;
    for (const CommandQueueEntry& entry : ParseCommandString(text)) {
        const std::wstring name = WStringToLower(entry.mName);
        CommandArgs args(name, entry.mArgs);
        if (name == L"draw_mode") {
            handled = true;
            if (args.ArgCount() >= 2) {
                const std::wstring mode = WStringToLower(args.GetArg(0));
                const int bits = LeadingDigits(args.GetArg(1));
                if (bits > 0 && mode == L"add")
                    mDrawFlags |= bits;
                else if (bits > 0 && mode == L"rem")
                    mDrawFlags &= ~bits;
            }
        } else if (name == L"animation") {
            handled = true;
            const std::wstring what = WStringToLower(args.GetArg(0));
            if (what == L"start" && !mPlaying)
                Play(false, 0);
            else if (what == L"stop" && mPlaying)
                Stop();
        } else if (name == L"animate") {
            const bool playing = mPlaying;
            Rewind();
            if (!playing)
                Play(false, 0);
        } else if (name == L"show") {
            FadeIn();
        } else if (name == L"hide") {
            FadeOut();
        } else if (!entry.mName.empty()) {
            // Not ours: the registry gets it, whatever else the text held.
            if (!rest.empty())
                rest += L";";
            rest += entry.mName + L"(" + entry.mArgs + L")";
        }
    }
    if (!rest.empty())
        GetCommandListener().QueueCommands(rest);
    return handled;
}

ImageObject::Callback& ImageObject::GetCallback() { return mCallback; }

bool ImageObject::HasCallback() { return static_cast<bool>(mCallback); }

void ImageObject::InvokeCallback(intptr_t value)
{
    if (HasCallback())
        mCallback(value);
}

void ImageObject::SetRepeatCommand(int seconds, const std::wstring& text)
{
    mPause = seconds;
    if (seconds > 0)
        mTimeline.SetDuration(static_cast<float>(seconds));
    mScheduledCommand = text;
}

void ImageObject::ScheduleCommand(const std::wstring& text, int delaySeconds)
{
    if (mScheduledCommand.empty())
        mScheduledCommand = text;
    if (mScheduledCommand.empty())
        return;
    mTimeline.mCallback = [this] { FireScheduledCommand(); };
    int duration = 0;
    if (delaySeconds >= 1) {
        duration = delaySeconds;
    } else if (mCommandDelay >= 1) {
        duration = mCommandDelay;
    } else if (mPause >= 1) {
        RunCommandText(mScheduledCommand);
        duration = mPause;
    } else {
        return;
    }
    mTimeline.SetDuration(static_cast<float>(duration));
    mTimeline.mValue = 0.0f;
    mTimeline.Start(Timeline::Up);
}

void ImageObject::FireScheduledCommand()
{
    RunCommandText(mScheduledCommand);
    if (mPause > 0) {
        mTimeline.SetDuration(static_cast<float>(mPause));
        mTimeline.mValue = 0.0f;
        mTimeline.Start(Timeline::Up);
    }
}

void ImageObject::RestartScheduledCommand()
{
    if (mScheduledCommand.empty())
        return;
    mTimeline.mValue = 0.0f;
    mTimeline.Start(Timeline::Up);
}

void ImageObject::StopScheduledCommand() { mTimeline.Stop(); }

} // namespace Brio
