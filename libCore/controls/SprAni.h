#pragma once
// A cel animation: loop type, per-frame delays, frame map and per-frame mirroring,
// read from an animation element. Depends on framework/graphics (AnimInfo).

#include "framework/graphics/Image.h"

#include <string>
#include <utility>
#include <vector>

class TiXmlElement;

namespace Brio {

// Mirror horizontally, mirror vertically.
using FlipPair = std::pair<bool, bool>;

class SprAni : public AnimInfo
{
public:
    // Fixes the cel count, the ping-pong sequence, begin and end delays and the
    // total time.
    void Compute(int numCels, int beginDelay, int endDelay, const FlipPair& defaultFlip);
    FlipPair GetFlip(int timeMs) const;

    std::vector<FlipPair> mFlips;
};

// "NONE" 0, "ONCE" 1, "PINGPONG" 2, "LOOP" 3, any letter case; other text 0.
int ParseLoopType(const std::wstring& text);
// First piece horizontal, second vertical; false for an empty text.
bool ParseFlip(const std::wstring& text, FlipPair& out);
// ParseFlip on an attribute or on the element's text; false when the element, the
// attribute or the text is missing.
bool ReadFlipAttribute(const TiXmlElement* element, const wchar_t* name, FlipPair& out);
bool ReadFlipText(const TiXmlElement* element, FlipPair& out);
// Nothing when either is null.
void ReadSpriteAnimation(const TiXmlElement* element, SprAni* animation);

} // namespace Brio
