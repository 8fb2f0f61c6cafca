/*
 * Steps the body toward one end of its travel on each physics tick and swaps ends when the
 * object's height reaches the turning height. Turning is independent of travel and works with move
 * off.
 */
#include "duel/PlatformController.h"

#include "platform/Engine.h"
#include "platform/Wiring.h"

using namespace eng;

void PlatformController::Awake() {
    float x = object().position().x;
    upPos = {x, isObstacle ? kObstacleTop : kPlatformTop};
    downPos = {x, isObstacle ? kObstacleBottom : kPlatformBottom};
    thisRb = GetComponent<RigidBody>();
    REQUIRE_WIRED(thisRb);
}

void PlatformController::FixedUpdate() {
    if (move) {
        float step = speed * engine().time.fixedDeltaTime;
        Vec2 at = thisRb->bodyPosition();
        if (gotDown) {
            thisRb->MovePosition(MoveTowards(at, upPos, step));
            if (object().position().y >= (isObstacle ? kObstacleTurnTop : kPlatformTurnTop)) gotDown = false;
        } else {
            thisRb->MovePosition(MoveTowards(at, downPos, step));
            if (object().position().y <= (isObstacle ? kObstacleTurnBottom : kPlatformTurnBottom))
                gotDown = true;
        }
    }
    // The angle is added per tick and not scaled by time as speed is, so the turning rate depends
    // on the tick length.
    if (rotate) thisRb->MoveRotation(thisRb->bodyRotation() + angle);
}
