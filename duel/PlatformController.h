#pragma once
// Moves one of the duel's three platforms (the player's, the enemy's, the obstacle between them)
// up and down between two fixed heights and turns it, one step per physics tick.
#include "platform/Object.h"
#include "platform/Physics.h"

class PlatformController : public eng::Component {
public:
    bool isObstacle = false;
    eng::Vec2 upPos, downPos;
    // Direction of travel: true climbs toward upPos, false sinks toward downPos.
    bool gotDown = false;
    eng::RigidBody* thisRb = nullptr;
    bool move = false;
    float speed = 1;
    bool rotate = false;
    float angle = 0;

    // Ends of travel, and the heights at which the direction turns, 0.1 before each end.
    static constexpr float kObstacleTop = 3.9f, kObstacleBottom = -5.3f;
    static constexpr float kPlatformTop = 2.7f, kPlatformBottom = -4.3f;
    static constexpr float kObstacleTurnTop = 3.8f, kObstacleTurnBottom = -5.2f;
    static constexpr float kPlatformTurnTop = 2.6f, kPlatformTurnBottom = -4.2f;

    void Awake() override;
    void FixedUpdate() override;
};
