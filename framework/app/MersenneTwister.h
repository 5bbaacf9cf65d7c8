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

void SeedGlobalRandom(unsigned int seed);
unsigned int GlobalRandom();

} // namespace Brio
