#pragma once
#include <cstdint>

namespace platform {

// Maps an SDL key code to the virtual-key number the game expects (0 when unknown).
uint32_t VirtualKeyFromSdl(int32_t sdlKey);

} // namespace platform
