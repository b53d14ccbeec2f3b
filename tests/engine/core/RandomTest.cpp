/*
 * Pins down the random numbers that seeded runs rely on: exact sequences, range bounds, evenness
 * and independence of generators. Random is one global sequence restarted by InitState, while a
 * RandomGenerator carries its own state. Tests that draw from Random call InitState first, since
 * the state is shared and earlier draws would otherwise change the results. The statistical checks
 * use fixed seeds too, so they pass or fail the same way in each run.
 */
#include <gtest/gtest.h>

#include "engine/core/Random.h"

#include <array>
#include <climits>
#include <set>
#include <vector>

using Engine::Random;
using Engine::RandomGenerator;

// The exact sequence of a seed is part of the contract: seeded runs and recorded bot games must replay
// the same on every machine and build. Values checked against an independent implementation.
TEST(Random, SeedGivesAPinnedSequence) {
    RandomGenerator g(42);
    EXPECT_EQ(g.NextUInt32(), 1776835114u);
    EXPECT_EQ(g.NextUInt32(), 4165204688u);
    EXPECT_EQ(g.NextUInt32(), 17111135u);
    EXPECT_EQ(g.NextUInt32(), 2317295270u);
}

TEST(Random, SameSeedSameDrawsAcrossEveryCall) {
    // Reseeds the global state on each call, so the result depends on the seed alone. A double
    // holds these ints and floats exactly, which lets the vectors be compared with ==.
    auto draw = [](uint32_t seed) {
        Random::InitState(seed);
        std::vector<double> out;
        for (int i = 0; i < 50; ++i) {
            out.push_back(Random::Range(-100, 100));
            out.push_back(Random::Range(-1.5f, 2.5f));
            out.push_back(Random::Value());
        }
        return out;
    };
    EXPECT_EQ(draw(7), draw(7));
    EXPECT_NE(draw(7), draw(8));

    RandomGenerator a(123), b(123);
    for (int i = 0; i < 100; ++i) {
        ASSERT_EQ(a.Next(1000), b.Next(1000));
        ASSERT_EQ(a.NextDouble(), b.NextDouble());
    }
}

TEST(Random, IntegerRangesKeepTheirBounds) {
    struct Case {
        int min, max;
    };
    // The upper bound is exclusive, so {0, 1} can give just 0. INT_MIN to INT_MAX spans 2^32 - 1
    // values, too many for an int, so the width must not be computed in signed arithmetic.
    const Case cases[] = {{0, 1},
                          {-3, 3},
                          {5, 6},
                          {INT_MAX - 1, INT_MAX},
                          {INT_MIN, INT_MIN + 2},
                          {INT_MIN, INT_MAX},
                          {-1000000, 1000000}};
    Random::InitState(1);
    RandomGenerator g(2);
    for (const Case& c : cases) {
        for (int i = 0; i < 2000; ++i) {
            const int r = Random::Range(c.min, c.max);
            ASSERT_GE(r, c.min) << c.min << ".." << c.max;
            ASSERT_LT(r, c.max) << c.min << ".." << c.max;
            const int n = g.Next(c.min, c.max);
            ASSERT_GE(n, c.min);
            ASSERT_LT(n, c.max);
        }
    }
    // Empty or reversed ranges give the lower bound; a non-positive count gives 0.
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5, -5), 5);
    EXPECT_EQ(g.Next(4, 4), 4);
    EXPECT_EQ(g.Next(0), 0);
    EXPECT_EQ(g.Next(-7), 0);
    EXPECT_EQ(g.Next(1), 0);
}

TEST(Random, SmallRangesHitEveryValueEvenly) {
    Random::InitState(99);
    std::array<int, 6> counts{};
    for (int i = 0; i < 60000; ++i)
        ++counts[Random::Range(0, 6)];
    // 60000 draws over 6 values average 10000 each with a standard deviation of about 91, so 600
    // leaves ample room for chance but still shows a real bias.
    for (int c : counts)
        EXPECT_NEAR(c, 10000, 600);

    RandomGenerator g(5);
    std::set<int> seen;
    for (int i = 0; i < 1000; ++i)
        seen.insert(g.Next(-2, 3));
    EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2}));
}

TEST(Random, FloatRangesAreClosedAtBothEnds) {
    // Seeds whose first draw is exactly each end, found by search: both ends really occur.
    Random::InitState(3054910);
    EXPECT_EQ(Random::Value(), 0.0f);
    Random::InitState(19333426);
    EXPECT_EQ(Random::Value(), 1.0f);
    Random::InitState(19333426);
    EXPECT_EQ(Random::Range(-2.0f, 3.0f), 3.0f);

    Random::InitState(4);
    double sum = 0;
    for (int i = 0; i < 20000; ++i) {
        const float v = Random::Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        sum += v;
        const float r = Random::Range(0.25f, 0.5f);
        ASSERT_GE(r, 0.25f);
        ASSERT_LE(r, 0.5f);
        const float reversed = Random::Range(1.0f, -1.0f);
        ASSERT_GE(reversed, -1.0f);
        ASSERT_LE(reversed, 1.0f);
        // The width of this range, 6.8e38, is beyond the largest float; computing max - min in
        // float would give infinity.
        const float huge = Random::Range(-3.4e38f, 3.4e38f);
        ASSERT_TRUE(huge >= -3.4e38f && huge <= 3.4e38f);
    }
    EXPECT_NEAR(sum / 20000, 0.5, 0.02);
    EXPECT_EQ(Random::Range(2.5f, 2.5f), 2.5f);

    RandomGenerator g(8);
    for (int i = 0; i < 20000; ++i) {
        const double d = g.NextDouble();
        ASSERT_GE(d, 0.0);
        ASSERT_LT(d, 1.0);
    }
}

TEST(Random, UnseededGeneratorsRepeatInASeededRunWithoutShiftingTheGlobalSequence) {
    Random::InitState(2024);
    const int globalFirst = Random::Range(0, 1 << 30);
    RandomGenerator a, b;
    const int a1 = a.Next(1 << 30), b1 = b.Next(1 << 30);
    EXPECT_NE(a1, b1); // each unseeded generator gets its own seed

    // The same seed is replayed with the order swapped. The first generator must again give a1 and
    // the first global draw must not move, so making a generator may not consume a number of the
    // global sequence.
    Random::InitState(2024);
    RandomGenerator a2; // made before the global draw this time
    EXPECT_EQ(Random::Range(0, 1 << 30), globalFirst);
    EXPECT_EQ(a2.Next(1 << 30), a1);
}
