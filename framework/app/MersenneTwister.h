#pragma once
// The MT19937 generator, giving 31-bit values, and the program's one global instance
// (seeded with 4357 until the application seeds it with its start-up tick count).

#include <cstdint>

namespace Brio {

class MersenneTwister
{
public:
    MersenneTwister() { Seed(4357); }
    explicit MersenneTwister(unsigned int seed) { Seed(seed); }

    // A seed of 0 means 4357.
    void Seed(unsigned int seed);
    // The next value, 0 to 2147483647.
    unsigned int Next();

private:
    static constexpr int kWords = 624;
    uint32_t m_words[kWords];
    int m_index = kWords;
};

// The global source's seed, and its next value: the current thread's stand-in's
// while one is installed (ScopedRandomSource), else the program's one generator.
void SeedGlobalRandom(unsigned int seed);
unsigned int GlobalRandom();

// While it lives, the current thread's draws of the global source come from another
// generator. Work whose amount of drawing depends on timing (the loading screen's
// animation and its transitions, which run for as long as loading takes) stands its
// own generator in this way, so the game's seeded sequence is the game's alone.
class ScopedRandomSource
{
public:
    explicit ScopedRandomSource(MersenneTwister& source);
    ~ScopedRandomSource();
    ScopedRandomSource(const ScopedRandomSource&) = delete;
    ScopedRandomSource& operator=(const ScopedRandomSource&) = delete;

private:
    MersenneTwister* m_previous;
};

} // namespace Brio
