// Presenting a 1024x768 frame on a real X server (run under Xvfb, or any DISPLAY): the
// presenter's own choice there with the drawing held in the window's pixels (as the game
// draws), the same presenter copying a drawing of its own into the window (the path a
// scaled or converted frame takes), SDL's accelerated renderer forced on the same server
// (OpenGL, on the processor when the server has no GPU), and the memory limit, a memcpy
// of the frame. The scaled pair shows the same frame full screen on a 1920x1080 desktop
// (1440x1080 between bars): scaled into the game's own image, beside the windowing
// library's scaled blit and update, the reference. Times are the process's CPU, so a renderer's helper threads count; the
// X server's own CPU a present is the counter server_us (read from /proc when the
// server runs on this machine). Without a display the presents are skipped.
#include "platform/surface/Display.h"
#include "platform/window/Window.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <benchmark/benchmark.h>

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace platform;

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
// Full screen on a 1920x1080 desktop: the frame keeps its aspect between bars.
constexpr int kScreenWidth = 1920;
constexpr int kScreenHeight = 1080;
constexpr SurfaceRect kScaledRect{240, 0, 1440, 1080};

enum class Way { InWindow, Copied, OpenGL, ScaledInImage, ScaledCopied };

bool ScaledWay(Way way) { return way == Way::ScaledInImage || way == Way::ScaledCopied; }

struct Shown
{
    std::unique_ptr<platform::Window> window;
    std::unique_ptr<Presenter> presenter;
    std::string error;
    int serverPid = 0;
};

// The X server's process, from the peer of the window's connection.
int ServerPid(const platform::Window& window)
{
    SDL_SysWMinfo wm;
    SDL_VERSION(&wm.version);
    if (!SDL_GetWindowWMInfo(static_cast<SDL_Window*>(window.Native()), &wm) || wm.subsystem != SDL_SYSWM_X11)
        return 0;
    ucred peer{};
    socklen_t size = sizeof peer;
    if (getsockopt(ConnectionNumber(wm.info.x11.display), SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0)
        return 0;
    return peer.pid;
}

// A process's user and system CPU in microseconds, or -1.
double ProcessCpuMicroseconds(int pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (pid <= 0 || !std::getline(stat, line))
        return -1;
    const size_t close = line.rfind(')');
    if (close == std::string::npos)
        return -1;
    std::istringstream fields(line.substr(close + 2));
    std::string field;
    double user = 0, system = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14)
            user = std::stod(field);
        if (i == 15)
            system = std::stod(field);
    }
    return (user + system) * 1e6 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Paints a rectangle through a lock, as the game's drawing reaches the surface.
void Paint(Surface& surface, const SurfaceRect& r, uint32_t pixel)
{
    LockedSurface l;
    if (surface.Lock(&l) != SurfaceResult::Ok)
        return;
    for (int y = r.y; y < r.y + r.height; ++y) {
        uint8_t* row = l.bits + static_cast<ptrdiff_t>(y) * l.pitch;
        if (l.format.bitCount == 16)
            std::fill_n(reinterpret_cast<uint16_t*>(row) + r.x, r.width, static_cast<uint16_t>(pixel));
        else
            std::fill_n(reinterpret_cast<uint32_t*>(row) + r.x, r.width, pixel);
    }
    surface.Unlock();
}

// One window and presenter for each way, made once; SDL_RENDER_DRIVER picks the way as
// it would for a player.
Shown& Make(Way way)
{
    static Shown shown[5];
    Shown& s = shown[static_cast<int>(way)];
    if (s.presenter || !s.error.empty())
        return s;
    if (!std::getenv("DISPLAY") || !VideoInit(&s.error)) {
        s.error = "no X display: " + s.error;
        return s;
    }
    platform::Window::Options options;
    options.width = ScaledWay(way) ? kScreenWidth : kWidth;
    options.height = ScaledWay(way) ? kScreenHeight : kHeight;
    options.visible = true;
    s.window = platform::Window::Create(options, &s.error);
    if (!s.window)
        return s;
    if (way == Way::OpenGL)
        setenv("SDL_RENDER_DRIVER", "opengl", 1);
    s.presenter = Presenter::Create(*s.window, false, &s.error);
    unsetenv("SDL_RENDER_DRIVER");
    s.serverPid = ServerPid(*s.window);
    return s;
}

// Frames follow each other as drawn frames do: with argument 0 every pixel changed since
// the last present, with 1 a 160x120 area (a customer walking), with 2 nothing (a still
// screen presented again, as the game does once a second); 3 is 1 with the changed area
// named, as the game names the area its paint repainted. A drawing held in the window is
// drawn between presents (outside the timing); the others take turns with a second frame.
void PresentFrames(benchmark::State& state, Way way)
{
    Shown& s = Make(way);
    if (!s.presenter) {
        state.SkipWithError(s.error.c_str());
        return;
    }
    std::shared_ptr<Surface> a = Surface::Create(kWidth, kHeight, DisplayFormat());
    auto b = Surface::Create(kWidth, kHeight, DisplayFormat());
    const int64_t change = state.range(0);
    a->Fill(nullptr, 0x00336699u);
    b->Fill(nullptr, change == 0 ? 0x00996633u : 0x00336699u);
    const SurfaceRect walker{400, 300, 160, 120};
    if (change == 1 || change == 3)
        b->Fill(&walker, 0x00FFCC00u);
    const SurfaceRect all{0, 0, kWidth, kHeight};
    const SurfaceRect shownIn = ScaledWay(way) ? kScaledRect : all;
    const bool held = way == Way::InWindow || way == Way::ScaledInImage;
    if (held && !s.presenter->DrawInWindow(a)) {
        state.SkipWithError("the presenter does not present in software here");
        return;
    }
    // Named changes hold between presents of one surface, so the two frames take turns
    // in one: the walker is drawn and painted over again.
    const bool named = change == 3;
    const bool drawnBetween = held || named;
    bool second = false;
    s.presenter->Present(*a, shownIn, &s.error);
    if (way == Way::InWindow && !s.presenter->InWindow(*a)) {
        state.SkipWithError("the drawing was not taken into the window's pixels");
        return;
    }
    const double serverBefore = ProcessCpuMicroseconds(s.serverPid);
    for (auto _ : state) {
        second = !second;
        if (drawnBetween && change != 2) {
            state.PauseTiming();
            if (change == 0)
                Paint(*a, all, second ? 0x00996633u : 0x00336699u);
            else
                Paint(*a, walker, second ? 0x00FFCC00u : 0x00336699u);
            state.ResumeTiming();
        }
        const Surface& frame = drawnBetween || !second ? *a : *b;
        if (!s.presenter->Present(frame, shownIn, &s.error, named ? &walker : nullptr)) {
            state.SkipWithError(s.error.c_str());
            return;
        }
    }
    const double serverAfter = ProcessCpuMicroseconds(s.serverPid);
    if (serverBefore >= 0 && serverAfter >= 0)
        state.counters["server_us"] =
            benchmark::Counter(serverAfter - serverBefore, benchmark::Counter::kAvgIterations);
    if (held)
        s.presenter->DrawInWindow(nullptr);
    state.SetLabel(std::string(held ? "held; " : "copied; ") + s.presenter->Choice());
    state.SetBytesProcessed(int64_t(state.iterations()) * kWidth * kHeight * 4);
}

void BM_PresentInWindow(benchmark::State& state) { PresentFrames(state, Way::InWindow); }
void BM_PresentCopied(benchmark::State& state) { PresentFrames(state, Way::Copied); }
void BM_PresentOpenGL(benchmark::State& state) { PresentFrames(state, Way::OpenGL); }
void BM_PresentScaledInImage(benchmark::State& state) { PresentFrames(state, Way::ScaledInImage); }
void BM_PresentScaledCopied(benchmark::State& state) { PresentFrames(state, Way::ScaledCopied); }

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
BENCHMARK(BM_PresentInWindow)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PresentCopied)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PresentOpenGL)->Arg(0)->Arg(1)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PresentScaledInImage)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PresentScaledCopied)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

} // namespace
