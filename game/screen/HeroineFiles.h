#pragma once
// The heroine's folder "Data/Resources/Character/<name>/": "config.xml" (which
// animation is which, where carried products, the plate and the shoes sit, idle
// timing, speed, the shoes folders by level), "resources.xml" (group "Character") and
// "animation.xml" (her image descriptions); a shoes folder has its own
// "resources.xml" (group "Shoes") and "animation.xml". The readers work on parsed
// documents so that they can be fuzzed; every refusal names the file and element.

#include "game/objects/ImageObjectDesc.h"
#include "game/screen/Character.h"

#include <array>
#include <map>
#include <string>
#include <vector>

class TiXmlElement;

namespace Brio {

struct HeroineConfig
{
    std::array<std::wstring, Character::kAnimationCount> animOrder;
    float treatScale = 1.0f;
    IntPoint treatScaleMax;
    std::array<HoldOffset, 12> treatOffsets{};
    std::map<uint8_t, std::string> shoesPaths;
    std::array<HoldOffset, 24> shoesOffsets{};
    std::vector<std::wstring> plateAllowed;
    std::array<HoldOffset, 12> plateOffsets{};
    std::array<HoldOffset, 12> drinkOffsets{};
    std::array<HoldOffset, 12> treatHoldOffsets{};
    bool hasDrinkOffsets = false;
    bool hasLayoutOffset = false;
    int layoutOffsetY = 0;
    bool hasIdleWait = false;
    uint8_t idleWait = 0;
    uint8_t idleRand = 0;
    bool hasSpeedUp = false;
    float speedUp = 1.0f;
};

// False, with *error naming the file and element, for a missing required element, an
// index out of range, an animation without id or a number that does not parse.
bool ReadHeroineConfig(const TiXmlElement* root, const std::string& file, HeroineConfig& out, std::string* error);

// The descriptions for the 24 ordered ids, in number order (an id without a
// description leaves no entry), with how many were found.
std::vector<const ImageObjectDesc*> ResolveHeroineAnimations(const ImageObjectDescList& descs,
    const std::array<std::wstring, Character::kAnimationCount>& order);

// The shoes overlay's 30 ids, in animation-number order.
extern const std::array<const wchar_t*, Character::kShoesAnimationCount> kShoesAnimationIds;
// The description for shoes animation n (the idle companions fall back to their
// still pose); null when none.
const ImageObjectDesc* FindShoesAnimation(const ImageObjectDescList& descs, int n);

std::string HeroineFolder(const std::wstring& name);
// Releases the resource groups "Character" and "Shoes" (nothing without an application).
void ReleaseHeroineResources();

} // namespace Brio
