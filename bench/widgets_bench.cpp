// Painting a screen of 200 XML-built buttons (60x30 alpha images in a 20 x 10 grid)
// into a 1024x768 software screen image: the frame after one button changed, and a
// full repaint, each beside one full-screen opaque DrawImageAt on the same screen,
// the cost of any frame that repaints everything. Goals: one dirty button under 0.25x
// the full repaint; the full repaint under 3x the full-screen blit.
#include <benchmark/benchmark.h>

#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/widgets/WidgetManager.h"
#include "libCore/controls/ControlContainer.h"
#include "libCore/controls/GUIButton.h"

#include <tinyxml.h>

#include <string>

using namespace Brio;

namespace {

constexpr int kW = 1024, kH = 768;

void Fill(MemoryImage& image, int w, int h, bool alpha)
{
    image.Create(w, h);
    uint32_t* bits = image.GetBits();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t a = alpha ? (x == 0 || y == 0 || x == w - 1 || y == h - 1 ? 0x80u : 0xFFu) : 0xFFu;
            bits[y * w + x] = a << 24 | uint32_t(x * 4 & 0xFF) << 16 | uint32_t(y * 8 & 0xFF) << 8 | 0x40u;
        }
    image.BitsChanged();
}

struct Screen
{
    MemoryImage screen, face, backdrop;
    WidgetManager manager{nullptr};
    TiXmlDocument doc;
    ControlContainer container;
    GUIButton* first = nullptr;

    Screen()
    {
        Fill(screen, kW, kH, false);
        Fill(face, 60, 30, true);
        Fill(backdrop, kW, kH, false);
        manager.mImage = &screen;
        manager.SetPresentationRects(Rect(0, 0, kW, kH), Rect(0, 0, kW, kH));
        // The container itself takes no room, as a scene layer does.
        std::string xml = "<Layer rect=\"0 0 0 0\">";
        for (int i = 0; i < 200; ++i)
            xml += "<Button offset=\"" + std::to_string(8 + (i % 20) * 50) + " " + std::to_string(8 + (i / 20) * 75) +
                "\"><Width>46</Width><Height>30</Height><DoFinger>false</DoFinger></Button>";
        xml += "</Layer>";
        doc.Parse(xml.c_str());
        container.Load(doc.RootElement());
        for (auto& control : container.GetControls()) {
            auto* button = static_cast<GUIButton*>(control->mWidget.get());
            button->mButtonImage = &face;
            if (!first)
                first = button;
        }
        manager.AddWidget(&container);
        manager.DrawScreen();
    }
    ~Screen() { manager.RemoveWidget(&container); }
};

void BM_DrawScreenOneDirtyButton(benchmark::State& state)
{
    Screen s;
    for (auto _ : state) {
        s.first->MarkDirty();
        benchmark::DoNotOptimize(s.manager.DrawScreen());
    }
}
BENCHMARK(BM_DrawScreenOneDirtyButton);

void BM_DrawScreenFullRepaint(benchmark::State& state)
{
    Screen s;
    for (auto _ : state) {
        s.manager.MarkAllDirty();
        benchmark::DoNotOptimize(s.manager.DrawScreen());
    }
}
BENCHMARK(BM_DrawScreenFullRepaint);

void BM_FullScreenDrawImageAt(benchmark::State& state)
{
    Screen s;
    for (auto _ : state) {
        Graphics g(&s.screen);
        g.DrawImageAt(&s.backdrop, 0, 0);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FullScreenDrawImageAt);

} // namespace

BENCHMARK_MAIN();
