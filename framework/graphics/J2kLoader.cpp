// JPEG 2000 through the codec library beside the program, opened at run time and
// bound by name once. Without the library JPEG 2000 pictures fail to load with a
// message that says why; every other format is unaffected.
#include <mutex>

#include "framework/app/StringUtils.h"
#include "framework/graphics/ImageLib.h"
#include "platform/j2k/J2KCodec.h"
#include "platform/paths/Paths.h"
#include "platform/system/DebugOutput.h"
#include "platform/system/DynamicLibrary.h"

namespace Brio {
namespace ImageLib {

namespace {

struct Codec
{
    std::mutex lock;
    std::string path;
    std::unique_ptr<platform::DynamicLibrary> library;
    std::string loadError;
    bool tried = false;   // InitJ2KCodec ran
    bool bound = false;   // the functions were looked up
    bool unusable = false; // looked up and found wanting: stays so for the run
    J2K_getVersion_t getVersion = nullptr;
    J2K_OpenCustom_t openCustom = nullptr;
    J2K_OpenFile_t openFile = nullptr;
    J2K_Close_t close = nullptr;
    J2K_GetInfo_t getInfo = nullptr;
    J2K_GetResolutionDimensions_t getResolution = nullptr;
    J2K_Decode_t decode = nullptr;
    J2K_getLastError_t getLastError = nullptr;
    J2K_getErrorStr_t getErrorStr = nullptr;
};

Codec& TheCodec()
{
    static Codec codec;
    return codec;
}

std::string PathLocked(Codec& c)
{
    return c.path.empty() ? platform::ExecutableFolder() + "/" + J2K_CODEC_LIBRARY_NAME : c.path;
}

bool InitLocked(Codec& c)
{
    c.tried = true;
    if (c.library)
        return true;
    std::string path = PathLocked(c);
    c.library = platform::DynamicLibrary::Open(path, &c.loadError);
    if (!c.library) {
        c.loadError = "the JPEG 2000 codec library " + path + " could not be opened (" + c.loadError + ")";
        platform::DebugOutput(c.loadError + "\n");
        return false;
    }
    c.bound = false;
    c.unusable = false;
    return true;
}

void CloseLocked(Codec& c)
{
    c.library.reset();
    c.bound = false;
}

template <typename T>
void Bind(const platform::DynamicLibrary& library, const char* name, T& out)
{
    out = reinterpret_cast<T>(library.Symbol(name));
}

// Looks the functions up once per loaded library; false (with the reason) when the
// library is missing or unusable.
bool ReadyLocked(Codec& c, std::string& why)
{
    if (!c.tried)
        InitLocked(c);
    if (c.unusable) {
        why = c.loadError;
        return false;
    }
    if (!c.library) {
        why = c.loadError.empty() ? "the JPEG 2000 codec library is not loaded" : c.loadError;
        return false;
    }
    if (c.bound)
        return true;
    const platform::DynamicLibrary& lib = *c.library;
    Bind(lib, "J2K_getVersion", c.getVersion);
    Bind(lib, "J2K_OpenCustom", c.openCustom);
    Bind(lib, "J2K_OpenFile", c.openFile);
    Bind(lib, "J2K_Close", c.close);
    Bind(lib, "J2K_GetInfo", c.getInfo);
    Bind(lib, "J2K_GetResolutionDimensions", c.getResolution);
    Bind(lib, "J2K_Decode", c.decode);
    Bind(lib, "J2K_getLastError", c.getLastError);
    Bind(lib, "J2K_getErrorStr", c.getErrorStr);
    bool complete = c.getVersion && c.openCustom && c.openFile && c.close && c.getInfo && c.getResolution
        && c.decode && c.getLastError && c.getErrorStr;
    if (!complete || c.getVersion() < 0x120000u) {
        c.loadError = "the JPEG 2000 codec library " + c.library->Path()
            + (complete ? " is too old" : " lacks functions the loader needs");
        platform::DebugOutput(c.loadError + "\n");
        CloseLocked(c);
        c.unusable = true;
        why = c.loadError;
        return false;
    }
    c.bound = true;
    return true;
}

int SeekCallback(void* handle, int64_t position) { return static_cast<ByteSource*>(handle)->Seek(position) ? 0 : -1; }

int ReadCallback(void* buffer, int count, void* handle)
{
    if (count <= 0)
        return 0;
    return static_cast<int>(static_cast<ByteSource*>(handle)->Read(buffer, static_cast<size_t>(count)));
}

void CloseCallback(void*) {} // the loader closes its own file

bool Fail(std::string* error, const std::string& text)
{
    if (error)
        *error = "JPEG 2000: " + text;
    return false;
}

} // namespace

bool InitJ2KCodec()
{
    Codec& c = TheCodec();
    std::lock_guard<std::mutex> guard(c.lock);
    return InitLocked(c);
}

void CloseJ2KCodec()
{
    Codec& c = TheCodec();
    std::lock_guard<std::mutex> guard(c.lock);
    CloseLocked(c);
}

bool IsJ2KCodecLoaded()
{
    Codec& c = TheCodec();
    std::lock_guard<std::mutex> guard(c.lock);
    return c.library != nullptr;
}

void SetJ2KCodecPath(const std::string& absolutePath)
{
    Codec& c = TheCodec();
    std::lock_guard<std::mutex> guard(c.lock);
    CloseLocked(c);
    c.path = absolutePath;
    c.tried = false;
    c.unusable = false;
    c.loadError.clear();
}

std::string J2KCodecPath()
{
    Codec& c = TheCodec();
    std::lock_guard<std::mutex> guard(c.lock);
    return PathLocked(c);
}

bool DecodeJ2K(ByteSource& source, Image& target, std::string* error)
{
    Codec& c = TheCodec();
    // Decoding holds the lock so that the library is not closed under it.
    std::lock_guard<std::mutex> guard(c.lock);
    std::string why;
    if (!ReadyLocked(c, why))
        return Fail(error, why);

    J2K_Callbacks callbacks{SeekCallback, ReadCallback, CloseCallback};
    if (!source.Seek(0))
        return Fail(error, "the file cannot be read from its start");
    void* handle = c.openCustom(&source, &callbacks);
    if (!handle)
        return Fail(error, std::string("codec: ") + c.getErrorStr(c.getLastError()));
    struct Closer
    {
        Codec& c;
        void* h;
        ~Closer() { c.close(h); }
    } closer{c, handle};

    int width = 0, height = 0, components = 0;
    if (c.getInfo(handle, &width, &height, &components) != 0
        || c.getResolution(handle, 0, &width, &height) != 0)
        return Fail(error, std::string("codec: ") + c.getErrorStr(c.getLastError()));
    if (!IsSizeAllowed(width, height))
        return Fail(error, "picture size is out of range");

    PictureShare share;
    char budget[160];
    if (!share.Take(width, height, budget, sizeof budget))
        return Fail(error, budget);
    std::unique_ptr<uint32_t[]> bits = AllocatePixels(width, height);
    unsigned char* buffer = reinterpret_cast<unsigned char*>(bits.get());
    int size = width * height * 4, pitch = width * 4;
    int result = c.decode(handle, &buffer, &size, "bpp=4,rl=0", &pitch);
    if (result != 0)
        return Fail(error, std::string("codec: ") + c.getErrorStr(result));
    size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    for (size_t i = 0; i < count; ++i)
        bits[i] |= 0xFF000000u;
    target.AdoptPixels(width, height, std::move(bits), std::move(share));
    return true;
}

} // namespace ImageLib
} // namespace Brio
