#include "framework/app/PseudoRandGenerator.h"

#include <cmath>
#include <mutex>
#include <utility>

namespace Brio {
namespace {

std::mutex& TableLock()
{
    static std::mutex lock;
    return lock;
}

} // namespace

PseudoRandGenerator& PseudoRandGenerator::operator=(const PseudoRandGenerator& other)
{
    m_a = other.m_a;
    m_c = other.m_c;
    m_m = other.m_m;
    m_state = other.m_state;
    return *this;
}

uint32_t PseudoRandGenerator::Next()
{
    uint32_t value = m_a * m_state + m_c;
    m_state = m_m == 0 ? value : value % m_m;
    return m_state;
}

uint32_t PseudoRandGenerator::Random(uint32_t min, uint32_t max)
{
    if (min > max)
        std::swap(min, max);
    uint32_t r = Next();
    double modulus = m_m == 0 ? 4294967296.0 : static_cast<double>(m_m);
    double scaled = static_cast<double>(r) / modulus * static_cast<double>(max - min);
    // A derived generator may step past its modulus: the integer part wraps at 2^32.
    scaled = std::fmod(std::trunc(scaled), 4294967296.0);
    return min + static_cast<uint32_t>(scaled);
}

void PseudoRandGenerator::Set(uint32_t a, uint32_t c, uint32_t m, uint32_t state)
{
    m_a = a;
    m_c = c;
    m_m = m;
    m_state = state;
}

RandomGeneratorMap& GetRandomGenerators()
{
    static RandomGeneratorMap table;
    return table;
}

std::shared_ptr<PseudoRandGenerator> RandomGenerators::Create(uint32_t id, std::shared_ptr<PseudoRandGenerator> generator)
{
    if (!generator)
        generator = std::make_shared<PseudoRandGenerator>();
    std::lock_guard<std::mutex> guard(TableLock());
    GetRandomGenerators()[id] = generator;
    return generator;
}

uint32_t RandomGenerators::Random(uint32_t id, uint32_t min, uint32_t max)
{
    std::shared_ptr<PseudoRandGenerator> generator;
    {
        std::lock_guard<std::mutex> guard(TableLock());
        RandomGeneratorMap& table = GetRandomGenerators();
        auto it = table.find(id);
        if (it != table.end())
            generator = it->second;
        if (!generator) {
            generator = std::make_shared<PseudoRandGenerator>();
            table[id] = generator;
        }
    }
    return generator->Random(min, max);
}

} // namespace Brio
