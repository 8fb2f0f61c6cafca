#pragma once
// The game's one seeded random generator.
#include <cstdint>
#include <random>

namespace eng {

class Random {
public:
    static void Seed(uint64_t seed) { gen().seed(seed); }
    // Whole number from lo to hi, both included.
    static int RangeInclusive(int lo, int hi) {
        if (hi < lo) return lo;
        return std::uniform_int_distribution<int>(lo, hi)(gen());
    }
    // Whole number from lo up to but not including hi (hi > lo), like an exclusive-top range.
    static int RangeExclusive(int lo, int hi) { return hi <= lo ? lo : RangeInclusive(lo, hi - 1); }
    // Real number from lo to hi, both included.
    static float Range(float lo, float hi) {
        if (hi <= lo) return lo;
        float t = std::uniform_int_distribution<uint32_t>(0, 1u << 24)(gen()) / float(1u << 24);
        return lo + (hi - lo) * t;
    }
    static std::mt19937_64& gen() {
        static std::mt19937_64 g(12345);
        return g;
    }
};

}  // namespace eng
