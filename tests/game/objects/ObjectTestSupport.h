#pragma once
// Small fixtures for the game-object tests: images made from pixel functions and a
// recorder of the commands that reach the registry.
#include "framework/app/commands/CommandHandler.h"
#include "framework/app/commands/CommandListener.h"
#include "framework/graphics/MemoryImage.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Brio::testing_objects {

// An image of columns x rows cels of cel size w x h; pixel(x, y) gives 0xAARRGGBB
// over the whole image.
inline std::shared_ptr<MemoryImage> MakeImage(int w, int h, int columns, int rows,
    const std::function<uint32_t(int, int)>& pixel)
{
    auto image = std::make_shared<MemoryImage>();
    const int width = w * columns, height = h * rows;
    std::vector<uint32_t> bits(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            bits[static_cast<size_t>(y) * width + x] = pixel(x, y);
    image->SetBits(bits.data(), width, height, true);
    image->mNumCols = columns;
    image->mNumRows = rows;
    return image;
}

inline std::shared_ptr<MemoryImage> SolidImage(int w, int h, uint32_t color, int columns = 1, int rows = 1)
{
    return MakeImage(w, h, columns, rows, [color](int, int) { return color; });
}

inline uint32_t PixelAt(MemoryImage& image, int x, int y) { return image.GetBits()[y * image.GetWidth() + x]; }

// Registers the names at the program's registry and records each call that reaches
// it; unregisters itself when it goes. What earlier tests left queued runs first,
// so that it never reaches this recorder.
class CommandRecorder : public CommandHandler
{
public:
    explicit CommandRecorder(std::vector<std::wstring> names)
    {
        GetCommandListener().Update();
        for (const auto& name : names)
            GetCommandListener().RegisterCommand(name, this);
    }
    ~CommandRecorder() override { GetCommandListener().UnregisterHandler(this); }
    void OnCommand(const std::wstring& name, const std::wstring& args) override
    {
        calls.push_back(args.empty() ? name : name + L"(" + args + L")");
    }
    // Runs the registry's queue and gives what arrived since the last call.
    std::vector<std::wstring> Take()
    {
        GetCommandListener().Update();
        std::vector<std::wstring> out;
        out.swap(calls);
        return out;
    }
    std::vector<std::wstring> calls;
};

} // namespace Brio::testing_objects
