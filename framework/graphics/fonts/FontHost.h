#pragma once
// What fonts ask of the application they belong to: the shared layer images of their
// descriptions and the showing of a fatal description error. The application (or the
// resource layer on its behalf) derives from this; without one, images are read
// straight from the file layer and errors only go to the log.
//
// An error may be raised on any thread (fonts are loaded on the loading thread); only
// the main thread shows it. Errors raised elsewhere wait until the main thread calls
// ShowPendingErrors, and are logged at once.

#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace Brio {

class Image;

class FontHost
{
public:
    virtual ~FontHost();

    // The image at the path, shared with every other user of that path; *created tells
    // whether this call read it. Null when it cannot be read.
    virtual std::shared_ptr<Image> GetSharedImage(const std::string& path, bool* created);
    // Shows a fatal error to the user; only ever called on the main thread.
    virtual void PopupFatalError(const std::string& text);
    virtual bool IsMainThread() const;
    // False when nobody could see a window (tests, servers): errors are logged only.
    virtual bool CanShowErrors() const { return true; }

    // Shows it now on the main thread, else queues it for the main thread; always logs.
    void ReportFatalError(const std::string& text);
    // Shows the errors raised on other threads since the last call; main thread only.
    void ShowPendingErrors();
    std::vector<std::string> TakePendingErrors();

private:
    std::thread::id mMainThread = std::this_thread::get_id(); // the thread that made the host
    std::mutex mPendingLock;
    std::vector<std::string> mPending;
};

// Reads images for fonts that have no application: straight from the file layer into
// memory images, each file once while someone holds it.
std::shared_ptr<Image> LoadSharedFontImage(const std::string& path, bool* created);

} // namespace Brio
