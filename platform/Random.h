#pragma once
// A seeded random generator; the engine owns the game's one (Engine::random).
// The standard library's distributions are left to each library to define, so a seed would mean a
// different match with each one; the ranges and reals here are our own mapping from the engine's
// 64-bit draws, the same on every compiler, library and architecture.
#include <cstdint>
#include <random>

namespace eng {

class Random {
public:
    void Seed(uint64_t seed) { gen_.seed(seed); }
    // Whole number from lo to hi, both included.
    int RangeInclusive(int lo, int hi) {
        if (hi < lo) return lo;
        uint64_t span = uint64_t(int64_t(hi) - int64_t(lo)) + 1;  // 1 .. 2^32
        uint32_t pick = span > UINT32_MAX ? Next32() : Below(uint32_t(span));
        return int(int64_t(lo) + int64_t(pick));
    }
    // Whole number from lo up to but not including hi (hi > lo): picks an index among hi - lo.
    int RangeExclusive(int lo, int hi) { return hi <= lo ? lo : RangeInclusive(lo, hi - 1); }
    // Real number from lo up to hi: the top 24 bits of a draw, as a fraction in [0, 1), scale the
    // span (hi itself only where the product rounds up to it).
    float Range(float lo, float hi) {
        if (hi <= lo) return lo;
        float t = float(gen_() >> 40) * (1.0f / float(1u << 24));
        return lo + (hi - lo) * t;
    }

private:
    uint32_t Next32() { return uint32_t(gen_() >> 32); }
    // Uniform in [0, n) for n >= 1, without modulo bias: the high half of a 32x32 product, drawing
    // again only when the low half falls in the few values that would favour some results
    // (Lemire's method).
    uint32_t Below(uint32_t n) {
        uint64_t m = uint64_t(Next32()) * n;
        if (uint32_t(m) < n) {
            uint32_t threshold = uint32_t(0u - n) % n;  // 2^32 mod n
            while (uint32_t(m) < threshold) m = uint64_t(Next32()) * n;
        }
        return uint32_t(m >> 32);
    }

    std::mt19937_64 gen_{12345};
};

}  // namespace eng
