#pragma once
// The one way the game reads a stored integer, and adds to one. The store is outside input: a
// value edited by hand, left by a faulty build or written by another tool must not overflow a sum
// or index past a table. So every read brings the value into its key's range (else the reader's
// default, as if the key were absent) and every addition stops at the bounds instead of wrapping.
#include <cstdint>
#include <string>

namespace eng {
class Settings;
}

namespace SavedValues {

// The store the game keeps its values in: the running engine's settings.
eng::Settings& Store();

// The largest balance, score or count the game keeps.
constexpr int32_t kMaxAmount = 1'000'000'000;

struct Range {
    int32_t lo, hi;
    bool Holds(int64_t v) const { return v >= lo && v <= hi; }
};

// The range of a key's values: amounts (coins, scores, counters, free power-ups, the calendar
// day) 0..kMaxAmount, the equipped indices "usedBow" and "usedArrow" the indices of their list in
// the catalogue (economy/Catalogue.h); switches and ownership flags, which are only compared with
// 0 or 1, take any value.
Range RangeOf(const std::string& key);

// The stored value when it lies in its key's range, else def.
int32_t ReadInt(const eng::Settings& store, const std::string& key, int32_t def);

// a + b, kept within 0..kMaxAmount.
int32_t Add(int32_t a, int32_t b);

// Reads the key (def when absent or out of range), adds amount within 0..kMaxAmount and writes
// the sum back; returns it. Does not flush.
int32_t AddTo(eng::Settings& store, const std::string& key, int32_t amount, int32_t def);

}  // namespace SavedValues
