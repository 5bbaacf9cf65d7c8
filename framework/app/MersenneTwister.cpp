#include "framework/app/MersenneTwister.h"

namespace Brio {
namespace {

constexpr int kMiddle = 397;
constexpr uint32_t kMatrix = 0x9908B0DFu;
constexpr uint32_t kUpper = 0x80000000u;
constexpr uint32_t kLower = 0x7FFFFFFFu;

uint32_t Twist(uint32_t first, uint32_t second, uint32_t far)
{
    uint32_t y = (first & kUpper) | (second & kLower);
    return far ^ (y >> 1) ^ ((y & 1u) ? kMatrix : 0u);
}

MersenneTwister& Global()
{
    static MersenneTwister generator;
    return generator;
}

thread_local MersenneTwister* tStandIn = nullptr;

} // namespace

void MersenneTwister::Seed(unsigned int seed)
{
    if (seed == 0)
        seed = 4357;
    m_words[0] = seed;
    for (int i = 1; i < kWords; ++i)
        m_words[i] = 1812433253u * (m_words[i - 1] ^ (m_words[i - 1] >> 30)) + static_cast<uint32_t>(i);
    m_index = kWords;
}

unsigned int MersenneTwister::Next()
{
    if (m_index >= kWords) {
        int i = 0;
        for (; i < kWords - kMiddle; ++i)
            m_words[i] = Twist(m_words[i], m_words[i + 1], m_words[i + kMiddle]);
        for (; i < kWords - 1; ++i)
            m_words[i] = Twist(m_words[i], m_words[i + 1], m_words[i + kMiddle - kWords]);
        m_words[kWords - 1] = Twist(m_words[kWords - 1], m_words[0], m_words[kMiddle - 1]);
        m_index = 0;
    }
    uint32_t y = m_words[m_index++];
    y ^= y >> 11;
    y ^= (y << 7) & 0x9D2C5680u;
    y ^= (y << 15) & 0xEFC60000u;
    y ^= y >> 18;
    return y & 0x7FFFFFFFu;
}

void SeedGlobalRandom(unsigned int seed)
{
    Global().Seed(seed);
}

unsigned int GlobalRandom()
{
    return tStandIn ? tStandIn->Next() : Global().Next();
}

ScopedRandomSource::ScopedRandomSource(MersenneTwister& source) : m_previous(tStandIn) { tStandIn = &source; }

ScopedRandomSource::~ScopedRandomSource() { tStandIn = m_previous; }

} // namespace Brio
