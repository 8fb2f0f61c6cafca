#include "economy/PlayerRewards.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "economy/SaveKeys.h"
#include "frontend/UIControl.h"
#include "platform/Settings.h"

namespace PlayerRewards {

void Add(const char* key, int32_t amount) {
    eng::Settings& store = eng::Settings::Current();
    const int64_t held = std::max<int64_t>(0, store.GetInt(key, SaveKeys::intDefault));
    const int64_t sum = std::clamp<int64_t>(held + amount, 0, std::numeric_limits<int32_t>::max());
    store.SetInt(key, static_cast<int32_t>(sum));
    if (std::strcmp(key, SaveKeys::coins) == 0 && UIControl::Instance)
        UIControl::Instance->RefreshCoinDisplay();
}

}  // namespace PlayerRewards
