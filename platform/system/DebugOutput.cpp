#include "platform/system/DebugOutput.h"

#include <cstdio>
#include <mutex>

namespace platform {

namespace {

std::mutex g_sinkLock;
DebugSink g_sink;

} // namespace

void DebugOutput(const std::string& text)
{
    std::lock_guard<std::mutex> guard(g_sinkLock);
    if (g_sink) {
        g_sink(text);
        return;
    }
    std::fwrite(text.data(), 1, text.size(), stderr);
}

DebugSink SetDebugSink(DebugSink sink)
{
    std::lock_guard<std::mutex> guard(g_sinkLock);
    DebugSink previous = std::move(g_sink);
    g_sink = std::move(sink);
    return previous;
}

} // namespace platform
