#pragma once
// The small image particles are drawn with, and its copies scaled to each whole pixel
// size asked for, made once and then blitted as they are: a plain blit with colour and
// draw mode is the fastest draw both the software and the 3D path have, and it takes
// the tint and the additive blend that a stretched draw does not.

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "framework/graphics/Image.h"
#include "framework/graphics/MemoryImage.h"

namespace Brio {

class ParticleSprite
{
public:
    static constexpr int kMaxSize = 256;

    explicit ParticleSprite(std::shared_ptr<Image> source);

    // The source's first cel scaled to size by size pixels (1 to kMaxSize); null when
    // the source has no pixels.
    MemoryImage* AtSize(int size);
    Image* Source() const { return mSource.get(); }

private:
    std::shared_ptr<Image> mSource;
    std::vector<std::unique_ptr<MemoryImage>> mScaled; // index = size
};

// Resource lookup for particle images: id -> image, null when unknown.
using ParticleImageLookup = std::function<std::shared_ptr<Image>(const std::string& id)>;

// One sprite per image id for all systems made from the same files, so copies share
// their scaled images.
class ParticleSpriteCache
{
public:
    explicit ParticleSpriteCache(ParticleImageLookup lookup) : mLookup(std::move(lookup)) {}
    // Null when the lookup knows no such image.
    std::shared_ptr<ParticleSprite> Get(const std::string& id);

private:
    ParticleImageLookup mLookup;
    std::unordered_map<std::string, std::shared_ptr<ParticleSprite>> mSprites;
};

} // namespace Brio
