// Fuzz target: one document offered to every file loader of foods and products (the
// three bakery catalogues, layer offsets, food templates, food definitions) and to
// the decoration reader, through a temporary file as the loaders read files.
#include "game/food/FoodManager.h"
#include "game/food/ProductManager.h"
#include "game/food/SpecialCakeDecoration.h"
#include "libCore/Xml/XmlDocument.h"

#include <tinyxml.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {
class AnyImage : public Brio::ImageSource
{
public:
    Brio::SharedImageRef GetImageResource(const std::wstring& id) override
    {
        return id == L"I" ? image : nullptr;
    }
    Brio::SharedImageRef image = std::make_shared<Brio::Image>();
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("product_fuzz_" + std::to_string(getpid()));
    // The folder goes with the run.
    static const bool cleaned = std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }) == 0;
    (void)cleaned;
    static AnyImage images;
    std::filesystem::create_directories(folder);
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (const char* name : {"Components.xml", "Configs.xml", "Templates.xml"})
        std::ofstream(folder / name, std::ios::binary) << text;
    const std::wstring path = folder.wstring() + L"/";
    Brio::GetProductManager()->LoadProducts(path, {}, images);
    Brio::BakeryProduct cake;
    cake.AddComponent({L"a", L""});
    Brio::BakeryProduct fromTemplate(L"t");
    fromTemplate.RedrawLayers();
    Brio::GetProductManager()->Clear();

    Brio::FoodManager foods;
    foods.SetImageSource(&images);
    foods.SetDoneAnimationPath(path + L"Components.xml");
    foods.LoadLayerOffsets(path + L"Components.xml");
    foods.LoadFoodTemplates(path + L"Components.xml");
    foods.LoadFoodDefinitions(path + L"Components.xml");

    TiXmlDocument document;
    if (Brio::ParseXmlDocumentBytes(text, document) && document.RootElement())
        for (const TiXmlElement* e = document.RootElement()->FirstChildElement(); e; e = e->NextSiblingElement()) {
            Brio::SpecialCakeDecoration decoration;
            decoration.SetImageSource(&images);
            decoration.ReadXml(e);
            decoration.LoadImages();
            decoration.Paint(0, 0, L"x", Brio::IntPoint(), images.image.get());
        }
    return 0;
}
