#pragma once
// Small routines the crash reporter stands on: the stack-walk library, turning a code
// address into module, segment and offset, and putting the previous fault handlers
// back at exit. The socket wait of the upload lives in the platform's TCP client.

#include <cstdint>

namespace Brio {

// Opens the stack-walk library. Done when the handler is installed, since nothing may
// be loaded once a fault has happened; false when the library is missing, and the
// report then walks the saved frame pointers instead.
bool LoadImageHelp();

// The module holding an address, copied into moduleName (always terminated), the
// 1-based loadable segment that holds it and the address as the module was linked.
// False (empty name, 0 and 0) when no module holds it. Safe inside the fault handler.
bool GetLogicalAddress(uintptr_t address, char* moduleName, int moduleNameSize, int* section, uintptr_t* offset);

// Puts back the fault handlers that were there before ours.
void RestoreExceptionFilter();

} // namespace Brio
