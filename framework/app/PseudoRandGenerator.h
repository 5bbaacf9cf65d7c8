#pragma once
// Small linear congruential generators, kept in a process-wide table by id. A generator
// made for a new id starts from fixed parameters, so each id draws the same sequence in
// every run.

#include <cstdint>
#include <map>
#include <memory>

namespace Brio {

class PseudoRandGenerator
{
public:
    static constexpr uint32_t kDefaultA = 1664525u;
    static constexpr uint32_t kDefaultC = 1013904223u;
    static constexpr uint32_t kDefaultM = 65536u;
    static constexpr uint32_t kDefaultState = 10000u;

    PseudoRandGenerator() = default;
    PseudoRandGenerator(const PseudoRandGenerator&) = default;
    virtual ~PseudoRandGenerator() = default;
    virtual PseudoRandGenerator& operator=(const PseudoRandGenerator& other);

    virtual void SetA(uint32_t a) { m_a = a; }
    virtual uint32_t GetA() const { return m_a; }
    virtual void SetC(uint32_t c) { m_c = c; }
    virtual uint32_t GetC() const { return m_c; }
    // A modulus of 0 stands for 2^32: the state then wraps without a remainder.
    virtual void SetM(uint32_t m) { m_m = m; }
    virtual uint32_t GetM() const { return m_m; }
    virtual void SetState(uint32_t state) { m_state = state; }
    virtual uint32_t GetState() const { return m_state; }
    // state = (a * state + c) mod m, wrapping at 2^32 before the remainder.
    virtual uint32_t Next();
    // A value from min to max - 1 (min when they are equal); the bounds may come swapped.
    virtual uint32_t Random(uint32_t min, uint32_t max);
    virtual uint32_t GetLast() const { return m_state; }
    virtual void Set(uint32_t a, uint32_t c, uint32_t m, uint32_t state);

private:
    uint32_t m_a = kDefaultA;
    uint32_t m_c = kDefaultC;
    uint32_t m_m = kDefaultM;
    uint32_t m_state = kDefaultState;
};

using RandomGeneratorMap = std::map<uint32_t, std::shared_ptr<PseudoRandGenerator>>;

// The table itself, created on first use. Use it through RandomGenerators, which locks.
RandomGeneratorMap& GetRandomGenerators();

class RandomGenerators
{
public:
    // Stores `generator` (a new default one when empty) under the id, replacing any
    // earlier one, and returns it.
    static std::shared_ptr<PseudoRandGenerator> Create(uint32_t id, std::shared_ptr<PseudoRandGenerator> generator);
    // Draws from the id's generator, creating it first when the id is new.
    static uint32_t Random(uint32_t id, uint32_t min, uint32_t max);
};

} // namespace Brio
