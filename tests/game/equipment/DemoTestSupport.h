#pragma once
// What the tests of the demo pack share: the pictures of the manifest's "Food",
// "Equipment" and "Decoration" groups read from their files, a PNG writer for a look at a frame, and
// the shared managers put back however a test ends.
#include "framework/app/StringUtils.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/ImageLib.h"
#include "framework/graphics/MemoryImage.h"
#include "game/equipment/EquipmentManager.h"
#include "game/food/FoodManager.h"
#include "game/objects/ImageSource.h"

#include <png.h>
#include <tinyxml.h>

#include <fstream>
#include <iterator>
#include <map>
#include <string>

namespace Brio::testing_equipment {

inline const std::string kData = BRIO_DATA_DIR;

// The pictures of the manifest's "Food", "Equipment", "Decoration" and "Froster" groups, read from
// their files.
class ManifestImages : public ImageSource
{
public:
    ManifestImages()
    {
        std::ifstream file(kData + "/Properties/resources.xml");
        const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        for (const char* group : {"Food", "Equipment", "Decoration", "Froster"}) {
            const size_t begin = text.find(std::string("<Resources id=\"") + group + "\">");
            const size_t end = text.find("</Resources>", begin);
            if (begin == std::string::npos || end == std::string::npos)
                continue;
            TiXmlDocument document;
            document.Parse(text.substr(begin, end + 12 - begin).c_str());
            const TiXmlElement* root = document.RootElement();
            const TiXmlElement* defaults = root->FirstChildElement("SetDefaults");
            std::string folder = defaults->Attribute("path");
            for (char& c : folder)
                if (c == '\\')
                    c = '/';
            folder = kData + folder.substr(folder.find('/'));
            const std::string prefix = defaults->Attribute("idprefix");
            for (const TiXmlElement* e = root->FirstChildElement("Image"); e; e = e->NextSiblingElement("Image")) {
                auto image = std::make_shared<MemoryImage>();
                if (!GetPNGImage(folder + "/" + e->Attribute("path") + ".png", *image))
                    continue;
                int rows = 1;
                e->QueryIntAttribute("rows", &rows);
                image->mNumRows = rows;
                images[StringToWString(prefix + e->Attribute("id"))] = image;
            }
        }
    }
    SharedImageRef GetImageResource(const std::wstring& id) override
    {
        auto it = images.find(id);
        return it == images.end() ? nullptr : it->second;
    }
    std::map<std::wstring, SharedImageRef> images;
};

inline bool SavePng(const std::string& path, MemoryImage& frame)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(frame.GetWidth());
    image.height = static_cast<png_uint_32>(frame.GetHeight());
    image.format = PNG_FORMAT_BGRA; // 0xAARRGGBB words, little end first
    return png_image_write_to_file(&image, path.c_str(), 0, frame.GetBits(), 0, nullptr) != 0;
}

// The placed stations on a wall over a floor, drawn into a 1024x768 frame.
inline void DrawKitchen(EquipmentManager& manager, MemoryImage& frame)
{
    frame.Create(1024, 768);
    Graphics g(&frame);
    g.SetColor(Color(235, 225, 205, 255));
    g.FillRect(0, 0, 1024, 768);
    g.SetColor(Color(150, 120, 90, 255));
    g.FillRect(0, 520, 1024, 248);
    for (const auto& station : manager.GetEquipmentList())
        station->Draw(&g);
}

inline uint32_t Pixel(MemoryImage& frame, int x, int y) { return frame.GetBits()[y * frame.GetWidth() + x] & 0x00FFFFFFu; }

// Puts the shared managers back however the test ends.
struct ManagersReset
{
    ~ManagersReset()
    {
        EquipmentManager& manager = GetEquipmentManager();
        manager.ReleaseAll();
        manager.ClearInfos();
        manager.SetImageSource(nullptr);
        manager.SetMistakePath(EquipmentManager::kMistakeFile);
        GetFoodManager()->ClearFoods();
        GetFoodManager()->SetImageSource(nullptr);
    }
};

} // namespace Brio::testing_equipment
