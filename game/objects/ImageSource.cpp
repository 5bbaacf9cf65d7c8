// The image source over the application's resource manager.
#include "game/objects/ImageSource.h"

#include "framework/app/BrioAppBase.h"
#include "framework/resources/ResourceManager.h"

namespace Brio {

namespace {

class ResourceImages : public ImageSource
{
public:
    SharedImageRef GetImageResource(const std::wstring& id) override
    {
        if (!gBrioAppBase || !gBrioAppBase->mResourceManager || id.empty())
            return nullptr;
        return gBrioAppBase->mResourceManager->GetImageResourceW(id);
    }
};

} // namespace

ImageSource& GetResourceImages()
{
    static ResourceImages images;
    return images;
}

} // namespace Brio
