// The application's images: files loaded into display images, images shared by path,
// copies, and fonts found through the resource manager.
#include "framework/app/BrioAppBase.h"

#include "framework/app/StringUtils.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/ImageLib.h"
#include "framework/graphics/SharedImageMap.h"
#include "framework/graphics/display/DDImage.h"
#include "framework/graphics/display/DDInterface.h"
#include "framework/resources/ResourceManager.h"

namespace Brio {

std::shared_ptr<Image> BrioAppBase::GetSharedImage(const std::string& path, const std::string& variant, bool* created)
{
    return mSharedImageMap->Get(path, variant, created, [this](const std::string& file) -> std::unique_ptr<Image> {
        // A name starting with "!" stands for an image the program draws itself.
        if (file[0] == '!')
            return std::make_unique<DDImage>(mDDInterface);
        return GetImage(file, false);
    });
}

std::unique_ptr<DDImage> BrioAppBase::GetImage(const std::string& path, bool commit)
{
    std::unique_ptr<ImageLib::Image> decoded = ImageLib::GetImage(path, true);
    if (!decoded || !decoded->GetBits())
        return nullptr;
    auto image = std::make_unique<DDImage>(mDDInterface);
    image->mFilePath = path;
    image->TakePicture(*decoded, commit);
    return image;
}

std::unique_ptr<DDImage> BrioAppBase::CopyImageRect(Image* image, const Rect& rect)
{
    auto copy = std::make_unique<DDImage>(mDDInterface);
    copy->Create(rect.mWidth, rect.mHeight);
    if (image) {
        Graphics g(copy.get());
        g.DrawImageAt(image, -rect.mX, -rect.mY);
        copy->CopyAttributes(*image);
    }
    return copy;
}

std::unique_ptr<DDImage> BrioAppBase::CopyImage(Image* image)
{
    return CopyImageRect(image, image ? Rect(0, 0, image->GetWidth(), image->GetHeight()) : Rect());
}

Font* BrioAppBase::GetFont(const std::string& id)
{
    return mResourceManager ? mResourceManager->GetFontResource(id) : nullptr;
}

Font* BrioAppBase::GetFontW(const std::wstring& id) { return GetFont(WStringToString(id)); }

void BrioAppBase::PurgeSharedImages()
{
    mSharedImageMap->ForEach([](Image& image) {
        if (auto* memory = dynamic_cast<MemoryImage*>(&image))
            memory->DeleteExtraBuffers();
    });
}

void BrioAppBase::RestoreSharedImages()
{
    mSharedImageMap->ForEach([](Image& image) {
        if (auto* memory = dynamic_cast<MemoryImage*>(&image))
            memory->ReapplyPaletteAndPurge();
    });
}

void BrioAppBase::ClearSharedImageNativeData()
{
    mSharedImageMap->ForEach([](Image& image) {
        if (auto* memory = dynamic_cast<MemoryImage*>(&image))
            memory->DeleteNativeData();
    });
}

void BrioAppBase::RemoveSharedImages(const std::vector<std::string>& keys)
{
    if (keys.empty() || mSharedImageMap->Size() == 0)
        return;
    if (mDDInterface) {
        ScopedCriticalSection guard(mDDInterface->mCritSect);
        mSharedImageMap->RemovePaths(keys);
    } else {
        mSharedImageMap->RemovePaths(keys);
    }
}

} // namespace Brio
