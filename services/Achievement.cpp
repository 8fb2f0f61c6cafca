/*
 * Passes achievement requests to the host activity as text, and keeps two counters in the stored
 * settings, written out at each count.
 */
#include "services/Achievement.h"

#include <string>

#include "economy/SaveKeys.h"
#include "economy/SavedValues.h"
#include "platform/Engine.h"
#include "platform/Settings.h"

void Achievement::UnlockAch(int i) {
    eng::Engine::Get().CallHost("UnlockAch", std::to_string(i));
}

void Achievement::IncrementAch(int i, int amount) {
    // The number goes first, then the amount: achievement 4 advanced by 10 is sent as "4_10".
    eng::Engine::Get().CallHost("IncrementAch", std::to_string(i) + "_" + std::to_string(amount));
}

void Achievement::ShowAch() {
    eng::Engine::Get().CallHost("ShowAch", std::string());
}

namespace {
void Count(const char* key) {
    auto& s = eng::Engine::Get().settings();
    SavedValues::AddTo(s, key, 1, SaveKeys::AdCountDefault);
    s.Flush();
}
}  // namespace

void Achievement::AdCountKill() {
    Count(SaveKeys::AdCountKill);
}

void Achievement::AdCountHead() {
    Count(SaveKeys::AdCountHead);
}
