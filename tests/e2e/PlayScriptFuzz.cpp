// Fuzzes the play-script reader: any bytes either read or fail with a line number, and
// what reads holds only actions the runner can carry out safely.
#include "PlayScript.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    Brio::PlayScript script;
    std::string error;
    const bool ok = Brio::ParsePlayScript(text, script, error);
    if (ok != error.empty() || (!ok && error.compare(0, 5, "line ") != 0))
        std::abort();
    for (const Brio::PlayAction& action : script.actions) {
        if (action.line < 1)
            std::abort();
        switch (action.kind) {
        case Brio::PlayAction::Kind::Wait:
            if (action.count < 1 || action.count > 1000000)
                std::abort();
            break;
        case Brio::PlayAction::Kind::Move:
            if (!action.name.empty())
                break;
            [[fallthrough]];
        case Brio::PlayAction::Kind::ClickAt:
            if (action.x < 0 || action.x >= 1024 || action.y < 0 || action.y >= 768)
                std::abort();
            break;
        case Brio::PlayAction::Kind::Drag:
            // Each end is a name or a point of the frame.
            if ((action.name.empty() && (action.x < 0 || action.x >= 1024 || action.y < 0 || action.y >= 768)) ||
                (action.text.empty() && (action.toX < 0 || action.toX >= 1024 || action.toY < 0 || action.toY >= 768)))
                std::abort();
            break;
        case Brio::PlayAction::Kind::Shot:
            // A shot's name becomes a file name: never a path.
            if (action.name.empty() || action.name.find_first_of("/\\.") != std::string::npos)
                std::abort();
            break;
        default:
            break;
        }
    }
    return 0;
}
