#pragma once
// What every bow does alike: the player's bow and the enemies' bows pose their string, show their
// drag indicator and follow the shot rules with the same steps.
#include <vector>

#include "duel/PullAimed.h"
#include "platform/Animation.h"
#include "platform/Object.h"
#include "platform/Render.h"

class ArrowScript;

// The pull (world units from the grip to the string's middle) at which the draw pose is complete;
// the archer's rig shapes its draw animation around it.
constexpr float kFullDrawDistance = 1.6f;

// A drawn shot lighter than this is raised to it (outside the tutorial), so every shot carries.
constexpr float kMinForce = 20;

// Finds a bow's drag indicator by its scene object name once, with the two-point line on it or
// on one of its children.
void FindDragIndicator(const char* name, eng::Ref<eng::Object>& aim, eng::Ref<eng::LineRenderer>& line);
// Shows the drag indicator at the draw's start, its line collapsed there.
void ShowDragIndicator(const eng::Ref<eng::Object>& aim, const eng::Ref<eng::LineRenderer>& line,
                       eng::Vec2 at);
// Hides it, with the line's loose end put back at lineEnd.
void HideDragIndicator(const eng::Ref<eng::Object>& aim, const eng::Ref<eng::LineRenderer>& line,
                       eng::Vec2 lineEnd);

// The shot rules of a drawn bow: a light pull is raised to kMinForce, and no arrow flies back
// toward its archer (forward is +1 for a bow that shoots to the right, -1 to the left): a
// backward pull shoots straight up or down instead.
eng::Vec2 DrawnShotForce(eng::Vec2 force, float forward);
// Looses a drawn shot by those rules, with the fire sound.
void LooseDrawnShot(ArrowScript* arrow, eng::Vec2 force, float forward);

// Checks a bow's three string reference nodes where the bow starts (a wiring fault otherwise).
void RequireStringNodes(const eng::Component& bow, const std::vector<eng::Object*>& refs);

// The string's line and its three nodes belong to the bow and are checked where the bow starts.
// The parts that belong to the archer's body (grip, finger, animator) may be gone while an enemy's
// dropped bow still lies on the ground, so each is tested at its use.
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
    // After a shot: the draw pose off and the string's middle back at rest.
    void Loosed() const;
};

// The parts every bow is wired to and the string they pose: the player's bow and the enemies'
// bows draw, turn and loose with them alike.
class DrawnBow : public PullAimed {
public:
    // Top tip, middle of the string at rest, bottom tip.
    std::vector<eng::Object*> lineRendPositions;
    eng::Ref<eng::LineRenderer> lineRend;
    eng::Ref<eng::Object> arrowSpawnPoint;
    eng::Ref<eng::Object> finger;
    eng::Ref<eng::Animator> charAnimator;
    eng::Ref<eng::Object> armHolder;
    bool hasArrow = false;
    eng::Vec3 midLinePoint;
    float distance = 0;

    void SetDefaultLineRendPositions() { String().Rest(); }

protected:
    // Where the bow starts: the camera and the string's line (the bow's own when none is wired)
    // found, every part checked, and the string put at rest.
    void WireParts();
    BowString String() {
        return {lineRendPositions, lineRend.get(),     arrowSpawnPoint.get(),
                finger.get(),      charAnimator.get(), object()};
    }
};
