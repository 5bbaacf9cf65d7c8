// Painting a screen of 200 XML-built buttons (60x30 alpha images in a 20 x 10 grid)
// into a 1024x768 software screen image: the frame after one button changed, and a
// full repaint, each beside one full-screen opaque DrawImageAt on the same screen,
// the cost of any frame that repaints everything. Goals: one dirty button under 0.25x
// the full repaint; the full repaint under 3x the full-screen blit.
// And a scene: a backdrop layer with 20 buttons, a layer of 5 rich-text labels and
// the "Dialog" layer holding a modal dialog, drawn after one button changed and in
// full. Goals: the full frame within 4x the full-screen blit and under 10 ms; the
// dirty-only frame under 0.5x the full one. The dirty button is opaque, and one with
// alpha is measured too: the widgets under it (here the full-screen backdrop) and over
// that are repainted, clipped to the button's area.
#include <benchmark/benchmark.h>

#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/widgets/WidgetManager.h"
#include "libCore/controls/ControlContainer.h"
#include "libCore/DialogsManager.h"
#include "libCore/controls/GUIButton.h"
#include "libCore/scenes/AScene.h"
#include "libCore/scenes/Layer.h"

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
BENCHMARK(BM_FullScreenDrawImageAt)->Unit(benchmark::kMicrosecond);

struct SceneScreen
{
    MemoryImage screen, face, opaqueFace;
    WidgetManager manager{nullptr};
    DialogsManager dialogs;
    TiXmlDocument doc, dialogDoc;
    AScene scene{L"Bench"};
    GUIButton* first = nullptr;
    GUIButton* opaque = nullptr;

    SceneScreen()
    {
        Fill(screen, kW, kH, false);
        Fill(face, 60, 30, true);
        Fill(opaqueFace, 60, 30, false);
        manager.mWidth = kW;
        manager.mHeight = kH;
        manager.mImage = &screen;
        manager.SetPresentationRects(Rect(0, 0, kW, kH), Rect(0, 0, kW, kH));
        std::string xml = "<S><Layers><DlgName>Box</DlgName></Layers><InterfaceLayer><Back rect=\"0 0 0 0\">"
                          "<GuiRect name=\"floor\" offset=\"0 0\"><Width>1024</Width><Height>768</Height>"
                          "<Colors><Bkg>0xFF6A4A2A</Bkg></Colors></GuiRect>";
        for (int i = 0; i < 20; ++i)
            xml += "<Button offset=\"" + std::to_string(40 + (i % 10) * 96) + " " + std::to_string(600 + (i / 10) * 60) +
                "\"><Width>46</Width><Height>30</Height><DoFinger>false</DoFinger></Button>";
        xml += "</Back><Texts rect=\"0 0 0 0\">";
        for (int i = 0; i < 5; ++i)
            xml += "<Label offset=\"40 " + std::to_string(40 + i * 60) + "\"><Width>600</Width><Height>50</Height>"
                "<Colors><Bkg>0x01000000</Bkg><Text>0xFFFFF0C8</Text></Colors>"
                "<Text>Fresh ^COLOR:0xFFFF8040^bread^COLOR:0xFFFFF0C8^ and ^ALIGN:RIGHT^warm rolls every morning, "
                "line " + std::to_string(i) + "^ENDLINE^with a second row of text</Text></Label>";
        xml += "</Texts><Dialog/></InterfaceLayer></S>";
        doc.Parse(xml.c_str());
        scene.LoadFromXml(doc.RootElement());
        for (auto& control : scene.GetLayer(L"Back")->GetControls())
            if (auto* button = dynamic_cast<GUIButton*>(control->mWidget.get())) {
                button->mButtonImage = &face;
                if (!first)
                    first = button;
                else if (!opaque)
                    opaque = button;
            }
        opaque->mButtonImage = &opaqueFace;
        opaque->mHasAlpha = false;
        dialogDoc.Parse("<D><Box Modal=\"true\" NoParticle=\"true\" rect=\"312 259 400 250\">"
                        "<Panel><RenderMode>BOX</RenderMode><Header>Good morning</Header></Panel></Box></D>");
        dialogs.LoadDialogDocument(dialogDoc);
        manager.AddWidget(&scene);
        scene.Activate(&manager);
        scene.ShowDialog(dialogs.GetDialog(L"Box"), true, -1);
        manager.MarkAllDirty();
        manager.DrawScreen();
    }
    ~SceneScreen()
    {
        scene.UnloadAll();
        manager.RemoveWidget(&scene);
    }
};

void BM_SceneOneDirtyOpaqueButton(benchmark::State& state)
{
    SceneScreen s;
    for (auto _ : state) {
        s.opaque->MarkDirty();
        benchmark::DoNotOptimize(s.manager.DrawScreen());
    }
}
BENCHMARK(BM_SceneOneDirtyOpaqueButton)->Unit(benchmark::kMicrosecond);

void BM_SceneOneDirtyAlphaButton(benchmark::State& state)
{
    SceneScreen s;
    for (auto _ : state) {
        s.first->MarkDirty();
        benchmark::DoNotOptimize(s.manager.DrawScreen());
    }
}
BENCHMARK(BM_SceneOneDirtyAlphaButton)->Unit(benchmark::kMicrosecond);

void BM_SceneFullRepaint(benchmark::State& state)
{
    SceneScreen s;
    for (auto _ : state) {
        s.manager.MarkAllDirty();
        benchmark::DoNotOptimize(s.manager.DrawScreen());
    }
}
BENCHMARK(BM_SceneFullRepaint)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
