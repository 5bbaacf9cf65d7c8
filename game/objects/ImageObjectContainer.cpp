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
            OutputDebugStrF(L"image object container: Image \"%s\" names no image \"%s\"; skipped\n", d.id.c_str(),
                d.image.c_str());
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
        child->mId = d.id;
        child->mPause = d.pause;
        child->mPauseDraw = d.pauseDraw;
        for (const IntPoint& p : d.movePoints)
            child->mPathPoints.emplace_back(static_cast<float>(p.mX), static_cast<float>(p.mY));
        child->mMoveTime = d.moveTime;
        child->mMoveStep = d.moveStep;
        child->mUseSpline = d.spline;
        child->mSplineClosed = d.splineClosed;
        child->mPathAngleMode = d.splineAngle;
        child->mStartSound = WStringToString(d.soundStart);
        child->mLoopSound = WStringToString(d.soundLoop);
        child->mEndSound = WStringToString(d.soundEnd);
        child->mCycle = d.pauseDraw && d.pause != 0;
        const int16_t fps = static_cast<int16_t>(d.fps < INT16_MIN ? INT16_MIN : d.fps > INT16_MAX ? INT16_MAX : d.fps);
        child->AddAnimationFrameList(image, d.frames, fps);
        child->SetPosition(d.x, d.y, true);
        child->SetScale(d.scale);
        child->SetRotation(d.rotate);
        child->mSceneLayer = d.layer;
        child->mUseTransform = d.useTransform;
        child->mMirror = d.flip;
        if (d.useFloat)
            child->mDrawFlags |= DRAW_FLOAT_POSITION;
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

void ImageObjectContainer::Draw(Graphics* g)
{
    if (!g || mColor.mAlpha < 1)
        return;
    const int x = GetX(), y = GetY();
    g->Translate(x, y);
    for (auto& child : mChildren)
        if (child->mCycle || !child->GetQueue().empty() || child->GetSpline().GetPointCount() > 0 || child->mPauseDraw)
            child->Draw(g);
    g->Translate(-x, -y);
}

} // namespace Brio
