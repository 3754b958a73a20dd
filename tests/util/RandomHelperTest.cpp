/*
 * Checks random helpers that draw from one shared, seedable generator. Where a result depends on a
 * single uniform draw u, the test seeds, reads u, seeds again with the same number and compares
 * the helper with a formula in u. Where that is impractical it draws many times and checks limits,
 * coverage or that no element is lost. Since the generator is shared, the order of seeding and
 * drawing matters: one extra draw in between shifts all later results.
 */
#include "util/RandomHelper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <set>
#include <vector>

#include "platform/core/Random.h"

namespace canopy {
namespace {

// The first draw a seed gives: replaying a seed lets a test know the u a helper is about to see.
float FirstDraw(int seed) {
    // This uses up the draw it returns, so callers must set the same seed again before calling the
    // helper; otherwise the helper would work from the second draw.
    RandomHelper::SetSeed(seed);
    return RandomHelper::Range01();
}

// Takes a copy, so the caller's order survives and results can be compared regardless of order.
std::vector<int> Sorted(std::vector<int> v) {
    std::sort(v.begin(), v.end());
    return v;
}

TEST(RandomHelperTest, SeedRestartsTheSharedGeneratorWhichAHeldReferenceKeepsDrawingFrom) {
    RandomHelper::Generator& held = RandomHelper::random();
    RandomHelper::SetSeed(42);
    std::vector<float> first;
    first.reserve(8);
    for (int i = 0; i < 8; ++i) {
        first.push_back(RandomHelper::Range01());
    }
    RandomHelper::SetSeed(42);
    EXPECT_EQ(&RandomHelper::random(), &held) << "a reference taken before the seed stays good";
    // The held reference takes the first value and the helper carries on with the second, which
    // shows that both advance one state.
    EXPECT_EQ(held.NextFloat(), first[0]);
    for (int i = 1; i < 8; ++i) {
        EXPECT_EQ(RandomHelper::Range01(), first[static_cast<std::size_t>(i)]);
    }
    RandomHelper::SetSeed(43);
    EXPECT_NE(RandomHelper::Range01(), first[0]);
}

TEST(RandomHelperTest, DrawsStayOffTheEngineSource) {
    Random::InitState(7);
    const int expected = Random::Range(0, 1000000);
    Random::InitState(7);
    // If one of these twenty calls took a number from the engine's source, the value after them
    // would no longer be the first one of seed 7.
    for (int i = 0; i < 10; ++i) {
        RandomHelper::Range01();
        RandomHelper::RangeInt(0, 9);
    }
    EXPECT_EQ(Random::Range(0, 1000000), expected);
}

TEST(RandomHelperTest, NumberDrawsMapOneUniformDraw) {
    for (int seed = 0; seed < 50; ++seed) {
        const float u = FirstDraw(seed);
        ASSERT_GE(u, 0.0f);
        ASSERT_LT(u, 1.0f);
        RandomHelper::SetSeed(seed);
        // For example, u = 0.25 gives 2 + 4 * 0.25 = 3.
        EXPECT_FLOAT_EQ(RandomHelper::Range(2, 6), 2 + 4 * u);
        RandomHelper::SetSeed(seed);
        EXPECT_FLOAT_EQ(RandomHelper::Range0ToMax(10), 10 * u);
        RandomHelper::SetSeed(seed);
        // This one falls as u grows: 3 at u = 0, 0 at u = 0.5, and towards -3 as u nears 1.
        EXPECT_FLOAT_EQ(RandomHelper::RangeMinuseXToPluseX(3), 3 - 6 * u);
        RandomHelper::SetSeed(seed);
        // The comparison is strict, so a draw of exactly 0.5 gives -1.
        EXPECT_EQ(RandomHelper::GetRandomSign(), u > 0.5f ? 1 : -1);
        RandomHelper::SetSeed(seed);
        EXPECT_EQ(RandomHelper::RandomBool(0.3f), u < 0.3f);
    }
    RandomHelper::SetSeed(1);
    // Since u lies in [0, 1), u < 0 cannot hold and u < 1 must hold, so chances 0 and 1 are
    // certain whatever is drawn.
    for (int i = 0; i < 200; ++i) {
        EXPECT_FALSE(RandomHelper::RandomBool(0));
        EXPECT_TRUE(RandomHelper::GetRandomBool(1));
    }
}

TEST(RandomHelperTest, IntegerDrawsCoverTheirRangeAndNoMore) {
    RandomHelper::SetSeed(3);
    std::set<int> seen;
    std::set<int> indices;
    // RangeInt includes its upper bound, while RandIndex and Next stop one short of their
    // argument. The assertions guard the limits, and the sets afterwards show that no value in
    // between is skipped.
    for (int i = 0; i < 2000; ++i) {
        const int v = RandomHelper::RangeInt(3, 5);
        ASSERT_GE(v, 3);
        ASSERT_LE(v, 5);
        seen.insert(v);
        const int index = RandomHelper::RandIndex(4);
        ASSERT_GE(index, 0);
        ASSERT_LT(index, 4);
        indices.insert(index);
        const int n = RandomHelper::random().Next(7);
        ASSERT_GE(n, 0);
        ASSERT_LT(n, 7);
    }
    EXPECT_EQ(seen, (std::set<int>{3, 4, 5}));
    EXPECT_EQ(indices, (std::set<int>{0, 1, 2, 3}));
    // Equal bounds leave a single possible value.
    EXPECT_EQ(RandomHelper::RangeInt(-2, -2), -2);
    // Near the top of the integer range single precision would round up past the greatest value.
    for (int i = 0; i < 200; ++i) {
        EXPECT_LE(RandomHelper::RangeInt(2147483000, 2147483647), 2147483647);
    }
}

TEST(RandomHelperTest, WeightedPairsFollowTheDraw) {
    // [1, 10, 3, 20]: item 10 for u below 0.25, item 20 otherwise.
    bool sawLow = false;
    bool sawHigh = false;
    for (int seed = 0; seed < 200; ++seed) {
        const float u = FirstDraw(seed);
        RandomHelper::SetSeed(seed);
        // The pairs are weight then item. The threshold is u times the total weight 4, and the
        // first running total above it wins: u = 0.2 gives 0.8, below 1, so item 10; u = 0.25
        // gives exactly 1, which 1 does not exceed, so item 20.
        const int item = RandomHelper::GetRandomItem({1, 10, 3, 20});
        EXPECT_EQ(item, u < 0.25f ? 10 : 20) << "u " << u;
        RandomHelper::SetSeed(seed);
        EXPECT_EQ(RandomHelper::GetRandomItemInList({1, 10, 3, 20}), item);
        (u < 0.25f ? sawLow : sawHigh) = true;
    }
    // Without these two checks the loop could pass with seeds that reach just one of the items.
    EXPECT_TRUE(sawLow);
    EXPECT_TRUE(sawHigh);

    struct Case {
        std::vector<int> pairs;
        int item;
    };
    const Case cases[] = {
        {{5}, 0},  // at most one element
        {{}, 0},
        {{0, 10, 0, 20}, 0},   // no weight: no running total ever exceeds the threshold
        {{0, 10, 4, 20}, 20},  // a zero weight is never picked while others weigh
        {{4, 10, 2}, 10},      // a trailing half pair is ignored
    };
    RandomHelper::SetSeed(5);
    for (const Case& c : cases) {
        // The draws run on without a new seed, because the answer in these cases must not depend
        // on u.
        for (int i = 0; i < 20; ++i) {
            EXPECT_EQ(RandomHelper::GetRandomItem(c.pairs), c.item) << ::testing::PrintToString(c.pairs);
        }
    }
}

TEST(RandomHelperTest, WeightedIndexFollowsTheDraw) {
    bool sawFirst = false;
    bool sawSecond = false;
    for (int seed = 0; seed < 200; ++seed) {
        const float u = FirstDraw(seed);
        RandomHelper::SetSeed(seed);
        // Weights [1, 3]: index 0 while 1 >= 4u.
        const int index = RandomHelper::GetIndexByRateArray({1, 3});
        // Here equality is enough, unlike with the weighted pairs: u = 0.25 makes the threshold 1,
        // and 1 >= 1 still picks index 0.
        EXPECT_EQ(index, 1.0f >= 4 * u ? 0 : 1) << "u " << u;
        (index == 0 ? sawFirst : sawSecond) = true;
    }
    EXPECT_TRUE(sawFirst);
    EXPECT_TRUE(sawSecond);

    RandomHelper::SetSeed(9);
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(RandomHelper::GetIndexByRateArray({1, 0, 0}), 0);
        EXPECT_EQ(RandomHelper::GetIndexByRateArray({0, 0, 0}), 0);  // all zero still picks the first
        // A draw of exactly 0 would make the threshold 0 and pick index 0 even here; the fixed
        // seed keeps the outcome repeatable.
        EXPECT_EQ(RandomHelper::GetIndexByRateArray({0, 0, 5}), 2);
    }
    // With no weights there is no valid index, so callers must check for -1 before using the
    // result.
    EXPECT_EQ(RandomHelper::GetIndexByRateArray({}), -1);
}

TEST(RandomHelperTest, ShufflesAndPermutationsKeepEveryElement) {
    const std::vector<int> original{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    bool moved = false;
    for (int seed = 0; seed < 5; ++seed) {
        RandomHelper::SetSeed(seed);
        std::vector<int> a = original;
        RandomHelper::Shuffle(a);
        EXPECT_EQ(Sorted(a), original);
        std::vector<int> b = original;
        RandomHelper::ShuffleT(b);
        EXPECT_EQ(Sorted(b), original);
        // A shuffle may legitimately return the original order, so movement is required once over
        // all seeds and not for each of them.
        moved = moved || a != original || b != original;
    }
    EXPECT_TRUE(moved);

    RandomHelper::SetSeed(11);
    const std::vector<int> perm = RandomHelper::CreateRandIntArray(3, 7);
    // Both bounds are included, so 3 to 7 yields five numbers, each of them once.
    EXPECT_EQ(Sorted(perm), (std::vector<int>{3, 4, 5, 6, 7}));
    EXPECT_EQ(RandomHelper::CreateRandIntArray(2, 2), (std::vector<int>{2}));
    // An upper bound below the lower one gives an empty result and no exception.
    EXPECT_TRUE(RandomHelper::CreateRandIntArray(5, 4).empty());

    // The first pick of CreateRandIntArray is pool[floor(u * 5)].
    for (int seed = 0; seed < 20; ++seed) {
        const float u = FirstDraw(seed);
        RandomHelper::SetSeed(seed);
        // For example, u = 0.5 gives floor(2.5) = 2, so the first pick is 12. Later elements need
        // further draws, which FirstDraw does not supply.
        EXPECT_EQ(RandomHelper::CreateRandIntArray(10, 14)[0], 10 + static_cast<int>(u * 5));
    }
}

TEST(RandomHelperTest, ExtractionRemovesWhatItReturns) {
    RandomHelper::SetSeed(21);
    std::vector<int> list{10, 20, 30, 40, 50};
    const int one = RandomHelper::RandExtract(list);
    EXPECT_EQ(list.size(), 4u);
    // A count of zero proves the removal because the values in the list are distinct.
    EXPECT_EQ(std::count(list.begin(), list.end(), one), 0);

    std::vector<int> picked = RandomHelper::RandGetElement(list, 3);
    EXPECT_EQ(picked.size(), 3u);
    EXPECT_EQ(list.size(), 1u);
    // The first extraction, the three picked and the one left over must together rebuild the
    // original five, so nothing was lost or returned twice.
    picked.push_back(one);
    picked.push_back(list[0]);
    EXPECT_EQ(Sorted(picked), (std::vector<int>{10, 20, 30, 40, 50}));

    std::vector<int> small{1, 2};
    // Asking for more than there is returns what there is and empties the list, which the throwing
    // call below relies on.
    EXPECT_EQ(Sorted(RandomHelper::RandGetElement(small, 5)), (std::vector<int>{1, 2}));
    EXPECT_TRUE(small.empty());
    EXPECT_THROW(RandomHelper::RandExtract(small), std::out_of_range);
}

TEST(RandomHelperTest, ColoursDirectionsAndPositions) {
    RandomHelper::SetSeed(8);
    // Three separate statements fix the order of the draws. Written as arguments of one Color
    // call, their order would be unspecified in C++.
    const float r = RandomHelper::Range01();
    const float g = RandomHelper::Range01();
    const float b = RandomHelper::Range01();
    RandomHelper::SetSeed(8);
    EXPECT_EQ(RandomHelper::RandColor(), Color(r, g, b, 1));  // drawn red, green, blue

    for (int i = 0; i < 50; ++i) {
        EXPECT_NEAR(RandomHelper::GetRandDir().magnitude(), 1.0f, 1e-5f);
        const Vector2 p = RandomHelper::GetRandPos({-1, 10}, {1, 12});
        EXPECT_TRUE(p.x >= -1 && p.x < 1 && p.y >= 10 && p.y < 12);
        const Vector2 round = RandomHelper::GetRandomRoundPos({3, 4}, 2);
        // Points lie on the circle at distance 2, not inside it.
        EXPECT_NEAR(Vector2::Distance(round, {3, 4}), 2, 1e-4f);
    }
    // A fixed angle of 90 degrees turns (0, Length) to the left.
    const Vector2 left = RandomHelper::GetRandomRoundPosWithAngel({1, 1}, 2, 90, 90);
    // Equal angle limits take chance out: (0, 2) turned by 90 degrees is (-2, 0), and adding the
    // centre (1, 1) gives (-1, 1).
    EXPECT_NEAR(left.x, -1, 1e-5f);
    EXPECT_NEAR(left.y, 1, 1e-5f);
}

}  // namespace
}  // namespace canopy
