#pragma once
// Pieces of the fault handler shared between its source files.

#include "platform/crash/Fault.h"

namespace platform {

// Walks the stack of a signal context (a ucontext_t) with the unwinder; the number of
// frames, with a negative unwinder error in *error when the walk broke off.
int UnwindSignalContext(void* signalContext, FaultFrame* frames, int maxFrames, int* error);
void RememberProgramPath();

} // namespace platform
