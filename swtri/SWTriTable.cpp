#include "swtri/SWTriInternal.h"

#include <array>
#include <utility>

namespace Brio {

void SWTriNoDraw(const SWTriVertex*, const SWTriTarget&, const SWTriTextureInfo*, const SWTriColor*)
{
}

namespace {

// The function for one table index. Untextured variants ignore the filtered and
// texture-alpha bits and draw nothing without vertex colours. The plain textured
// variants write every pixel opaque and never read the destination, so the 32-bit
// RGB block shares them with the ARGB block.
template <unsigned Index>
constexpr SWTriRasterFunc EntryFor()
{
    constexpr int block = static_cast<int>(Index >> 5);
    constexpr unsigned features = Index & 31u;
    if constexpr ((features & SWTriTextured) == 0) {
        if constexpr ((features & SWTriVertexColor) == 0)
            return &SWTriNoDraw;
        else
            return &SWTriFill<block, features & (SWTriVertexColor | SWTriGlobalColor)>;
    } else if constexpr (block == SWTriBlock888 && (features & ~SWTriFiltered) == SWTriTextured) {
        return &SWTriFill<SWTriBlock8888, features>;
    } else {
        return &SWTriFill<block, features>;
    }
}

template <std::size_t... I>
constexpr std::array<SWTriRasterFunc, sizeof...(I)> MakeTable(std::index_sequence<I...>)
{
    return {{EntryFor<static_cast<unsigned>(I)>()...}};
}

} // namespace

// Constant-initialised, so it is complete before any code runs.
constexpr std::array<SWTriRasterFunc, 128> SWTriTable = MakeTable(std::make_index_sequence<128>());

void SWTriInitTable()
{
}

} // namespace Brio
