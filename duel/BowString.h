#pragma once
// How every bow poses its string: the player's bow and the enemies' bows follow the same steps.
#include <vector>

#include "platform/Animation.h"
#include "platform/Object.h"
#include "platform/Render.h"

class ArrowScript;

// The pull (world units from the grip to the string's middle) at which the draw pose is complete;
// the archer's rig shapes its draw animation around it.
constexpr float kFullDrawDistance = 1.6f;

// Finds a bow's drag indicator by its scene object name once, with the two-point line on it or
// on one of its children.
void FindDragIndicator(const char* name, eng::Ref<eng::Object>& aim, eng::Ref<eng::LineRenderer>& line);

struct BowString {
    std::vector<eng::Object*>& refs;  // top tip, middle at rest, bottom tip
    eng::LineRenderer* line;
    eng::Object* grip;  // where the pull is measured from (the bow itself when missing)
    eng::Object* finger;
    eng::Animator* animator;
    eng::Object& bow;

    // Pulls the string's middle to the drawing hand, carries the nocked arrow there and sets the
    // draw pose by how far the middle is pulled back (midOffset × 0.1 from its rest point).
    // Returns that distance; midLinePoint receives the pulled middle.
    float Pose(eng::Vec3 midOffset, ArrowScript* arrow, eng::Vec3& midLinePoint) const;
    // The three points back on the three reference nodes.
    void Rest() const;
};
