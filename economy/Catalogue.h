#pragma once
// The shop's bows and arrows in one table: each item's name, price and what it adds in a match.
// Everything that counts or indexes the items reads this table: the shop's cards and prices, the
// damage and shot strength a match fights with, and the range of the stored "usedBow" and
// "usedArrow" indices. The art (pictures, string and trail tints, card colours, in scenes/) is
// tied to its sizes with static_assert, so an item is added here and in the art, nowhere else.
// Each list runs cheapest first; index 0 is what every player starts with.
#include <algorithm>
#include <cstdint>
#include <iterator>

struct CatalogueItem {
    const char* name;  // text key of the name on the item's shop card
    int32_t price;     // in coins; 0 for the starting item
    int damage;        // added to the damage of each of the player's arrows
    float power;       // a bow's shot strength multiplier, (index + 1) * 0.5 + 2.5; arrows add none
};

inline constexpr CatalogueItem kBows[] = {
    {"HUNTER", 0, 10, 3.0f},      {"RECURVE", 500, 15, 3.5f}, {"ELVEN", 1200, 20, 4.0f},
    {"COMPOUND", 2500, 25, 4.5f}, {"SUNBOW", 5000, 30, 5.0f},
};
inline constexpr CatalogueItem kArrows[] = {
    {"STEEL", 0, 5, 0},     {"BARBED", 300, 10, 0},   {"LEAF", 800, 15, 0},
    {"RAZOR", 1600, 20, 0}, {"SUNFIRE", 3200, 25, 0},
};

constexpr int kBowCount = static_cast<int>(std::size(kBows));
constexpr int kArrowCount = static_cast<int>(std::size(kArrows));
// Bow i and arrow i make a set that shares a colour, so the colour tables have a row per index of
// the longer list.
constexpr int kCatalogueRanks = std::max(kBowCount, kArrowCount);

// The item at an index, or null outside the list (stored indices are outside input).
inline const CatalogueItem* BowAt(int i) {
    return i >= 0 && i < kBowCount ? &kBows[i] : nullptr;
}
inline const CatalogueItem* ArrowAt(int i) {
    return i >= 0 && i < kArrowCount ? &kArrows[i] : nullptr;
}
