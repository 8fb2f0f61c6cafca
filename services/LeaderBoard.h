#pragma once
// The online leaderboard of the game services: scores and the board's page. Sign-in and the
// player's picture are handled here too once the menu shows them.
#include <string>

#include "platform/Object.h"

class LeaderBoard : public eng::Component {
public:
    // The player is signed in (mirrors the stored "LogInLeader").
    static inline bool Login = false;

    static void LeaderboardOpen(int i);
    // Sends the score and the board number, joined by "_".
    static void AddScore(std::string AddScore, int whatleaderboard);
};
