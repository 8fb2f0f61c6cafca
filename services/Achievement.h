#pragma once
// Unlocks, advances and shows achievements through the host activity. Achievements are named to
// the host by their number in PlayServicesScript's table.
#include "platform/Object.h"

class Achievement : public eng::Component {
public:
    // Lives on the scene object named "Ads"; the duel finds it there by name for each unlock.
    static constexpr const char* objectName = "Ads";

    void UnlockAch(int i);
    static void IncrementAch(int i, int amount);
    static void ShowAch();
    // Counters kept in the stored settings; nothing in the game calls them.
    static void AdCountKill();
    static void AdCountHead();
};
