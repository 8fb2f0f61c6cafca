#pragma once
// How prizes and daily rewards reach the stored counts: read the key without a default, add, write
// back, no flush (the caller's flush point keeps it), through the one saturating reader.
#include <cstdint>

namespace PlayerRewards {

// The coins a rewarded video or rewarded interstitial pays, in the menu and in the shop.
constexpr int32_t kAdCoins = 200;

// One stored count and how much a prize adds to it.
struct Addition {
    const char* key = nullptr;
    int32_t amount = 0;
};

// Adds amount to the stored integer key; a coin addition refreshes the menu's coin label.
void Add(const char* key, int32_t amount);
// Adds each entry that has a key, in order.
template <class List>
void AddAll(const List& additions) {
    for (const Addition& a : additions)
        if (a.key) Add(a.key, a.amount);
}

}  // namespace PlayerRewards
