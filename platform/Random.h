#pragma once
// A seeded random generator; the engine owns the game's one (Engine::random).
#include <cstdint>
#include <random>

namespace eng {

class Random {
public:
    void Seed(uint64_t seed) { gen_.seed(seed); }
    // Whole number from lo to hi, both included.
    int RangeInclusive(int lo, int hi) {
        if (hi < lo) return lo;
        return std::uniform_int_distribution<int>(lo, hi)(gen_);
    }
    // Whole number from lo up to but not including hi (hi > lo): picks an index among hi - lo.
    int RangeExclusive(int lo, int hi) { return hi <= lo ? lo : RangeInclusive(lo, hi - 1); }
    // Real number from lo to hi, both included.
    float Range(float lo, float hi) {
        if (hi <= lo) return lo;
        float t = std::uniform_int_distribution<uint32_t>(0, 1u << 24)(gen_) / float(1u << 24);
        return lo + (hi - lo) * t;
    }

private:
    std::mt19937_64 gen_{12345};
};

}  // namespace eng
