#pragma once
// An enemy archer's bow (and the right-hand player's in a two-player match): nocks an arrow from
// the enemy arrow template, aims along a pull given as two screen points, and shoots.
#include <vector>

#include "duel/BowString.h"
#include "platform/Animation.h"
#include "platform/Object.h"
#include "platform/Render.h"

class ArrowScript;

class EnemyBow : public DrawnBow {
public:
    eng::Ref<ArrowScript> arrow;

    // The right-hand player's drag indicator (scene object "SecondAim").
    static inline eng::Ref<eng::Object> dragAim;
    static inline eng::Ref<eng::LineRenderer> dragLine;

    void DrawBow(eng::Vec2 _mousePos);
    void AimBow(eng::Vec2 _mousePos);
    void ReleseBow();
    void ShootArrow(eng::Vec2 force);
    void SetLineRendPositionsAndOffsetArrow(eng::Vec3 midOffset);

    void DropArrow();

    void OnEnable() override;
    void OnDisable() override;
};
