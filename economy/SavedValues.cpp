#include "economy/SavedValues.h"

#include <algorithm>
#include <limits>

#include "economy/Catalogue.h"
#include "economy/SaveKeys.h"
#include "platform/Engine.h"
#include "platform/Settings.h"

namespace SavedValues {

eng::Settings& Store() {
    return eng::Engine::Get().settings();
}

Range RangeOf(const std::string& key) {
    using namespace SaveKeys;
    for (const char* k : {coins, bestScore, ScoreForLeaderboard, usedFreeHealth, usedFreeShield,
                          usedFreeFreeze, currentReward, AdCountKill, AdCountHead})
        if (key == k) return {0, kMaxAmount};
    if (key == usedBow) return {0, kBowCount - 1};
    if (key == usedArrow) return {0, kArrowCount - 1};
    return {std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()};
}

int32_t ReadInt(const eng::Settings& store, const std::string& key, int32_t def) {
    if (!store.HasKey(key)) return def;
    // A key that holds text reads as absent, like the store's own reader.
    int32_t v = store.GetInt(key, def);
    return RangeOf(key).Holds(v) ? v : def;
}

int32_t Add(int32_t a, int32_t b) {
    // Both sides come from 32-bit values, so the 64-bit sum itself cannot overflow.
    return static_cast<int32_t>(std::clamp<int64_t>(int64_t{a} + b, 0, kMaxAmount));
}

int32_t AddTo(eng::Settings& store, const std::string& key, int32_t amount, int32_t def) {
    int32_t sum = Add(ReadInt(store, key, def), amount);
    store.SetInt(key, sum);
    return sum;
}

}  // namespace SavedValues
