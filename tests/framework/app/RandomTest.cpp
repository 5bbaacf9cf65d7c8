#include "framework/app/MersenneTwister.h"
#include "framework/app/PseudoRandGenerator.h"

#include <gtest/gtest.h>

#include <thread>

#include <random>

namespace Brio {
namespace {

TEST(MersenneTwister, GivesTheReferenceSequenceWithoutItsTopBit)
{
    MersenneTwister zero(0), defaultSeed;
    EXPECT_EQ(zero.Next(), 2146374468u);
    EXPECT_EQ(zero.Next(), 699692587u);
    EXPECT_EQ(zero.Next(), 1213834231u);
    EXPECT_EQ(defaultSeed.Next(), 2146374468u);

    // Well past two regenerations of the 624-word block.
    for (unsigned seed : {5489u, 1u, 4357u, 0xFFFFFFFFu}) {
        MersenneTwister ours(seed);
        std::mt19937 reference(seed);
        for (int i = 0; i < 2000; ++i)
            ASSERT_EQ(ours.Next(), reference() & 0x7FFFFFFFu) << "seed " << seed << " value " << i;
    }
    SeedGlobalRandom(5489);
    EXPECT_EQ(GlobalRandom(), 1351727964u);
}

TEST(PseudoRandGenerator, DefaultsGiveTheSameSequenceForEveryId)
{
    PseudoRandGenerator generator;
    EXPECT_EQ(generator.Next(), 20271u);
    EXPECT_EQ(generator.GetLast(), 20271u);

    RandomGenerators::Create(101, nullptr);
    RandomGenerators::Create(102, nullptr);
    for (int i = 0; i < 200; ++i) {
        uint32_t a = RandomGenerators::Random(101, 0, 4);
        EXPECT_LT(a, 4u);
        EXPECT_EQ(RandomGenerators::Random(102, 4, 0), a) << "swapped bounds draw the same values";
        EXPECT_EQ(RandomGenerators::Random(103, 7, 7), 7u);
    }

    // Creating an id again starts it over.
    uint32_t first = RandomGenerators::Random(104, 0, 1000);
    RandomGenerators::Random(104, 0, 1000);
    RandomGenerators::Create(104, nullptr);
    EXPECT_EQ(RandomGenerators::Random(104, 0, 1000), first);

    // A modulus of 0 wraps at 2^32 instead of dividing by zero.
    auto wide = std::make_shared<PseudoRandGenerator>();
    wide->Set(3, 1, 0, 0xFFFFFFFFu);
    EXPECT_EQ(wide->Next(), 0xFFFFFFFEu);
    EXPECT_LT(wide->Random(10, 20), 20u);
}

TEST(GlobalRandom, AStandInTakesOnlyItsOwnThreadsDrawsWhileItLives)
{
    SeedGlobalRandom(99);
    MersenneTwister expected(99);
    MersenneTwister standIn(5), standInExpected(5);
    EXPECT_EQ(GlobalRandom(), expected.Next());
    {
        ScopedRandomSource outer(standIn);
        EXPECT_EQ(GlobalRandom(), standInExpected.Next());
        // Another thread meanwhile draws from the global sequence itself.
        unsigned int other = 0;
        std::thread([&other] { other = GlobalRandom(); }).join();
        EXPECT_EQ(other, expected.Next());
        MersenneTwister inner(6), innerExpected(6);
        {
            ScopedRandomSource nested(inner);
            EXPECT_EQ(GlobalRandom(), innerExpected.Next());
        }
        EXPECT_EQ(GlobalRandom(), standInExpected.Next());
        // A seed is the global sequence's, whoever stands in.
        SeedGlobalRandom(99);
        expected.Seed(99);
        EXPECT_EQ(GlobalRandom(), standInExpected.Next());
    }
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(GlobalRandom(), expected.Next());
}

} // namespace
} // namespace Brio
