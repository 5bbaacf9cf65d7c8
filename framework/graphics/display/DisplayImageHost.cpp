// Images reach their application's clamp table and their display's format and 3D
// state through the image host; this is the display layer's answer.
#include "framework/app/BrioAppBase.h"
#include "framework/graphics/ImageHost.h"
#include "framework/graphics/display/DDInterface.h"

namespace Brio {

namespace {

const uint8_t* ClampTableOf(BrioAppBase* app) { return app->mAdd8BitMaxTable; }

bool Is3DOf(BrioAppBase* app) { return app->mDDInterface && app->mDDInterface->mIs3D; }

PixelFormat DisplayFormatOf(BrioAppBase* app)
{
    const DDInterface* d = app->mDDInterface;
    if (!d || (d->mRGBBits != 16 && d->mRGBBits != 32))
        return PixelFormat::Xrgb8888();
    return PixelFormat::FromMasks(static_cast<int>(d->mRGBBits), d->mRedMask, d->mGreenMask, d->mBlueMask);
}

// Textures come with the 3D device; there are none to release or read back yet.
void ReleaseTextureOf(BrioAppBase*, MemoryImage*) {}
bool ReadTextureBitsOf(BrioAppBase*, MemoryImage*) { return false; }

const ImageHost::Provider kProvider = {ClampTableOf, Is3DOf, DisplayFormatOf, ReleaseTextureOf, ReadTextureBitsOf};

} // namespace

void InstallDisplayImageHost() { ImageHost::SetProvider(&kProvider); }

} // namespace Brio
