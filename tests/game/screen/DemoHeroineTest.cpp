// The demo heroine "Mira" from data/: her folder loads with every animation slot
// filled, her shoes overlay has its thirty, and she walks the demo bakery's way-points
// carrying a product on her plate. The frame is saved beside the test
// (heroine_demo_frame.png) for a look.
#include "game/screen/CharacterManager.h"
#include "game/screen/HeroineFiles.h"

#include "framework/app/StringUtils.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/ImageLib.h"
#include "framework/graphics/MemoryImage.h"
#include "game/food/Product.h"
#include "game/objects/ImageSource.h"

#include <gtest/gtest.h>
#include <png.h>
#include <tinyxml.h>
#include <unistd.h>

#include <map>

using namespace Brio;

namespace {

// The pictures a manifest names, read from their PNG files with their cel columns.
struct ManifestImages : ImageSource
{
    void Read(const std::string& manifest)
    {
        TiXmlDocument document;
        ASSERT_TRUE(document.LoadFile(manifest.c_str())) << manifest;
        const TiXmlElement* group = document.RootElement()->FirstChildElement("Resources");
        const TiXmlElement* defaults = group->FirstChildElement("SetDefaults");
        std::string folder = defaults->Attribute("path");
        for (char& c : folder)
            if (c == '\\')
                c = '/';
        folder = "data" + folder.substr(4); // "Data/..." is data/ in the source tree
        for (const TiXmlElement* e = group->FirstChildElement("Image"); e; e = e->NextSiblingElement("Image")) {
            auto image = std::make_shared<MemoryImage>();
            ASSERT_TRUE(GetPNGImage(folder + "/" + e->Attribute("path"), *image)) << e->Attribute("path");
            int cols = 1;
            e->QueryIntAttribute("cols", &cols);
            image->mNumCols = cols;
            images[StringToWString(std::string(defaults->Attribute("idprefix")) + e->Attribute("id"))] = image;
        }
    }
    SharedImageRef GetImageResource(const std::wstring& id) override
    {
        auto it = images.find(id);
        return it == images.end() ? nullptr : it->second;
    }
    std::map<std::wstring, SharedImageRef> images;
};

uint32_t Pixel(MemoryImage& frame, int x, int y) { return frame.GetBits()[y * frame.GetWidth() + x] & 0x00FFFFFFu; }

TEST(DemoHeroine, LoadsWalksCarriesAndDraws)
{
    char previous[4096];
    ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
    ASSERT_EQ(chdir(BRIO_SOURCE_DIR), 0);
    ManifestImages images;
    images.Read("data/Resources/Character/Mira/resources.xml");
    images.Read("data/Resources/Character/Mira/Shoes1/resources.xml");

    CharacterManager& manager = GetCharacterManager();
    manager.StopAll();
    Character heroine;
    heroine.SetImageSource(&images);
    ASSERT_TRUE(heroine.LoadConfig(L"Mira"));
    ASSERT_TRUE(heroine.LoadAnimations(L"Mira"));
    EXPECT_TRUE(heroine.GetLoadMessages().empty()) << heroine.GetLoadMessages().front();
    EXPECT_EQ(heroine.GetAnimationCount(), 24u);
    ASSERT_NE(heroine.plate, nullptr);
    heroine.SetShoesLevel(1);
    heroine.LoadShoes();
    ASSERT_NE(heroine.shoes, nullptr);
    EXPECT_EQ(heroine.shoes->GetAnimationCount(), 30u);
    EXPECT_TRUE(heroine.GetLoadMessages().empty());
    ASSERT_EQ(chdir(previous), 0);

    // The demo bakery's way-points (tools/demo/screen.py).
    std::deque<IntPoint> points{IntPoint(120, 520), IntPoint(300, 520), IntPoint(500, 520), IntPoint(700, 520),
        IntPoint(500, 400), IntPoint(300, 640)};
    FloydPaths::Matrix links(6, std::vector<int32_t>(6, 0));
    for (auto [a, b] : {std::pair{0, 1}, {1, 2}, {1, 5}, {2, 3}, {2, 4}})
        links[a][b] = links[b][a] = 1;
    heroine.Load(points, links);
    heroine.ResetDisplay();
    // A cake as the bakery makes it: a 64 x 64 picture, the cake in its lower part.
    auto cake = std::make_shared<Product>();
    auto cakeImage = std::make_shared<MemoryImage>();
    cakeImage->Create(64, 64);
    {
        Graphics cakeGraphics(cakeImage.get());
        cakeGraphics.ClearRect(0, 0, 64, 64);
        cakeGraphics.SetColor(Color(240, 200, 60, 255));
        cakeGraphics.FillRect(3, 35, 58, 19);
    }
    cake->AddAnimationImage(cakeImage, nullptr, 12);
    ASSERT_TRUE(heroine.PutInHands(cake));
    ASSERT_TRUE(heroine.WalkToPointIndex(4));
    for (int i = 0; i < 60; ++i)
        heroine.Update();
    EXPECT_TRUE(heroine.IsMoving());
    EXPECT_EQ(heroine.GetCurrentAnimation(), 12u); // carrying, facing east

    MemoryImage frame;
    frame.Create(1024, 768);
    Graphics g(&frame);
    g.SetColor(Color(235, 225, 205, 255));
    g.FillRect(0, 0, 1024, 768);
    heroine.Draw(&g);
    EXPECT_TRUE([&] {
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        image.width = 1024;
        image.height = 768;
        image.format = PNG_FORMAT_BGRA;
        return png_image_write_to_file(&image, "heroine_demo_frame.png", 0, frame.GetBits(), 0, nullptr) != 0;
    }());
    const IntPoint at = heroine.GetPoint(); // her cel's top-left
    EXPECT_EQ(Pixel(frame, 5, 5), 0xEBE1CDu);
    EXPECT_NE(Pixel(frame, at.mX + 24, at.mY + 55), 0xEBE1CDu); // her dress
    // The cake before her, standing on the plate that shows under it.
    for (const IntPoint& p : {IntPoint(4, 44), IntPoint(24, 50), IntPoint(44, 60)}) {
        const uint32_t cakePixel = Pixel(frame, at.mX + p.mX, at.mY + p.mY);
        EXPECT_GT(cakePixel >> 16, 0xE0u) << p.mX << "," << p.mY;
        EXPECT_LT(cakePixel & 0xFFu, 0x50u) << p.mX << "," << p.mY;
    }
    EXPECT_NE(Pixel(frame, at.mX + 24, at.mY + 65), 0xEBE1CDu); // the plate under it

    // She arrives at the way-point and stands in her carrying idle pose.
    for (int i = 0; i < 400 && heroine.IsMoving(); ++i)
        heroine.Update();
    heroine.Update();
    EXPECT_EQ(heroine.GetCurrentPoint(), 4);
    EXPECT_EQ(heroine.GetCurrentAnimation(), 20u);
    EXPECT_EQ(heroine.GetPoint(), IntPoint(500 - 24, 400 - 76));

    // Way-point 2 lies 120 below way-point 4: her picture's corner there is nearer to 4,
    // but she stands on 2, and from there she can walk on to 4.
    ASSERT_TRUE(heroine.WalkToPointIndex(2));
    for (int i = 0; i < 400 && heroine.IsMoving(); ++i)
        heroine.Update();
    heroine.Update();
    EXPECT_EQ(heroine.GetCurrentPoint(), 2);
    EXPECT_EQ(heroine.GetStandPoint(), IntPoint(500, 520));
    EXPECT_TRUE(heroine.WalkToPointIndex(4));
}

} // namespace
