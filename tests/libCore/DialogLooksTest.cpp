// How a dialog's text looks on its panel: a label fills its background, grey unless its
// description gives one (a nearly transparent one lets the panel show), and the panel
// keeps its header text without drawing it: dialogs show their titles through labels.
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "libCore/GUIDialog.h"
#include "libCore/controls/ControlContainer.h"
#include "libCore/controls/GUILabel.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <memory>
#include <vector>

namespace Brio {
namespace {

constexpr uint32_t kRed = 0xFFFF0000u;

struct Frame
{
    Frame(int w, int h) : width(w)
    {
        const std::vector<uint32_t> red(w * h, kRed);
        image.SetBits(red.data(), w, h);
    }
    uint32_t At(int x, int y) { return image.GetBits()[y * width + x]; }
    // Pixels of the rows [top, bottom) that are no longer the red underneath.
    int ChangedIn(int top, int bottom)
    {
        int changed = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < width; ++x)
                changed += At(x, y) != kRed;
        return changed;
    }
    int width;
    MemoryImage image;
};

TEST(DialogLooks, ALabelFillsItsBackgroundGreyUnlessItsDescriptionGivesOne)
{
    struct Case
    {
        const char* colors;
        uint32_t corner; // the label's top-left pixel, where no glyph lies
    };
    for (Case c : {Case{"", 0xFF808080u}, Case{"<Colors><Text>0xFF000000</Text></Colors>", 0xFF808080u},
             Case{"<Colors><Bkg>0xFF0000FF</Bkg></Colors>", 0xFF0000FFu},
             Case{"<Colors><Bkg>0x010000FF</Bkg></Colors>", kRed}}) { // alpha 1: the red shows
        const std::string xml = std::string("<Controls><Label name=\"l\"><Width>60</Width><Height>20</Height>"
                                            "<Text>Bake</Text>") + c.colors + "</Label></Controls>";
        TiXmlDocument doc;
        doc.Parse(xml.c_str());
        ControlContainer controls;
        ASSERT_TRUE(controls.Load(doc.RootElement()));
        GUILabel* label = ControlContainer::FindGUILabel(&controls, L"l");
        ASSERT_NE(label, nullptr);
        Frame frame(60, 20);
        Graphics g(&frame.image);
        label->Draw(&g);
        const uint32_t got = frame.At(0, 0);
        for (int shift : {0, 8, 16}) // within one step of rounding per channel
            EXPECT_LE(std::abs(int((got >> shift) & 0xFF) - int((c.corner >> shift) & 0xFF)), 1)
                << c.colors << std::hex << " got " << got;
        EXPECT_GT(frame.ChangedIn(0, 20), 0) << "the text is drawn: " << c.colors;
    }
}

TEST(DialogLooks, ThePanelKeepsItsHeaderTextButDrawsNone)
{
    auto draw = [](const char* header, Frame& frame) {
        const std::string xml = std::string("<D rect=\"0 0 200 120\"><Panel><Colors><Bkg>0xFF000000</Bkg>"
                                            "<Header>0xFFFFFFFF</Header></Colors>") + header + "</Panel></D>";
        TiXmlDocument doc;
        doc.Parse(xml.c_str());
        GUIDialog dialog(doc.RootElement());
        Graphics g(&frame.image);
        dialog.Draw(&g);
    };
    Frame plain(200, 120), titled(200, 120);
    draw("", plain);
    draw("<Header>Good morning</Header>", titled);
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 200; ++x)
            ASSERT_EQ(titled.At(x, y), plain.At(x, y)) << x << "," << y;
}

} // namespace
} // namespace Brio
