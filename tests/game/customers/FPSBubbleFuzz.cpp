// Feeds arbitrary bytes to the first-person bubble reader and works its pluses,
// served marks and wait once.
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "game/customers/FPSCustomer.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto bubble = Brio::ParseFPSBubble(std::string(reinterpret_cast<const char*>(data), size), L"fuzz");
    if (!bubble)
        return 0;
    const size_t pluses = bubble->GetPluses().size();
    bubble->ShowPluses(0, pluses, false, true);
    bubble->ShowPluses(pluses, 1, true, false);
    bubble->HideAllPluses();
    bubble->SetGroupRow(1, 3);
    bubble->SetServedMark(1, 1, 2);
    bubble->SetServedMark(1, 5, 0);
    bubble->IsGroupServed(1);
    bubble->ClearServedMarks();
    bubble->RestartWait();
    bubble->LoadImages();
    bubble->Update();
    static Brio::MemoryImage target;
    if (target.GetWidth() == 0)
        target.Create(64, 64);
    Brio::Graphics g(&target);
    bubble->Draw(&g);
    return 0;
}
