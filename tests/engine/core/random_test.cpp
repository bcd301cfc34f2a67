/*
 * Checks the range and repeatability of Random's draws. The seeds are fixed, so a run that passes
 * once draws the same numbers again.
 */
#include "engine/core/random.h"

#include <algorithm>
#include <array>
#include <gtest/gtest.h>
#include <numeric>
#include <set>

using namespace engine;

namespace {

TEST(RandomTest, IntegerDrawsExcludeTheUpperBound) {
    Random r(7);
    std::set<int> seen;
    // 2000 draws over 25 values give about 80 of each, enough for each value to turn up.
    for (int i = 0; i < 2000; ++i) {
        int v = r.range(20, 45);
        ASSERT_GE(v, 20);
        ASSERT_LT(v, 45);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 25u); // every value from 20 to 44 comes up
    // An empty or reversed range yields its first argument.
    EXPECT_EQ(r.range(3, 3), 3);
    EXPECT_EQ(r.range(5, 2), 5);
    for (int i = 0; i < 100; ++i) {
        ASSERT_EQ(r.range(0, 1), 0);
    }
}

TEST(RandomTest, FloatDrawsStayWithinBothEnds) {
    Random r(3);
    float lo = 1, hi = 0;
    for (int i = 0; i < 20000; ++i) {
        float v = r.range(-0.5f, 0.5f);
        ASSERT_GE(v, -0.5f);
        ASSERT_LE(v, 0.5f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    // Both ends must be approached, so a generator stuck near the middle fails.
    EXPECT_LT(lo, -0.49f);
    EXPECT_GT(hi, 0.49f);
    EXPECT_FLOAT_EQ(r.range(2.0f, 2.0f), 2.0f);
}

TEST(RandomTest, SameSeedSameSequenceAndShuffleIsAPermutation) {
    Random a(42), b(42);
    for (int i = 0; i < 50; ++i) {
        ASSERT_EQ(a.range(0, 1000), b.range(0, 1000));
    }
    std::array<int, 12> items{};
    std::iota(items.begin(), items.end(), 0);
    auto copy = items;
    // Both generators have made the same 50 draws by now, so their shuffles must agree too.
    a.shuffle(std::span<int>(items));
    b.shuffle(std::span<int>(copy));
    EXPECT_EQ(items, copy);
    // Sorting back to 0..11 proves that no item was lost or doubled.
    std::array<int, 12> sorted = items;
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(sorted[static_cast<std::size_t>(i)], i);
    }
}

} // namespace
