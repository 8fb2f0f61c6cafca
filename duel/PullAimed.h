#pragma once
// What the bows and the throwers keep alike: they are aimed by a pull given as two screen points,
// taken into the world through the main camera, and shoot along it.
#include "platform/Engine.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Render.h"

class PullAimed : public eng::Component {
public:
    eng::Camera* cam = nullptr;
    eng::Vec2 startPos, currentPos;
    float angle = 0;

    static eng::Vec2 GetForceFrom(eng::Vec2 fromPos, eng::Vec2 toPos) { return fromPos - toPos; }

protected:
    // A screen point in the world, through the main camera (looked up again while there is none).
    eng::Vec2 ToWorld(eng::Vec2 screen) {
        if (!cam) cam = engine().mainCamera();
        return cam ? cam->ScreenToWorldPoint({screen.x, screen.y, 0}).xy() : screen;
    }
};
