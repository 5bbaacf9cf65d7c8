#include "platform/d3d/GpuIdentity.h"

#include "platform/surface/Display.h"

#include <SDL.h>

#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>

namespace platform {

namespace {

// The few GL names needed here, without pulling in a GL header.
constexpr unsigned kGlVendor = 0x1F00;
constexpr unsigned kGlRenderer = 0x1F01;
constexpr unsigned kGlVersion = 0x1F02;
constexpr unsigned kGlExtensions = 0x1F03;
constexpr unsigned kGlDedicatedMemoryNvx = 0x9047; // kilobytes
constexpr unsigned kGlTextureFreeMemoryAti = 0x87FC; // kilobytes, first of four
constexpr int kGlxRendererVideoMemoryMesa = 0x8187; // megabytes

using GetStringFn = const unsigned char* (*)(unsigned);
using GetIntegervFn = void (*)(unsigned, int*);
using GetErrorFn = unsigned (*)();
using QueryRendererIntegerFn = int (*)(int, unsigned*);

bool HasWord(const std::string& list, const char* word)
{
    size_t n = std::strlen(word);
    for (size_t at = list.find(word); at != std::string::npos; at = list.find(word, at + 1)) {
        bool startOk = at == 0 || list[at - 1] == ' ';
        bool endOk = at + n == list.size() || list[at + n] == ' ';
        if (startOk && endOk)
            return true;
    }
    return false;
}

// Two FNV-1a passes with different seeds make the 16 bytes of the device id.
void HashId(const std::string& text, uint8_t out[16])
{
    uint64_t seeds[2] = {0xcbf29ce484222325ull, 0x84222325cbf29ce4ull};
    for (int half = 0; half < 2; ++half) {
        uint64_t h = seeds[half];
        for (unsigned char c : text) {
            h ^= c;
            h *= 0x100000001b3ull;
        }
        for (int i = 0; i < 8; ++i)
            out[half * 8 + i] = static_cast<uint8_t>(h >> (8 * i));
    }
}

// The loaded library that does the GPU's work: a hardware driver of the graphics
// stack where one is loaded, else the library behind the GL entry points.
std::string DriverFile(void* glEntry)
{
    struct Search
    {
        std::string best;
        int rank = 0;
    } search;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            auto* s = static_cast<Search*>(data);
            if (!info->dlpi_name || !*info->dlpi_name)
                return 0;
            std::string name = info->dlpi_name;
            std::string base = name.substr(name.rfind('/') + 1);
            int rank = 0;
            if (base.find("_dri.so") != std::string::npos || base.find("libnvidia-glcore") == 0 ||
                base.find("libgallium") == 0)
                rank = 3;
            else if (base.find("libGLX_nvidia") == 0 || base.find("libEGL_nvidia") == 0)
                rank = 2;
            else if (base.find("libGLX_mesa") == 0 || base.find("libEGL_mesa") == 0)
                rank = 1;
            if (rank > s->rank) {
                s->rank = rank;
                s->best = name;
            }
            return 0;
        },
        &search);
    if (!search.best.empty())
        return search.best;
    Dl_info where;
    if (glEntry && dladdr(glEntry, &where) && where.dli_fname)
        return where.dli_fname;
    return std::string();
}

uint64_t SystemMemory()
{
    long pages = sysconf(_SC_PHYS_PAGES);
    long size = sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || size <= 0)
        return 0;
    return static_cast<uint64_t>(pages) * static_cast<uint64_t>(size);
}

void IdentifyGl(SDL_Renderer* sdlRenderer, GpuIdentity* out)
{
    // The renderer makes its context current when it creates a texture; the context
    // another window or thread left current would name the wrong renderer, or none.
    if (SDL_Texture* probe = SDL_CreateTexture(sdlRenderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1, 1))
        SDL_DestroyTexture(probe);
    if (!SDL_GL_GetCurrentContext())
        return;
    auto getString = reinterpret_cast<GetStringFn>(SDL_GL_GetProcAddress("glGetString"));
    auto getIntegerv = reinterpret_cast<GetIntegervFn>(SDL_GL_GetProcAddress("glGetIntegerv"));
    auto getError = reinterpret_cast<GetErrorFn>(SDL_GL_GetProcAddress("glGetError"));
    if (!getString)
        return;
    auto text = [&](unsigned name) {
        const unsigned char* s = getString(name);
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string();
    };
    std::string vendor = text(kGlVendor);
    std::string renderer = text(kGlRenderer);
    std::string version = text(kGlVersion);
    std::string extensions = text(kGlExtensions);

    out->identity.description = renderer.empty() ? vendor : renderer;
    out->identity.driver = DriverFile(reinterpret_cast<void*>(getString));
    out->accelerated = out->accelerated && !IsSoftwareRasterizerName(renderer);
    HashId(out->identity.rendererName + "|" + vendor + "|" + renderer + "|" + version, out->identity.deviceId);

    if (getIntegerv && getError) {
        while (getError() != 0) {
        }
        int values[4] = {0, 0, 0, 0};
        if (HasWord(extensions, "GL_NVX_gpu_memory_info")) {
            getIntegerv(kGlDedicatedMemoryNvx, values);
            if (getError() == 0 && values[0] > 0) {
                out->memoryKnown = true;
                out->memoryBytes = static_cast<uint64_t>(values[0]) * 1024;
                return;
            }
        }
        if (HasWord(extensions, "GL_ATI_meminfo")) {
            getIntegerv(kGlTextureFreeMemoryAti, values);
            if (getError() == 0 && values[0] > 0) {
                out->memoryKnown = true;
                out->memoryBytes = static_cast<uint64_t>(values[0]) * 1024;
                return;
            }
        }
    }
    // Mesa's drivers all answer this query on an X display; elsewhere it says no.
    if (version.find("Mesa") != std::string::npos) {
        auto query = reinterpret_cast<QueryRendererIntegerFn>(
            SDL_GL_GetProcAddress("glXQueryCurrentRendererIntegerMESA"));
        unsigned megabytes = 0;
        if (query && query(kGlxRendererVideoMemoryMesa, &megabytes) && megabytes > 0) {
            out->memoryKnown = true;
            out->memoryBytes = static_cast<uint64_t>(megabytes) << 20;
        }
    }
}

} // namespace

GpuIdentity IdentifyRenderer(SDL_Renderer* renderer)
{
    GpuIdentity out;
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0)
        return out;
    out.identity.rendererName = info.name ? info.name : "";
    out.accelerated = (info.flags & SDL_RENDERER_ACCELERATED) != 0;
    if (out.identity.rendererName == "software") {
        // Textures of a software renderer live in system memory, and no driver is involved.
        out.accelerated = false;
        out.identity.description = "software renderer";
        out.memoryBytes = SystemMemory();
        out.memoryKnown = out.memoryBytes > 0;
        HashId(out.identity.rendererName + "|" + SDL_GetRevision(), out.identity.deviceId);
        return out;
    }
    out.identity.description = out.identity.rendererName + " renderer";
    HashId(out.identity.rendererName, out.identity.deviceId);
    if (out.identity.rendererName.compare(0, 6, "opengl") == 0)
        IdentifyGl(renderer, &out);
    return out;
}

} // namespace platform
