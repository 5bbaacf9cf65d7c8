#pragma once
// The one counter behind every control and container id; the first id is 1.

namespace Brio {

int NextControlId();

} // namespace Brio
