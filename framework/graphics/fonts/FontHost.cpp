#include "framework/graphics/fonts/FontHost.h"

#include "framework/graphics/ImageLib.h"
#include "framework/graphics/MemoryImage.h"
#include "platform/system/DebugOutput.h"

#include <map>

namespace Brio {

FontHost::~FontHost() = default;

std::shared_ptr<Image> FontHost::GetSharedImage(const std::string& path, bool* created)
{
    return LoadSharedFontImage(path, created);
}

void FontHost::PopupFatalError(const std::string&) {}

bool FontHost::IsMainThread() const { return std::this_thread::get_id() == mMainThread; }

void FontHost::ReportFatalError(const std::string& text)
{
    platform::DebugOutput(text + "\n");
    if (!CanShowErrors())
        return;
    if (IsMainThread()) {
        PopupFatalError(text);
        return;
    }
    std::lock_guard<std::mutex> lock(mPendingLock);
    mPending.push_back(text);
}

std::vector<std::string> FontHost::TakePendingErrors()
{
    std::lock_guard<std::mutex> lock(mPendingLock);
    return std::exchange(mPending, {});
}

void FontHost::ShowPendingErrors()
{
    if (!IsMainThread())
        return;
    for (const std::string& text : TakePendingErrors())
        PopupFatalError(text);
}

std::shared_ptr<Image> LoadSharedFontImage(const std::string& path, bool* created)
{
    static std::mutex lock;
    static std::map<std::string, std::weak_ptr<Image>> loaded;
    if (created)
        *created = false;
    std::lock_guard<std::mutex> guard(lock);
    for (auto it = loaded.begin(); it != loaded.end();)
        it = it->second.expired() ? loaded.erase(it) : std::next(it);
    if (auto it = loaded.find(path); it != loaded.end())
        if (auto image = it->second.lock())
            return image;
    std::unique_ptr<ImageLib::Image> decoded = ImageLib::GetImage(path);
    if (!decoded || !decoded->GetBits())
        return nullptr;
    auto image = std::make_shared<MemoryImage>();
    image->TakePicture(*decoded);
    image->mFilePath = path;
    loaded[path] = image;
    if (created)
        *created = true;
    return image;
}

} // namespace Brio
