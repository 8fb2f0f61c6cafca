#pragma once
// The prize wheel's numbers: its ten prizes in sector order, where a spin ends, and which sector
// then sits under the pointer. Pure values, so the wheel panel and its tests read the same ones.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "economy/PlayerRewards.h"
#include "platform/Curve.h"

namespace WheelPrizes {

constexpr int sectorCount = 10;
// The price of a spin paid with coins.
constexpr int32_t spinPrice = 400;
// A spin lasts spinSecondsPerStep x 2 or 3 seconds and adds 720 degrees per step.
constexpr int spinSecondsPerStep = 5;
constexpr float fullTurnsPerStep = 720;
// Pause between the wheel stopping and the prize showing.
constexpr float prizeDelay = 1.1f;
// The glow behind a won prize turns this many degrees per second (clockwise).
constexpr float prizeGlowDegreesPerSecond = 5;

enum class Display { Item, Coins, Jackpot };
enum class Item { None, Heal, Shield, Freeze };

using PlayerRewards::Addition;

struct Prize {
    const char* log;               // the diagnostic line written first
    Display display;               // which prize panel shows it
    int32_t shown;                 // the number in the amount label ("X 350"); 0 for the jackpot
    Item item;                     // the picture of an item prize
    std::array<Addition, 3> adds;  // in order; unused entries have no key
};

// Indexed by the sector that ends under the pointer.
extern const std::array<Prize, sectorCount> table;

// The prize of a sector, or nullptr outside 0..9 (such a sector adds nothing).
const Prize* PrizeFor(int sector);
// "X 350".
std::string AmountText(const Prize& p);

// Degrees per sector: 360 divided by the number of sectors in whole numbers.
float AnglePerItem(int sectors);
// An angle brought into 0 (included) to 360 (excluded).
float Normalized(float degrees);
// The sector under the pointer at a wheel angle: the nearest whole number of sectors. An angle
// just below 360 is a hair short of a full turn, so it shows sector 0, not a sector 10 that has no
// prize.
int SectorUnderPointer(float wheelAngle, int sectors);

// One spin, decided before it starts.
struct Spin {
    float duration = 0;  // seconds
    float start = 0;     // wheel angle at the start, 0 to below 360
    float turn = 0;      // degrees turned, towards smaller angles
    float end() const { return start - turn; }
};
// randomTime is 2 or 3, itemNumber 0..sectors-1, shorten (the one-in-three draw) takes one sector
// off the turn.
Spin PlanSpin(float startAngle, int randomTime, int itemNumber, bool shorten, float anglePerItem);
// The wheel angle after elapsed seconds of a spin, along the curve; exactly the end once the
// duration has passed.
float AngleAt(const Spin& s, float elapsed, const eng::AnimationCurve& curve);

// Pegs sit between the sectors; the pin touches a peg while it is within pegHalfWidth degrees of
// the pointer. Peg k is the one between sectors k - 1 and k.
constexpr float pegHalfWidth = 7;
// How far (degrees, signed) the nearest peg is from the pin at a wheel angle; within
// +-pegHalfWidth the pin is touched.
float PegOffset(float wheelAngle, int sectors);
// The pegs whose contact with the pin ended while the wheel turned from one angle to another, in
// the order they left it. Counted from the angles alone, so a fast frame that skips over a peg
// still counts it, at any frame rate.
std::vector<int> PegsLeft(float fromAngle, float toAngle, int sectors);

// The easing curves of the wheel; entry 2 drives every spin: a short wind-up, then a long
// slowing down to rest.
const std::array<eng::AnimationCurve, 3>& Curves();
constexpr int spinCurve = 2;

}  // namespace WheelPrizes
