// Building the container's children and running their show cycles.
#include "game/objects/ImageObjectContainer.h"

#include "framework/app/StringUtils.h"
#include "framework/graphics/Graphics.h"
#include "framework/resources/CSoundManager.h"

#include <climits>

namespace Brio {

namespace {

void PlayNamedSound(const std::string& name)
{
    if (!name.empty() && CSoundManager::gSoundManager)
        CSoundManager::gSoundManager->PlaySound(name, false, -1, -1);
}

void StopNamedSound(const std::string& name)
{
    if (!name.empty() && CSoundManager::gSoundManager)
        CSoundManager::gSoundManager->StopSound(name, true);
}

bool IsMovingChild(const ImageObject& child) { return child.IsMoving(); }

} // namespace

ImageObjectContainer::ImageObjectContainer() : ImageObject(kDesignRect) { mDrawFlags = DRAW_IMAGE; }

ImageObjectContainer::~ImageObjectContainer()
{
    for (auto& child : mChildren)
        child->ClearAnimations();
    mChildren.clear();
}

void ImageObjectContainer::ClearAnimations() { mChildren.clear(); }

unsigned ImageObjectContainer::GetAnimationCount() { return static_cast<unsigned>(mChildren.size()); }

void ImageObjectContainer::Stop()
{
    for (auto& child : mChildren) {
        child->Rewind();
        child->mCycle = false;
    }
}

bool ImageObjectContainer::LoadFromFile(const std::wstring& fileName, ImageSource& images)
{
    return BuildChildren(LoadImageObjectDescFile(WStringToString(fileName), "Images", true), images);
}

bool ImageObjectContainer::BuildChildren(const ImageObjectDescList& descriptions, ImageSource& images)
{
    for (const ImageObjectDesc& d : descriptions) {
        SharedImageRef image = images.GetImageResource(d.image);
        if (!image) {
            OutputDebugStrF(L"%ls, line %d: Image \"%ls\" names no image \"%ls\"; skipped\n",
                d.file.empty() ? L"(data)" : d.file.c_str(), d.line, d.id.c_str(), d.image.c_str());
            continue;
        }
        std::shared_ptr<ImageObject> child;
        for (auto& existing : mChildren)
            if (existing->mId == d.id)
                child = existing;
        if (!child) {
            child = std::make_shared<ImageObject>(kDesignRect);
            mChildren.push_back(child);
        }
        // A child built again keeps what it had: the animation and points append.
        ApplyImageObjectDesc(*child, d, image);
        child->mCycle = d.pauseDraw && d.pause != 0;
        if (d.useSync)
            child->mDrawFlags |= DRAW_FLOAT_TIME;
    }
    return !mChildren.empty();
}

bool ImageObjectContainer::IsAnyChildRunning()
{
    for (auto& child : mChildren)
        if (child->mCycle)
            return true;
    return false;
}

bool ImageObjectContainer::IsDone(ImageObject& child)
{
    const bool hasPath = !child.mPathPoints.empty();
    const bool playing = child.IsPlaying();
    const bool moving = IsMovingChild(child);
    return (!playing && !hasPath) || (!playing && !moving) || (playing && child.mLoop && hasPath && !moving);
}

void ImageObjectContainer::StartCycle(ImageObject& child, bool clearQueue)
{
    child.Rewind();
    child.Play(false, 0);
    const bool hasPath = !child.mPathPoints.empty();
    child.SetLoop(child.mPause == -1 || child.mPause > 0 ? hasPath : true);
    child.SetRewindOnFinish(false);
    if (hasPath) {
        if (clearQueue)
            child.StopMoving();
        const FloatPoint& first = child.mPathPoints.front();
        child.SetPositionF(first.mX, first.mY);
        if (child.mUseSpline) {
            child.StartSplinePath(child.mPathPoints, child.mMoveTime, child.mMoveStep, child.mSplineClosed);
        } else {
            for (size_t i = 1; i < child.mPathPoints.size(); ++i)
                child.MoveTo(ObjectPosition::TruncateToInt(child.mPathPoints[i].mX),
                    ObjectPosition::TruncateToInt(child.mPathPoints[i].mY), 0, 0, child.mMoveTime, child.mMoveStep);
        }
    }
    child.mCycle = true;
}

void ImageObjectContainer::StartChildren(int)
{
    for (auto& child : mChildren) {
        StartCycle(*child, false);
        child->SetLoop(child->mPause > 0 ? !child->mPathPoints.empty() : true);
        child->Update();
        PlayNamedSound(child->mStartSound);
    }
}

void ImageObjectContainer::Update()
{
    ImageObject::Update();
    for (auto& pointer : mChildren) {
        ImageObject& child = *pointer;
        if (child.mCycle) {
            if (child.mPause == -1 && !child.IsPlaying()) {
                child.mCycle = false;
                StopNamedSound(child.mStartSound);
            } else if (child.mPause > 0 && IsDone(child)) {
                child.StopMoving();
                child.Rewind();
                const int seconds = child.mPause > INT_MAX / 1000 ? INT_MAX / 1000 : child.mPause;
                child.mFrameTimer.SetPeriod(static_cast<uint32_t>(seconds) * 1000u);
                child.mCycle = false;
                if (!child.mPathPoints.empty())
                    child.SetPositionF(child.mPathPoints.front().mX, child.mPathPoints.front().mY);
                StopNamedSound(child.mStartSound);
                PlayNamedSound(child.mEndSound);
            } else if (child.mPause == 0 && IsDone(child)) {
                StartCycle(child, true);
                PlayNamedSound(child.mStartSound);
            }
        } else if (!IsMovingChild(child) && child.mPause > 0) {
            if (child.mFrameTimer.Tick()) {
                child.mFrameTimer.Reset();
                StartCycle(child, true);
                PlayNamedSound(child.mStartSound);
            }
        } else if (child.mPause == 0 && IsDone(child)) {
            StartCycle(child, true);
            PlayNamedSound(child.mStartSound);
        }
        child.ColorManager::SetAlpha(static_cast<uint8_t>(mColor.mAlpha));
        child.Update();
    }
}

void ImageObjectContainer::UpdateF(float elapsed)
{
    for (auto& child : mChildren)
        child->UpdateF(elapsed);
}

bool ImageObjectContainer::HitTest(int x, int y, unsigned char minAlpha, int frame)
{
    for (auto& child : mChildren)
        if (child->HitTest(x, y, minAlpha, frame))
            return true;
    return false;
}

void ImageObjectContainer::SetAlpha(uint8_t alpha)
{
    ColorManager::SetAlpha(alpha);
    for (auto& child : mChildren)
        child->ColorManager::SetAlpha(alpha);
}

namespace {
bool Drawn(ImageObject& child)
{
    return child.mCycle || !child.GetQueue().empty() || child.GetSpline().GetPointCount() > 0 || child.mPauseDraw;
}
} // namespace

void ImageObjectContainer::Draw(Graphics* g)
{
    if (!g || mColor.mAlpha < 1)
        return;
    const int x = GetX(), y = GetY();
    g->Translate(x, y);
    for (auto& child : mChildren)
        if (Drawn(*child))
            child->Draw(g);
    g->Translate(-x, -y);
}

bool ImageObjectContainer::CoversOpaquely(const Rect& area)
{
    if (mColor.mAlpha < 1)
        return false;
    const Rect local(area.mX - GetX(), area.mY - GetY(), area.mWidth, area.mHeight);
    for (auto& child : mChildren)
        if (Drawn(*child) && child->CoversOpaquely(local))
            return true;
    return false;
}

} // namespace Brio
