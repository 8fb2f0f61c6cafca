#pragma once
// The player's bow: nocks an arrow when the draw begins, turns with the drag, pulls the string
// and the archer's draw pose with the pull, and looses the arrow with a force from the drag.
#include <vector>

#include "duel/BowString.h"
#include "platform/Animation.h"
#include "platform/Engine.h"
#include "platform/Object.h"
#include "platform/Render.h"

class ArrowScript;

class BowControl : public DrawnBow {
public:
    eng::Template arrowPrefab;
    eng::Ref<ArrowScript> newArrow;
    std::vector<eng::PictureRef> arrowsSprites;
    int usedArrow = 0;

    // The drag indicator shared by all player bows (scene object "Aim") and its two-point line.
    static inline eng::Ref<eng::Object> dragAim;
    static inline eng::Ref<eng::LineRenderer> dragLine;
    static inline float bowPower = 3;
    static inline eng::Vec3 vel;

    // Shot multiplier of a bow by its catalogue index; an index outside it shoots like the first bow.
    static float PowerOf(int bowIndex);

    void DrawBow(eng::Vec2 _mousePos);
    void AimBow(eng::Vec2 _mousePos);
    void ReleseBow();
    void ShootArrow(eng::Vec2 force);
    void SetLineRendPositionsAndOffsetArrow(eng::Vec3 midOffset);

    void DestroyCurrentArrow();
    void DropArrow();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};
