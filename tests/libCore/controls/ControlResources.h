#pragma once
// An application whose resource manager holds solid test images and one system font
// under fixed ids, for readers that look controls' images and fonts up by id.

#include "framework/app/BrioAppBase.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/fonts/SysFont.h"
#include "framework/resources/ResourceManager.h"

#include <memory>
#include <string>

namespace Brio {

// Entries are put straight into the manager's maps, as a loaded manifest would.
struct SeededResourceManager : ResourceManager
{
    using ResourceManager::ResourceManager;
    using ResourceManager::mFontMap;
    using ResourceManager::mImageMap;
};

struct ControlResources
{
    ControlResources()
    {
        auto manager = std::make_unique<SeededResourceManager>(&app);
        resources = manager.get();
        app.mResourceManager = std::move(manager);
        auto font = std::make_unique<ResourceManager::FontRes>();
        font->mId = "FONT_LIST";
        font->mFont = std::make_unique<SysFont>("DejaVu Sans", 10);
        resources->mFontMap["FONT_LIST"] = std::move(font);
    }
    // A solid image of one colour under the id.
    MemoryImage* AddImage(const std::string& id, int width, int height, uint32_t argb)
    {
        auto image = std::make_shared<MemoryImage>();
        image->Create(width, height);
        for (int i = 0; i < width * height; ++i)
            image->GetBits()[i] = argb;
        image->BitsChanged();
        auto res = std::make_unique<ResourceManager::ImageRes>();
        res->mId = id;
        res->mImage = image;
        resources->mImageMap[id] = std::move(res);
        return image.get();
    }
    Font* ListFont() { return app.mResourceManager->GetFont("FONT_LIST"); }

    BrioAppBase app;
    SeededResourceManager* resources = nullptr;
};

} // namespace Brio
