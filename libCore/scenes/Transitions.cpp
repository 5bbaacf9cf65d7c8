// The transition base (snapshots from an image, from the display's draw surface or,
// in 3D mode, from the device's render target)
// and the screen and image fades.
#include "libCore/scenes/Transitions.h"

#include "framework/app/BrioAppBase.h"
#include "framework/app/CriticalSection.h"
#include "framework/app/StringUtils.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/display/DDImage.h"
#include "framework/graphics/display/DDInterface.h"

namespace Brio {

namespace {

const Color kOpaqueWhite(255, 255, 255, 255);

// The texture flag that the manifest's "a8r8g8b8" sets: 32-bit textures with alpha.
constexpr uint32_t kA8R8G8B8TextureFlag = 8;

// The picture of a display surface as an image of its own, ready to draw as a texture.
std::unique_ptr<DDImage> ImageOfSurface(DDInterface* display, const SurfacePtr& surface)
{
    auto image = std::make_unique<DDImage>(display);
    image->SetSurface(surface);
    if (!image->GetBits()) {
        OutputDebugStrF(L"Transitions: the screen could not be read\n");
        image->mSurface.reset();
        return nullptr;
    }
    image->DeleteDDSurface();
    image->SetVolatile(true);
    image->mD3DFlags |= kA8R8G8B8TextureFlag;
    return image;
}

} // namespace

Transitions::Transitions() : mApp(gBrioAppBase)
{
    if (mApp)
        Resize(0, 0, mApp->mWidth, mApp->mHeight);
    mHasAlpha = true;
    mZOrder = 4;
}

Transitions::Transitions(BrioAppBase* app, TransitionCallback* callback, Image* image)
{
    Init(app, callback, image);
}

Transitions::~Transitions() = default;

void Transitions::Update()
{
    Widget::Update();
}

void Transitions::Init(BrioAppBase* app, TransitionCallback* callback, Image* image)
{
    mCallback = callback;
    mApp = app;
    if (mApp)
        Resize(0, 0, mApp->mWidth, mApp->mHeight);
    mRunning = true;
    mHasAlpha = true;
    mSnapshot.reset();
    if (!image)
        return;
    mSnapshot = std::make_unique<DDImage>(mApp ? mApp->mDDInterface : nullptr);
    mSnapshot->Create(mWidth, mHeight);
    mSnapshot->GetBits();
    Graphics g(mSnapshot.get());
    g.DrawImageAt(image, 0, 0);
}

std::unique_ptr<DDImage> CaptureDisplay(BrioAppBase* app)
{
    DDInterface* display = app ? app->mDDInterface : nullptr;
    if (!display) {
        OutputDebugStrF(L"Transitions: no display to capture the screen from\n");
        return nullptr;
    }
    ScopedCriticalSection guard(display->mCritSect);
    if (display->mIs3D) {
        // In 3D mode frames are drawn into the device's render target, which keeps the
        // last one presented; the draw surface holds no picture.
        SurfacePtr frame = display->CopyRenderTarget();
        if (!frame) {
            OutputDebugStrF(L"Transitions: the 3D frame could not be read back\n");
            return nullptr;
        }
        return ImageOfSurface(display, frame);
    }
    // The display forgets its draw surface while the copy reads it, so that the image
    // treats it as a plain surface.
    SurfacePtr surface = std::move(display->mDrawSurface);
    struct Restore
    {
        DDInterface* display;
        SurfacePtr& surface;
        ~Restore() { display->mDrawSurface = std::move(surface); }
    } restore{display, surface};
    if (!surface) {
        OutputDebugStrF(L"Transitions: the display has no draw surface to capture\n");
        return nullptr;
    }
    return ImageOfSurface(display, surface);
}

void Transitions::CaptureScreen()
{
    if (mSnapshot || !mApp)
        return;
    mSnapshot = CaptureDisplay(mApp);
}

void Transitions::EndOnce()
{
    if (!mRunning)
        return;
    mRunning = false;
    if (mCallback)
        mCallback->TransitionEnded(this);
}

TransitionScreenFade::TransitionScreenFade(BrioAppBase* app, TransitionCallback* callback, Image* image)
    : Transitions(app, callback, image)
{
    CaptureScreen();
}

void TransitionScreenFade::Update()
{
    Transitions::Update();
    if (mRunning) {
        mAlpha = mAlpha < mStep ? 0 : static_cast<uint8_t>(mAlpha - mStep);
        if (mAlpha < 5)
            mRunning = false;
        MarkDirty();
    } else if (mCallback) {
        mCallback->TransitionEnded(this);
    }
}

void TransitionScreenFade::Draw(Graphics* g)
{
    if (!mSnapshot)
        return;
    g->SetColorizeImages(true);
    g->SetColor(Color(255, 255, 255, mAlpha));
    g->DrawImageAt(mSnapshot.get(), 0, 0);
    g->SetColor(kOpaqueWhite);
    g->SetColorizeImages(false);
}

TransitionImageFade::TransitionImageFade() = default;

TransitionImageFade::~TransitionImageFade() = default;

void TransitionImageFade::Update()
{
    if (!mRunning)
        return;
    Transitions::Update();
    if (mTick < mFadeInEnd) {
        ++mTick;
        mAlpha = mTick * 255 / mFadeInEnd;
        MarkDirty();
        if (mCallback && mTick == mFadeInEnd)
            mCallback->TransitionShown(this);
    } else if (mTick < mHoldEnd) {
        ++mTick;
        mAlpha = 255;
        MarkDirty();
    } else if (mTick < mFadeOutEnd) {
        // Here the fade-out end lies beyond the tick and so beyond the hold end: the
        // divisor is positive.
        ++mTick;
        mAlpha = 255 + (mHoldEnd - mTick) * 255 / (mFadeOutEnd - mHoldEnd);
        MarkDirty();
    } else {
        if (mCallback)
            mCallback->TransitionEnded(this);
        mRunning = false;
    }
    if (mAlpha > 255) {
        mAlpha = 255;
        MarkDirty();
    }
    if (mAlpha < 0) {
        mAlpha = 0;
        MarkDirty();
    }
}

void TransitionImageFade::Draw(Graphics* g)
{
    g->SetColorizeImages(true);
    g->SetColor(kOpaqueWhite);
    DrawBackground(g);
    if (!mImages.empty()) {
        g->SetColor(Color(255, 255, 255, mAlpha));
        for (const ImageFadeEntry& e : mImages) {
            if (e.mWidth > 0 && e.mHeight > 0)
                g->DrawImageStretched(e.mImage, e.mX, e.mY, e.mWidth, e.mHeight);
            else
                g->DrawImageAt(e.mImage, e.mX, e.mY);
        }
        g->SetColor(kOpaqueWhite);
    }
    g->SetColorizeImages(false);
    g->SetFastStretch(false);
}

void TransitionImageFade::DrawBackground(Graphics* g)
{
    if (mSnapshot)
        g->DrawImageAt(mSnapshot.get(), 0, 0);
}

void TransitionImageFade::AddImage(Image* image, int x, int y, int width, int height)
{
    if (image)
        mImages.push_back(ImageFadeEntry{image, x, y, width, height});
}

void TransitionImageFade::ClearImages()
{
    // The list holds the caller's images until it is cleared; clearing hands them back
    // to nobody, so they go with it.
    for (ImageFadeEntry& e : mImages)
        delete e.mImage;
    mImages.clear();
}

} // namespace Brio
