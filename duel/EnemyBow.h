#pragma once
// An enemy archer's bow (and the right-hand player's in a two-player match): nocks an arrow from
// the enemy arrow template, aims along a pull given as two screen points, and shoots.
#include <vector>

#include "duel/BowString.h"
#include "platform/Animation.h"
#include "platform/Object.h"
#include "platform/Render.h"

class ArrowScript;

class EnemyBow : public eng::Component {
public:
    eng::Camera* cam = nullptr;
    // Top tip, middle of the string at rest, bottom tip.
    std::vector<eng::Object*> lineRendPositions;
    eng::Ref<eng::LineRenderer> lineRend;
    eng::Ref<eng::Object> arrowSpawnPoint;
    eng::Ref<eng::Object> finger;
    eng::Ref<eng::Animator> charAnimator;
    eng::Ref<eng::Object> armHolder;
    eng::Ref<ArrowScript> arrow;
    bool hasArrow = false;
    eng::Vec2 startPos, currentPos;
    float angle = 0;
    eng::Vec3 midLinePoint;
    float distance = 0;

    // The right-hand player's drag indicator (scene object "SecondAim").
    static inline eng::Ref<eng::Object> dragAim;
    static inline eng::Ref<eng::LineRenderer> dragLine;

    void DrawBow(eng::Vec2 _mousePos);
    void AimBow(eng::Vec2 _mousePos);
    void ReleseBow();
    void ShootArrow(eng::Vec2 force);
    void SetLineRendPositionsAndOffsetArrow(eng::Vec3 midOffset);
    void SetDefaultLineRendPositions();

    void DropArrow();
    static eng::Vec2 GetForceFrom(eng::Vec2 fromPos, eng::Vec2 toPos) { return fromPos - toPos; }

    void OnEnable() override;
    void OnDisable() override;

private:
    BowString String() {
        return {lineRendPositions, lineRend.get(),     arrowSpawnPoint.get(),
                finger.get(),      charAnimator.get(), object()};
    }
    eng::Vec2 ToWorld(eng::Vec2 screen);
};
