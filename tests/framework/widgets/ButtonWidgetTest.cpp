// Push buttons and check boxes driven through a real manager, read back from pixels.
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/widgets/ButtonWidget.h"
#include "framework/widgets/Checkbox.h"
#include "framework/widgets/ScrollbarWidget.h"
#include "framework/widgets/WidgetManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace Brio {
namespace {

struct Events : ButtonListener, CheckboxListener
{
    std::vector<std::string> log;
    void ButtonPress(int id, int count) override { log.push_back("press " + std::to_string(id) + " " + std::to_string(count)); }
    void ButtonDepress(int id) override { log.push_back("depress " + std::to_string(id)); }
    void CheckboxChecked(int id, bool on) override { log.push_back("check " + std::to_string(id) + (on ? " on" : " off")); }
};

// One letter per pixel, from a legend of colours (lines may round a channel by one).
bool Near(uint32_t a, uint32_t b)
{
    for (int shift = 0; shift < 24; shift += 8)
        if (std::abs(int((a >> shift) & 0xff) - int((b >> shift) & 0xff)) > 1)
            return false;
    return true;
}

std::vector<std::string> Picture(MemoryImage& image, const std::vector<std::pair<char, Color>>& legend)
{
    std::vector<std::string> rows;
    const uint32_t* bits = image.GetBits();
    for (int y = 0; y < image.GetHeight(); ++y) {
        std::string row;
        for (int x = 0; x < image.GetWidth(); ++x) {
            char c = '?';
            for (auto& [letter, color] : legend)
                if (Near(bits[y * image.GetWidth() + x], color.ToInt()))
                    c = letter;
            row += c;
        }
        rows.push_back(row);
    }
    return rows;
}

TEST(ButtonWidget, PlainBevelRaisedAndSunk)
{
    const Color dark(10, 0, 0, 255), light(0, 20, 0, 255), medium(0, 0, 30, 255), face(40, 40, 40, 255);
    const std::vector<std::pair<char, Color>> legend{{'D', dark}, {'L', light}, {'M', medium}, {'F', face}};
    ButtonWidget button(1, nullptr);
    button.SetColor(5, dark);
    button.SetColor(6, light);
    button.SetColor(7, medium);
    button.SetColor(8, face);
    button.Resize(0, 0, 6, 5);
    MemoryImage image;
    image.Create(6, 5);
    {
        Graphics g(&image);
        button.Draw(&g);
    }
    EXPECT_EQ(Picture(image, legend), (std::vector<std::string>{"LLLLLD", "LFFFMD", "LFFFMD", "LMMMMD", "DDDDDD"}));
    button.mIsDown = button.mIsOver = true;
    {
        Graphics g(&image);
        button.Draw(&g);
    }
    EXPECT_EQ(Picture(image, legend), (std::vector<std::string>{"DDDDDL", "DMMMFL", "DMFFFL", "DFFFFL", "LLLLLL"}));
}

TEST(ButtonWidget, PressesAndReleasesReachTheListenerOnlyWhenReleasedOver)
{
    Events events;
    WidgetManager manager(nullptr);
    ButtonWidget button(7, &events);
    button.Resize(0, 0, 50, 20);
    manager.AddWidget(&button);
    manager.MouseDown(5, 5, -1); // the right button works like the left
    manager.MouseUp(5, 5, -1);
    manager.MouseDown(5, 5, 1);
    manager.MouseMove(80, 5); // dragged off
    manager.MouseUp(80, 5, 1);
    manager.MouseDown(5, 5, 3);
    manager.AppLostFocus();
    manager.MouseUp(5, 5, 3);
    EXPECT_EQ(events.log, (std::vector<std::string>{"press 7 1", "depress 7", "press 7 1", "press 7 1"}));
    manager.RemoveWidget(&button);

    ButtonWidget silent(8, nullptr); // no listener: nothing to tell, nothing breaks
    manager.AddWidget(&silent);
    silent.Resize(0, 0, 50, 20);
    manager.AppGotFocus();
    manager.MouseMove(5, 5);
    manager.MouseDown(5, 5, 1);
    manager.UpdateFrame();
    manager.MouseUp(5, 5, 1);
    manager.RemoveWidget(&silent);
}

TEST(ButtonWidget, TheOverLookFadesOutByItsSpeed)
{
    MemoryImage over;
    over.Create(4, 4);
    WidgetManager manager(nullptr);
    ButtonWidget button(1, nullptr);
    button.mOverImage = &over;
    button.Resize(0, 0, 10, 10);
    manager.AddWidget(&button);
    button.mOverAlphaSpeed = 0.25;
    manager.MouseMove(5, 5);
    manager.MouseMove(50, 50);
    std::vector<double> alphas{button.mOverAlpha};
    for (int i = 0; i < 4; ++i) {
        manager.UpdateFrame();
        alphas.push_back(button.mOverAlpha);
    }
    EXPECT_EQ(alphas, (std::vector<double>{1, 0.75, 0.5, 0.25, 0}));
    button.mOverAlphaSpeed = 0;
    button.mOverAlpha = 0.5;
    manager.MouseMove(5, 5);
    manager.MouseMove(50, 50);
    EXPECT_EQ(button.mOverAlpha, 0); // no fade: gone on the leave itself
    manager.RemoveWidget(&button);
}

TEST(Checkbox, TogglesOnPressNotifiesAndDrawsItsX)
{
    Events events;
    WidgetManager manager(nullptr);
    Checkbox box(nullptr, nullptr, 3, &events);
    box.Resize(0, 0, 7, 6);
    manager.AddWidget(&box);
    box.SetChecked(true, false); // quietly
    manager.MouseDown(2, 2, 1);
    manager.MouseUp(2, 2, 1);
    manager.MouseDown(2, 2, 1);
    EXPECT_EQ(events.log, (std::vector<std::string>{"check 3 off", "check 3 on"}));
    EXPECT_TRUE(box.IsChecked());

    const std::vector<std::pair<char, Color>> legend{{'O', box.mOutlineColor}, {'b', box.mBkgColor}, {'X', box.mCheckColor}};
    MemoryImage image;
    image.Create(7, 6);
    {
        Graphics g(&image);
        box.Draw(&g);
    }
    const auto checked = Picture(image, legend);
    EXPECT_EQ(checked.front(), "OOOOOOO");
    EXPECT_EQ(checked.back(), "OOOOOOO");
    EXPECT_EQ(checked[1][1], 'X');         // from the top left
    EXPECT_EQ(checked[4][5], 'X');         // to the bottom right inside
    EXPECT_EQ(checked[1][6], 'X');         // the other stroke starts on the outline
    EXPECT_EQ(checked[4][1], 'X');
    EXPECT_EQ(checked[1][3], 'b');
    box.SetChecked(false, false);
    {
        Graphics g(&image);
        box.Draw(&g);
    }
    EXPECT_EQ(Picture(image, legend),
        (std::vector<std::string>{"OOOOOOO", "ObbbbbO", "ObbbbbO", "ObbbbbO", "ObbbbbO", "OOOOOOO"}));
    manager.RemoveWidget(&box);
}

TEST(ScrollbuttonWidget, IdZeroPointsBackWhateverTheType)
{
    struct Case
    {
        int id, type;
        bool horizontal, back;
    };
    const Case cases[] = {{0, 2, false, true}, {1, 2, false, false}, {1, 1, false, true}, {1, 3, true, true},
        {1, 4, true, false}, {0, 4, true, true}};
    for (const Case& c : cases) {
        ScrollbuttonWidget button(c.id, nullptr, c.type);
        EXPECT_EQ(button.IsHorizontalAxis(), c.horizontal) << c.id << " " << c.type;
        EXPECT_EQ(button.PointsBack(), c.back) << c.id << " " << c.type;
    }
}

} // namespace
} // namespace Brio
