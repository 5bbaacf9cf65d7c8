#pragma once
// The debugger's output channel. Lines go to standard error unless a sink is
// installed (tests capture them that way).

#include <functional>
#include <string>

namespace platform {

using DebugSink = std::function<void(const std::string&)>;

void DebugOutput(const std::string& text);
// Installs a sink for all debug output (an empty one restores standard error);
// returns the previous sink.
DebugSink SetDebugSink(DebugSink sink);

} // namespace platform
