#include "services/LeaderBoard.h"

#include "platform/Engine.h"

void LeaderBoard::LeaderboardOpen(int i) {
    eng::Engine::Get().CallHost("LeaderboardOpen", std::to_string(i));
}

void LeaderBoard::AddScore(std::string AddScore, int whatleaderboard) {
    eng::Engine::Get().CallHost("AddScore", AddScore + "_" + std::to_string(whatleaderboard));
}
