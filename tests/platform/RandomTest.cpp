#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "platform/Random.h"

using eng::Random;

// A seed means the same numbers with every compiler, library and architecture: the first values of
// each mapping from the engine's default seed, as every build must draw them.
TEST(RandomTest, TheFirstValuesForASeedAreTheSameOnEveryBuild) {
    Random r;
    r.Seed(12345);
    std::vector<int> digits;
    for (int i = 0; i < 8; ++i) digits.push_back(r.RangeInclusive(0, 9));
    EXPECT_EQ(digits, (std::vector<int>{3, 4, 6, 5, 5, 2, 0, 6}));

    r.Seed(12345);
    std::vector<int> whole;
    for (int i = 0; i < 4; ++i) whole.push_back(r.RangeInclusive(INT_MIN, INT_MAX));
    EXPECT_EQ(whole, (std::vector<int>{-611475685, -427595704, 813395152, 256562322}));

    r.Seed(12345);
    std::vector<float> reals;
    for (int i = 0; i < 4; ++i) reals.push_back(r.Range(-5.0f, 5.0f));
    // Exact: 24-bit fractions scaled by 10, each the same float on every build.
    EXPECT_EQ(reals, (std::vector<float>{-1.42370272f, -0.995573997f, 1.89383268f, 0.597355366f}));
}

TEST(RandomTest, RangesStayInsideTheirBoundsAndEmptyOnesGiveTheirStart) {
    Random r;
    r.Seed(7);
    struct Case {
        int lo, hi;
    } cases[] = {{0, 0}, {-3, 4}, {INT_MAX - 1, INT_MAX}, {INT_MIN, INT_MIN + 1}, {INT_MIN, INT_MAX}};
    for (auto c : cases) {
        for (int i = 0; i < 200; ++i) {
            int v = r.RangeInclusive(c.lo, c.hi);
            ASSERT_GE(v, c.lo) << c.lo << ".." << c.hi;
            ASSERT_LE(v, c.hi) << c.lo << ".." << c.hi;
        }
    }
    bool sawHi = false;
    for (int i = 0; i < 200; ++i) sawHi |= r.RangeInclusive(-3, 4) == 4;
    EXPECT_TRUE(sawHi);
    for (int i = 0; i < 200; ++i) ASSERT_LT(r.RangeExclusive(-3, 4), 4);
    EXPECT_EQ(r.RangeInclusive(5, 2), 5);
    EXPECT_EQ(r.RangeExclusive(5, 5), 5);
    EXPECT_EQ(r.Range(2.0f, 2.0f), 2.0f);
    EXPECT_EQ(r.Range(3.0f, 1.0f), 3.0f);
    for (int i = 0; i < 1000; ++i) {
        float f = r.Range(0.0f, 1.0f);
        ASSERT_GE(f, 0.0f);
        ASSERT_LT(f, 1.0f);
    }
}

// A span of 3 * 2^30 values: taking a 32-bit draw modulo the span would give the lowest third twice
// as often as the others (half of all picks instead of a third).
TEST(RandomTest, ASpanThatDoesNotDivideTheDrawsIsPickedWithoutBias) {
    Random r;
    r.Seed(2024);
    const int lo = INT_MIN, hi = int(int64_t(INT_MIN) + 3 * (int64_t(1) << 30) - 1);
    const int n = 30000;
    int lowThird = 0;
    for (int i = 0; i < n; ++i) lowThird += r.RangeInclusive(lo, hi) < int(int64_t(lo) + (int64_t(1) << 30));
    EXPECT_NEAR(double(lowThird) / n, 1.0 / 3, 0.02);
}
