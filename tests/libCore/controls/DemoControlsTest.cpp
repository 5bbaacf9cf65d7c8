// The demo's control looks and decoration palette, loaded from data/ through the real
// resource manager: every control finds its pictures, and the cake place picks the
// demo decoration's default from its palette.
#include "framework/app/BrioAppBase.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/resources/ResourceManager.h"
#include "framework/widgets/WidgetManager.h"
#include "libCore/controls/CakeDecoration.h"
#include "libCore/controls/ControlContainer.h"
#include "libCore/controls/GUICakePlace.h"
#include "libCore/controls/GUICheckbox.h"
#include "libCore/controls/GUIEdit.h"
#include "libCore/controls/GUIList.h"
#include "libCore/controls/GUIScrollbar.h"
#include "libCore/controls/GUISlider.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <filesystem>

namespace Brio {
namespace {

// Names "Rose" as its default and does nothing else.
struct RoseDecoration : CakeDecoration
{
    std::shared_ptr<CakeDecoration> Clone() const override { return std::make_shared<RoseDecoration>(); }
    void Draw(Graphics*) override { }
    void UnpaintAll() override { }
    void Paint(int, int, const std::wstring&, const IntPoint&, Image*) override { }
    void SetBackground(Image*, const IntPoint&) override { }
    std::wstring& GetCursorName() override { return mName; }
    void Update() override { }
    void SetAllImages(Image*, const IntPoint&) override { }
    void SetAllDefaultPaintImages(Image*, const IntPoint&) override { }
    void SetAllMarkerImages(Image*, const IntPoint&) override { }
    void SetSoundName(const std::wstring&) override { }
    std::wstring mName = L"Rose";
};

struct Demo : ::testing::Test
{
    void SetUp() override
    {
        const std::filesystem::path previous = std::filesystem::current_path();
        std::filesystem::current_path(BRIO_SOURCE_DIR);
        app.mResourceManager = std::make_unique<ResourceManager>(&app);
        ASSERT_TRUE(app.mResourceManager->ParseResourceManifest("Data/Properties/resources.xml"));
        const bool loaded = app.mResourceManager->LoadResources("UiControls");
        std::filesystem::current_path(previous);
        ASSERT_TRUE(loaded) << app.mResourceManager->GetErrorText();
    }
    std::unique_ptr<ControlContainer> LoadControls(const char* file)
    {
        TiXmlDocument doc;
        EXPECT_TRUE(doc.LoadFile((std::string(BRIO_SOURCE_DIR) + "/data/Resources/Controls/" + file).c_str()));
        auto container = std::make_unique<ControlContainer>();
        EXPECT_TRUE(container->Load(doc.RootElement()));
        return container;
    }
    template <class T> T* Find(ControlContainer& c, const wchar_t* name)
    {
        Control* control = c.GetControlByName(name);
        return control ? dynamic_cast<T*>(control->mWidget.get()) : nullptr;
    }

    BrioAppBase app;
};

TEST_F(Demo, EveryStandardControlFindsItsLooks)
{
    auto c = LoadControls("Widgets.xml");
    auto* box = Find<GUICheckbox>(*c, L"music");
    ASSERT_NE(box, nullptr);
    EXPECT_NE(box->mUncheckedImage, nullptr);
    EXPECT_NE(box->mOverCheckedImage, nullptr);
    EXPECT_EQ(box->GetRect(), Rect(312 + 30, 234 + 30, 24, 24));
    auto* edit = Find<GUIEdit>(*c, L"player");
    ASSERT_NE(edit, nullptr);
    EXPECT_NE(edit->mBkgImage, nullptr);
    EXPECT_FALSE(edit->IsCharAllowed(L'^'));
    auto* list = Find<GUIList>(*c, L"bakers");
    ASSERT_NE(list, nullptr);
    auto* bar = dynamic_cast<GUIScrollbar*>(list->mScrollbar);
    ASSERT_NE(bar, nullptr);
    EXPECT_NE(bar->mThumbImage, nullptr);
    EXPECT_NE(bar->mTrackImage, nullptr);
    EXPECT_NE(bar->mDownButton->mButtonImage, nullptr);
    EXPECT_EQ(bar->GetRect(), Rect(312 + 250, 234 + 116, 16, 120));
    auto* slider = Find<GUISlider>(*c, L"volume");
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->GetRect(), Rect(312 + 30, 234 + 256, 220, 20));

    // Drawn on a screen: the slider's thumb sits at its start, the track beside it.
    MemoryImage screen;
    screen.Create(1024, 768);
    WidgetManager manager(nullptr);
    manager.mImage = &screen;
    manager.AddWidget(c.get());
    manager.MarkAllDirty();
    manager.DrawScreen();
    const uint32_t thumb = screen.GetBits()[(234 + 256 + 10) * 1024 + 312 + 30 + 7];
    const uint32_t track = screen.GetBits()[(234 + 256 + 10) * 1024 + 312 + 30 + 100];
    EXPECT_NE(thumb & 0xFFFFFF, 0u);
    EXPECT_NE(track & 0xFFFFFF, 0u);
    EXPECT_NE(thumb, track);
    manager.RemoveWidget(c.get());
}

TEST_F(Demo, TheCakePlacePicksTheDecorationsDefaultFromItsPalette)
{
    auto c = LoadControls("CakePlace.xml");
    auto* place = Find<GUICakePlace>(*c, L"CakePlace");
    ASSERT_NE(place, nullptr);
    ASSERT_EQ(place->mButtons.size(), 3u);
    place->SetDecoration(RoseDecoration());
    EXPECT_EQ(place->mSelectedName, L"Rose");
    ASSERT_NE(place->mSelectedImage, nullptr);
    EXPECT_EQ(place->mSelectedImage->GetWidth(), 40);
    for (auto& button : place->mButtons)
        EXPECT_NE(button->GetImage(), nullptr);
}

} // namespace
} // namespace Brio
