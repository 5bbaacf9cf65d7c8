#pragma once
// A hook between libraries asked for while nobody has set it: in a debug build the
// first such ask of each hook writes one line to the debug output, so a start-up that
// forgot a host shows it; a release build says nothing (callers skip their work).

namespace Brio {

// The name is a literal naming the hook; each name is logged once per run.
void NoteUnsetHost(const char* name);

} // namespace Brio
