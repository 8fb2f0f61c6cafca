/*
 * Works out where a spin of the prize wheel ends, which sector and prize that gives, and when its
 * pegs touch and leave the pin. PlanSpin fixes the whole spin up front, AngleAt reads the angle
 * along a curve, and SectorUnderPointer with PrizeFor turns an angle into a prize. It keeps no
 * changing state, so equal inputs give equal results.
 */
#include "economy/WheelPrizes.h"

#include <cmath>

#include "economy/SaveKeys.h"

namespace WheelPrizes {

using namespace SaveKeys;

// A row's position is its sector number, so moving a row changes what a landing gives. The shown
// number and the amounts in adds are separate values and have to be changed together.
const std::array<Prize, sectorCount> table = {{
    {"1 X HEALTH", Display::Item, 1, Item::Heal, {{{usedFreeHealth, 1}}}},
    {"350 coins", Display::Coins, 350, Item::None, {{{coins, 350}}}},
    {"3X SHIELD", Display::Item, 3, Item::Shield, {{{usedFreeShield, 3}}}},
    {"450 coins", Display::Coins, 450, Item::None, {{{coins, 450}}}},
    {"4x HEALTH", Display::Item, 4, Item::Heal, {{{usedFreeHealth, 4}}}},
    {"800 coins", Display::Coins, 800, Item::None, {{{coins, 800}}}},
    {"2x health,life,freeze",
     Display::Jackpot,
     0,
     Item::None,
     {{{usedFreeHealth, 2}, {usedFreeFreeze, 2}, {usedFreeShield, 2}}}},
    {"150 coins", Display::Coins, 150, Item::None, {{{coins, 150}}}},
    {"3X freeze", Display::Item, 3, Item::Freeze, {{{usedFreeFreeze, 3}}}},
    {"250 COINS", Display::Coins, 250, Item::None, {{{coins, 250}}}},
}};

const Prize* PrizeFor(int sector) {
    if (sector < 0 || sector >= sectorCount) return nullptr;
    return &table[static_cast<size_t>(sector)];
}

std::string AmountText(const Prize& p) {
    return "X " + std::to_string(p.shown);
}

float AnglePerItem(int sectors) {
    return sectors > 0 ? static_cast<float>(360 / sectors) : 360.0f;
}

// fmod keeps the sign, so -30 becomes 330. A tiny negative angle can round up to exactly 360 when
// 360 is added, which the last line turns into 0.
float Normalized(float degrees) {
    float a = std::fmod(degrees, 360.0f);
    if (a < 0) a += 360;
    return a >= 360 ? 0 : a;
}

int SectorUnderPointer(float wheelAngle, int sectors) {
    if (sectors <= 0) return 0;
    // With 10 sectors, 340 / 36 rounds to 9, while 350 / 36 rounds to 10, which the remainder
    // brings back to 0.
    const int n = static_cast<int>(std::lround(Normalized(wheelAngle) / AnglePerItem(sectors)));
    return n % sectors;
}

Spin PlanSpin(float startAngle, int randomTime, int itemNumber, bool shorten, float anglePerItem) {
    Spin s;
    s.duration = static_cast<float>(spinSecondsPerStep * randomTime);
    s.start = Normalized(startAngle);
    const float total = anglePerItem * 2 * itemNumber + fullTurnsPerStep * randomTime;
    // The end comes out as 2 * start - total. From 36 with randomTime 2 and itemNumber 3, total is
    // 216 + 1440 = 1656, turn is 1620 and the end is -1584, which is 216 or sector 6; shortened,
    // it is sector 7.
    s.turn = total - s.start - (shorten ? anglePerItem : 0);
    return s;
}

float AngleAt(const Spin& s, float elapsed, const eng::AnimationCurve& curve) {
    if (s.duration <= 0 || elapsed >= s.duration) return s.end();
    return s.start - s.turn * curve.Evaluate(elapsed / s.duration);
}

namespace {
float Wrapped180(float a) {
    a = Normalized(a + 180) - 180;
    return a;
}
}  // namespace

float PegOffset(float wheelAngle, int sectors) {
    const float step = AnglePerItem(sectors);
    // Peg k touches the pin at the wheel angle step * k - step / 2.
    const float u = Normalized(wheelAngle + step / 2);
    return Wrapped180(u - step * std::round(u / step));
}

// A peg leaving exactly at fromAngle counts and one leaving exactly at toAngle does not, so
// back-to-back calls count it once. From 0 to -30 with 10 sectors, peg 0 leaves at -25.
std::vector<int> PegsLeft(float fromAngle, float toAngle, int sectors) {
    std::vector<int> out;
    if (sectors <= 0 || fromAngle == toAngle) return out;
    const double step = AnglePerItem(sectors), half = step / 2, w = pegHalfWidth;
    // m runs on past a full turn and below zero; -1 becomes peg 9 of 10.
    auto peg = [sectors](long long m) { return static_cast<int>(((m % sectors) + sectors) % sectors); };
    if (toAngle < fromAngle) {
        // Turning clockwise, peg m lets go of the pin at step * m - half - w.
        const long long hi = static_cast<long long>(std::floor((fromAngle + half + w) / step));
        const long long lo = static_cast<long long>(std::floor((toAngle + half + w) / step)) + 1;
        for (long long m = hi; m >= lo && out.size() < 1000; --m) out.push_back(peg(m));
    } else {
        const long long lo = static_cast<long long>(std::ceil((fromAngle + half - w) / step));
        const long long hi = static_cast<long long>(std::ceil((toAngle + half - w) / step)) - 1;
        for (long long m = lo; m <= hi && out.size() < 1000; ++m) out.push_back(peg(m));
    }
    return out;
}

const std::array<eng::AnimationCurve, 3>& Curves() {
    // The spin curve: at rest at 0, up to speed by 8 % of the time (a tenth of the turn done), then
    // a Hermite slope that falls steadily to rest at 1. Both segments stay within the monotone range
    // of their slopes, so the wheel never turns back.
    static const std::array<eng::AnimationCurve, 3> curves = {
        eng::AnimationCurve::Linear(), eng::AnimationCurve::EaseInOut(),
        eng::AnimationCurve({{0, 0, 0, 0}, {0.08f, 0.1f, 2.0f, 2.0f}, {1, 1, 0, 0}})};
    return curves;
}

}  // namespace WheelPrizes
