// Turning one declared image or font record into a loaded object.
#include "framework/resources/ResourceManager.h"

#include "framework/app/BrioAppBase.h"
#include "framework/app/StringUtils.h"
#include "framework/app/SystemVersion.h"
#include "framework/graphics/ImageLib.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/display/DDImage.h"

#include "framework/graphics/fonts/FontHost.h"
#include "framework/graphics/fonts/ImageFont.h"
#include "framework/graphics/fonts/SysFont.h"

#include <atomic>

namespace Brio {

bool ResourceManager::LoadImageResource(ImageRes* res)
{
    ScopedCriticalSection lock(mLoadLock);
    bool created = false;
    SharedImageRef image;
    if (mApp)
        image = mApp->GetSharedImage(res->mPath, res->mVariant, &created);
    if (!image)
        return Fail(StrFormat("Failed to load image: %s", res->mPath.c_str()));

    if (created) {
        // Only the record that loaded the picture applies its alpha. Without it the
        // picture must not stay shared, or the next load would take it as complete.
        bool alphaOk = (res->mAlphaImage.empty() || LoadAlphaImage(res, image.get())) &&
                       (res->mAlphaGridImage.empty() || LoadAlphaGridImage(res, image.get()));
        if (!alphaOk) {
            mApp->SharedImages().Remove(res->mPath, res->mVariant);
            return false;
        }
    }

    MemoryImage* memory = dynamic_cast<MemoryImage*>(image.get());
    if (memory)
        memory->CommitBits();
    res->mImage = image;
    if (memory) {
        memory->mPurgeBits = res->mPurgeBits;
        DDImage* display = dynamic_cast<DDImage*>(memory);
        if (res->mDDSurface) {
            memory->CommitBits();
            if (!memory->HasPartialAlpha()) {
                if (display)
                    display->mWantDDSurface = true;
                memory->mPurgeBits = true;
            }
        }
        if (res->mPalletize) {
            if (!display || !display->mSurface)
                memory->Palettize();
            else
                memory->mWantPal = true;
        }
        if (res->mA4R4G4B4)
            memory->mD3DFlags |= 4;
        if (res->mA8R8G8B8)
            memory->mD3DFlags |= 8;
        if (res->mMinSubdivide)
            memory->mD3DFlags |= 1;
    }
    if (res->mAnimInfo.mAnimType != AnimInfo::AnimType_None)
        image->mAnimInfo = std::make_unique<AnimInfo>(res->mAnimInfo);
    image->mNumRows = res->mRows;
    image->mNumCols = res->mCols;
    // Only a picture this record made: one found shared may already be in use elsewhere.
    // The caller holds the load lock, which whoever gets the picture from here takes
    // after us, so what the hook leaves is there before the picture is handed on. Before
    // the purge, while the pixels are still in memory (reading them later would bring
    // the memory copy back).
    if (created)
        if (PictureLoadedHook hook = PictureLoaded())
            hook(image);
    if (memory && memory->mPurgeBits)
        memory->PurgeBits();
    OnResourceLoaded(res);
    return true;
}

namespace {
std::atomic<ResourceManager::PictureLoadedHook> sPictureLoaded{nullptr};
}

void ResourceManager::SetPictureLoadedHook(PictureLoadedHook hook) { sPictureLoaded.store(hook); }

ResourceManager::PictureLoadedHook ResourceManager::PictureLoaded() { return sPictureLoaded.load(); }

bool ResourceManager::LoadAlphaImage(ImageRes* res, Image* image)
{
    std::unique_ptr<ImageLib::Image> alpha = ImageLib::GetImage(res->mAlphaImage, true);
    if (!alpha || !alpha->GetBits())
        return Fail(StrFormat("Failed to load image: %s", res->mAlphaImage.c_str()));
    uint32_t* bits = image->GetBits();
    if (!bits || alpha->GetWidth() != image->GetWidth() || alpha->GetHeight() != image->GetHeight())
        return Fail(StrFormat(
            "AlphaImage size mismatch between %s and %s", res->mPath.c_str(), res->mAlphaImage.c_str()));
    const uint32_t* source = alpha->GetBits();
    size_t count = static_cast<size_t>(image->GetWidth()) * static_cast<size_t>(image->GetHeight());
    for (size_t i = 0; i < count; ++i)
        bits[i] = (bits[i] & 0x00FFFFFF) | ((source[i] & 0xFF) << 24);
    if (auto* memory = dynamic_cast<MemoryImage*>(image))
        memory->BitsChanged();
    return true;
}

bool ResourceManager::LoadAlphaGridImage(ImageRes* res, Image* image)
{
    std::unique_ptr<ImageLib::Image> grid = ImageLib::GetImage(res->mAlphaGridImage, true);
    if (!grid || !grid->GetBits())
        return Fail(StrFormat("Failed to load image: %s", res->mAlphaGridImage.c_str()));
    int width = image->GetWidth();
    int celWidth = width / std::max(res->mCols, 1);
    int celHeight = image->GetHeight() / std::max(res->mRows, 1);
    uint32_t* bits = image->GetBits();
    if (!bits || grid->GetWidth() != celWidth || grid->GetHeight() != celHeight)
        return Fail(StrFormat(
            "GridAlphaImage size mismatch between %s and %s", res->mPath.c_str(), res->mAlphaGridImage.c_str()));
    const uint32_t* source = grid->GetBits();
    for (int row = 0; row < res->mRows; ++row)
        for (int col = 0; col < res->mCols; ++col)
            for (int y = 0; y < celHeight; ++y) {
                uint32_t* line = bits + static_cast<size_t>(row * celHeight + y) * width + col * celWidth;
                const uint32_t* alphaLine = source + static_cast<size_t>(y) * celWidth;
                for (int x = 0; x < celWidth; ++x)
                    line[x] = (line[x] & 0x00FFFFFF) | ((alphaLine[x] & 0xFF) << 24);
            }
    if (auto* memory = dynamic_cast<MemoryImage*>(image))
        memory->BitsChanged();
    return true;
}

bool ResourceManager::LoadFontResource(FontRes* res)
{
    ScopedCriticalSection lock(mLoadLock);
    std::unique_ptr<Font> font;
    bool imageFont = true;
    if (res->mSysFont) {
        bool bold = res->mBold && !IsWindows9x();
        auto sysFont = std::make_unique<SysFont>(res->mPath, res->mSize, bold, res->mItalic, res->mUnderline, false);
        if (IsWindows9x())
            sysFont->mSimulateBold = res->mBold;
        sysFont->mDropShadow = res->mShadow;
        font = std::move(sysFont);
        imageFont = false;
    } else if (!res->mImagePath.empty()) {
        std::unique_ptr<DDImage> picture = mApp ? mApp->GetImage(res->mImagePath, true) : nullptr;
        if (!picture)
            return Fail(StrFormat("Failed to load image: %s", res->mImagePath.c_str()));
        res->mImage = std::move(picture);
        font = ImageFont::ImageFontFromImage(res->mImage, res->mPath);
    } else if (res->mPath.rfind("!ref:", 0) != 0) {
        font = std::make_unique<ImageFont>(mApp ? mApp->mFontHost.get() : nullptr, res->mPath);
    } else {
        // The id comes from the lower-cased path; ids keep their case, so match any.
        std::string refId = res->mPath.substr(5);
        Font* target = GetFont(refId);
        if (!target) {
            for (auto& entry : mFontMap) {
                if (StringToLower(entry.first) == refId) {
                    target = static_cast<FontRes*>(entry.second.get())->mFont.get();
                    if (target)
                        break;
                }
            }
        }
        if (!target)
            return Fail("Ref font not found: " + refId);
        font = target->Duplicate();
        imageFont = dynamic_cast<ImageFont*>(font.get()) != nullptr;
    }

    if (imageFont) {
        ImageFont* image = dynamic_cast<ImageFont*>(font.get());
        if (!image || !image->IsLoaded()) {
            res->mImage.reset();
            return Fail(StrFormat("Failed to load font: %s", res->mPath.c_str()));
        }
        if (!res->mTags.empty()) {
            for (const std::string& tag : SplitString(res->mTags, ", \r\n\t"))
                if (!tag.empty())
                    image->AddTag(tag);
            image->Prepare();
        }
    }
    res->mFont = std::move(font);
    OnResourceLoaded(res);
    return true;
}

} // namespace Brio
