// Presenting a 1024x768 frame on a real X server (run under Xvfb, or any DISPLAY): the
// presenter's own choice there beside SDL's accelerated renderer forced on the same
// server (OpenGL, on the processor when the server has no GPU), and the memory limit, a
// memcpy of the frame. Times are the process's CPU, so a renderer's helper threads count.
// Without a display the presents are skipped.
#include "platform/surface/Display.h"
#include "platform/window/Window.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace platform;

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

struct Shown
{
    std::unique_ptr<Window> window;
    std::unique_ptr<Presenter> presenter;
    std::string error;
};

// One window and presenter for each way, made once; SDL_RENDER_DRIVER picks the way as
// it would for a player.
Shown& Make(const char* forcedDriver)
{
    static Shown shown[2];
    Shown& s = shown[forcedDriver ? 1 : 0];
    if (s.presenter || !s.error.empty())
        return s;
    if (!std::getenv("DISPLAY") || !VideoInit(&s.error)) {
        s.error = "no X display: " + s.error;
        return s;
    }
    Window::Options options;
    options.width = kWidth;
    options.height = kHeight;
    options.visible = true;
    s.window = Window::Create(options, &s.error);
    if (!s.window)
        return s;
    if (forcedDriver)
        setenv("SDL_RENDER_DRIVER", forcedDriver, 1);
    s.presenter = Presenter::Create(*s.window, false, &s.error);
    unsetenv("SDL_RENDER_DRIVER");
    return s;
}

// Two frames are presented in turn, as a drawn frame follows the last: with argument 0
// every pixel differs between them, with 1 a 160x120 area (a customer walking), with 2
// nothing (a still screen presented again, as the game does once a second); 3 is 1 with
// the changed area named, as the game names the area its paint repainted.
void PresentFrames(benchmark::State& state, const char* forcedDriver)
{
    Shown& s = Make(forcedDriver);
    if (!s.presenter) {
        state.SkipWithError(s.error.c_str());
        return;
    }
    auto a = Surface::Create(kWidth, kHeight, DisplayFormat());
    auto b = Surface::Create(kWidth, kHeight, DisplayFormat());
    a->Fill(nullptr, 0x00336699u);
    b->Fill(nullptr, state.range(0) == 0 ? 0x00996633u : 0x00336699u);
    const SurfaceRect walker{400, 300, 160, 120};
    if (state.range(0) == 1 || state.range(0) == 3)
        b->Fill(&walker, 0x00FFCC00u);
    const SurfaceRect all{0, 0, kWidth, kHeight};
    // Named changes hold between presents of one surface, so the two frames take turns
    // in one: the walker is drawn and painted over again.
    const bool named = state.range(0) == 3;
    bool second = false;
    s.presenter->Present(*a, all, &s.error);
    for (auto _ : state) {
        second = !second;
        if (named) {
            state.PauseTiming();
            a->Fill(&walker, second ? 0x00FFCC00u : 0x00336699u);
            state.ResumeTiming();
        }
        if (!s.presenter->Present(named || !second ? *a : *b, all, &s.error, named ? &walker : nullptr)) {
            state.SkipWithError(s.error.c_str());
            return;
        }
    }
    state.SetLabel(s.presenter->Choice());
    state.SetBytesProcessed(int64_t(state.iterations()) * kWidth * kHeight * 4);
}

void BM_PresentChosen(benchmark::State& state) { PresentFrames(state, nullptr); }
void BM_PresentOpenGL(benchmark::State& state) { PresentFrames(state, "opengl"); }

// The reference: the same frame's bytes copied once.
void BM_FrameMemcpy(benchmark::State& state)
{
    std::vector<uint8_t> from(size_t(kWidth) * kHeight * 4, 0x5A), to(from.size());
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(from.size()));
}

BENCHMARK(BM_FrameMemcpy)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PresentChosen)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PresentOpenGL)->Arg(0)->Arg(1)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

} // namespace
