#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "economy/WheelPrizes.h"

using namespace WheelPrizes;

TEST(WheelPrizes, SectorUnderPointerAtSectorEdges) {
    const struct {
        float angle;
        int sector;
    } cases[] = {{0, 0},       {17.9f, 0}, {18.1f, 1}, {36, 1},     {323.9f, 9}, {341.9f, 9}, {342.1f, 0},
                 {359.99f, 0}, {360, 0},   {-36, 9},   {-0.01f, 0}, {792, 2},    {-2484, 1}};
    for (auto c : cases) EXPECT_EQ(SectorUnderPointer(c.angle, sectorCount), c.sector) << c.angle;
    EXPECT_EQ(PrizeFor(-1), nullptr);
    EXPECT_EQ(PrizeFor(10), nullptr);
    EXPECT_FLOAT_EQ(AnglePerItem(10), 36);
    EXPECT_FLOAT_EQ(AnglePerItem(7), 51);  // whole degrees
}

// The item prizes sit on the even sectors and the coins on the odd ones, which the landing
// distribution relies on.
TEST(WheelPrizes, CoinsOnOddSectorsItemsAndJackpotOnEven) {
    for (int k = 0; k < sectorCount; ++k) {
        const Prize& p = *PrizeFor(k);
        EXPECT_EQ(p.display == Display::Coins, k % 2 == 1) << k;
    }
    EXPECT_EQ(AmountText(*PrizeFor(1)), "X 350");
    EXPECT_EQ(PrizeFor(6)->display, Display::Jackpot);
}

// Every start sector, item number, spin length and shortening: the wheel turns clockwise, for 10
// or 15 s, and stops on (2 x start - 2 x item + 1 when shortened) mod 10.
TEST(WheelPrizes, SpinEndsOnTheSectorTheFormulaGives) {
    std::set<int> evenEnds, oddEnds;
    for (int start = 0; start < sectorCount; ++start)
        for (int item = 0; item < sectorCount; ++item)
            for (int t : {2, 3})
                for (bool shorten : {false, true}) {
                    const Spin s = PlanSpin(36.0f * start, t, item, shorten, 36);
                    EXPECT_FLOAT_EQ(s.duration, 5.0f * t);
                    EXPECT_GT(s.turn, 360);
                    const int end = SectorUnderPointer(s.end(), sectorCount);
                    EXPECT_EQ(end, (((2 * start - 2 * item + (shorten ? 1 : 0)) % 10) + 10) % 10);
                    // The end is a whole number of sectors: the pointer is on a sector's middle.
                    EXPECT_NEAR(std::remainder(s.end(), 36.0f), 0, 1e-3);
                    (shorten ? oddEnds : evenEnds).insert(end);
                }
    EXPECT_EQ(evenEnds, (std::set<int>{0, 2, 4, 6, 8}));
    EXPECT_EQ(oddEnds, (std::set<int>{1, 3, 5, 7, 9}));
}

TEST(WheelPrizes, EasingRunsFromStartToExactEndWithoutTurningBack) {
    const eng::AnimationCurve& curve = Curves()[spinCurve];
    const Spin s = PlanSpin(108, 3, 7, true, 36);
    EXPECT_FLOAT_EQ(AngleAt(s, 0, curve), s.start);
    EXPECT_EQ(AngleAt(s, s.duration, curve), s.end());
    EXPECT_EQ(AngleAt(s, s.duration + 0.3f, curve), s.end());
    float last = AngleAt(s, 0, curve);
    const float dt = 1 / 240.0f;
    for (float t = dt; t < s.duration; t += dt) {
        const float a = AngleAt(s, t, curve);
        EXPECT_LE(a, last + 1e-3f) << t;
        last = a;
    }
    // Slow near the end, so the last pegs tick one by one.
    EXPECT_LT(last - s.end(), 0.5f);
    // The fastest spin (the longest turn in the shorter time): at 60 fps no frame moves the wheel
    // more than the pin's contact with a peg is wide, so the pin swings at every peg it ticks on.
    const Spin worst = PlanSpin(0, 2, 9, false, 36);
    float peak = 0;
    for (float t = 0; t < worst.duration; t += 1 / 60.0f)
        peak = std::max(peak, AngleAt(worst, t, curve) - AngleAt(worst, t + 1 / 60.0f, curve));
    EXPECT_LT(peak, 2 * pegHalfWidth);
}

TEST(WheelPrizes, PegsLeftCountsEveryPegPassedInOrder) {
    // Peg k touches the pin around k x 36 - 18 degrees.
    EXPECT_EQ(PegsLeft(0, -40, sectorCount), (std::vector<int>{0}));
    EXPECT_EQ(PegsLeft(0, -360, sectorCount).size(), 10u);
    EXPECT_EQ(PegsLeft(100, 0, sectorCount), (std::vector<int>{3, 2, 1}));  // one fast frame
    EXPECT_TRUE(PegsLeft(30, 12, sectorCount).empty());                     // peg 1 still touching
    EXPECT_EQ(PegsLeft(10, 50, sectorCount), (std::vector<int>{1}));        // the other way
    // Split into frames of any size, a turn leaves the same pegs as in one go.
    std::vector<int> stepped;
    float a = 720;
    for (int i = 0; i < 236; ++i, a -= 7.25f)
        for (int p : PegsLeft(a, a - 7.25f, sectorCount)) stepped.push_back(p);
    EXPECT_EQ(stepped, PegsLeft(720, a, sectorCount));
    EXPECT_EQ(stepped.size(), 47u);  // 1711 degrees, a peg every 36
}
