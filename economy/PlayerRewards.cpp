/*
 * Adds rewards to stored counts, then updates the coin label when a menu exists.
 */
#include "economy/PlayerRewards.h"

#include <cstring>

#include "economy/SaveKeys.h"
#include "economy/SavedValues.h"
#include "frontend/UIControl.h"
#include "platform/Engine.h"

namespace PlayerRewards {

void Add(const char* key, int32_t amount) {
    SavedValues::AddTo(eng::Engine::Get().settings(), key, amount, SaveKeys::intDefault);
    // Compares text, not pointers; the sum is stored before the label refreshes.
    if (std::strcmp(key, SaveKeys::coins) == 0 && UIControl::Instance)
        UIControl::Instance->RefreshCoinDisplay();
}

}  // namespace PlayerRewards
