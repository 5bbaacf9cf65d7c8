#pragma once
// Fixtures for the food tests: recording doubles of the screen and progress hosts, an
// image source by id, images of n cels, temporary files and foods read from text.
#include "framework/graphics/MemoryImage.h"
#include "game/food/Food.h"
#include "game/food/FoodHosts.h"
#include "game/objects/ImageSource.h"

#include <tinyxml.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Brio::testing_food {

inline std::shared_ptr<MemoryImage> CelImage(int w, int h, int rows = 1, uint32_t color = 0xFF808080u)
{
    auto image = std::make_shared<MemoryImage>();
    std::vector<uint32_t> bits(static_cast<size_t>(w) * h * rows, color);
    image->SetBits(bits.data(), w, h * rows, true);
    image->mNumRows = rows;
    return image;
}

class MapImages : public ImageSource
{
public:
    SharedImageRef GetImageResource(const std::wstring& id) override
    {
        auto it = images.find(id);
        return it == images.end() ? nullptr : it->second;
    }
    std::map<std::wstring, SharedImageRef> images;
};

class RecordingScreen : public FoodScreenHost
{
public:
    RecordingScreen() { SetFoodScreenHost(this); }
    ~RecordingScreen() override { SetFoodScreenHost(nullptr); }
    bool HasActiveScreen() override { return active; }
    void QueueAddObject(const std::shared_ptr<ImageObject>& object, int layer) override
    {
        added.push_back(object);
        layers.push_back(layer);
    }
    void QueueRemoveObject(ImageObject* object) override { removed.push_back(object); }
    bool active = true;
    std::vector<std::shared_ptr<ImageObject>> added;
    std::vector<int> layers;
    std::vector<ImageObject*> removed;
};

class RecordingProgress : public FoodProgressHost
{
public:
    RecordingProgress() { SetFoodProgressHost(this); }
    ~RecordingProgress() override { SetFoodProgressHost(nullptr); }
    int GetCurrentLevelId() override { return 2; }
    int GetCurrentSublevelId() override { return 3; }
    std::deque<std::wstring> GetBuyedComponents(int level, int sublevel) override
    {
        asked.push_back({level, sublevel});
        return components;
    }
    std::vector<std::wstring> GetBoughtRecipes() override { return recipes; }
    void AddBoughtRecipe(const std::wstring& name) override { added.push_back(name); }
    std::deque<std::wstring> components;
    std::vector<std::wstring> recipes;
    std::vector<std::wstring> added;
    std::vector<std::pair<int, int>> asked;
};

// A file in the temporary folder, removed when the fixture goes.
class TempFile
{
public:
    TempFile(const std::string& name, const std::string& text)
        : path(std::filesystem::temp_directory_path() / (name + "_" + std::to_string(getpid())))
    {
        std::ofstream(path) << text;
    }
    ~TempFile() { std::filesystem::remove(path); }
    std::wstring WPath() const { return path.wstring(); }
    std::filesystem::path path;
};

// A food of a type and price, mode 0.
inline std::shared_ptr<Food> MakeFood(const std::wstring& type, float price = 1.0f, int mode = 0)
{
    auto food = std::make_shared<Food>(type);
    food->SetPrice(price);
    food->SetMode(mode);
    return food;
}

// A food read from one element's text.
inline std::shared_ptr<Food> ReadFood(const std::string& text, ImageSource& images)
{
    TiXmlDocument doc;
    doc.Parse(text.c_str());
    auto food = std::make_shared<Food>();
    food->ReadXml(doc.RootElement(), images);
    return food;
}

} // namespace Brio::testing_food
