// Images reach their application's clamp table and their display's format and 3D
// state through the image host; this is the display layer's answer.
#include "framework/app/BrioAppBase.h"
#include "framework/graphics/ImageHost.h"
#include "framework/graphics/d3d/D3DInterface.h"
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

// An image that goes away must leave the 3D layer's set of textured images.
void ReleaseTextureOf(BrioAppBase* app, MemoryImage* image)
{
    if (app->mDDInterface && app->mDDInterface->mD3DInterface)
        app->mDDInterface->mD3DInterface->RemoveImageTexture(image);
}

bool ReadTextureBitsOf(BrioAppBase* app, MemoryImage* image)
{
    return app->mDDInterface && app->mDDInterface->mD3DInterface && app->mDDInterface->mD3DInterface->ReadTextureBits(image);
}

const ImageHost::Provider kProvider = {ClampTableOf, Is3DOf, DisplayFormatOf, ReleaseTextureOf, ReadTextureBitsOf};

} // namespace

void InstallDisplayImageHost() { ImageHost::SetProvider(&kProvider); }

} // namespace Brio
