#include "game/food/SpecialCakeDecorationAdapter.h"

namespace Brio {

SpecialCakeDecorationAdapter::SpecialCakeDecorationAdapter(std::shared_ptr<SpecialCakeDecoration> decoration)
    : mDecoration(decoration ? std::move(decoration) : std::make_shared<SpecialCakeDecoration>())
{
}

std::shared_ptr<CakeDecoration> SpecialCakeDecorationAdapter::Clone() const
{
    return std::make_shared<SpecialCakeDecorationAdapter>(std::make_shared<SpecialCakeDecoration>(*mDecoration));
}

} // namespace Brio
