/*
 * Holds the steps that bows share, from checking their wired parts to posing the string and
 * loosing the shot. WireParts must run first, because Pose, Rest and Loosed use the line and the
 * three nodes without testing them. The drag indicator functions do nothing for an indicator or
 * line that was not found.
 */
#include "duel/BowString.h"

#include "duel/ArrowScript.h"
#include "frontend/AudioManager.h"
#include "match/GameUIControl.h"
#include "platform/Engine.h"
#include "platform/Wiring.h"

using namespace eng;

void RequireStringNodes(const Component& bow, const std::vector<Object*>& refs) {
    // The size is checked before the entries, because Pose and Rest read indices 0 to 2 directly.
    if (refs.size() != 3) WiringFault(bow, "lineRendPositions (three nodes)");
    for (Object* o : refs)
        if (!o) WiringFault(bow, "lineRendPositions (three nodes)");
}

void DrawnBow::WireParts() {
    cam = engine().mainCamera();
    if (!lineRend) lineRend = GetComponent<LineRenderer>();
    REQUIRE_WIRED(lineRend);
    RequireStringNodes(*this, lineRendPositions);
    REQUIRE_WIRED(arrowSpawnPoint);
    REQUIRE_WIRED(finger);
    REQUIRE_WIRED(charAnimator);
    REQUIRE_WIRED(armHolder);
    SetDefaultLineRendPositions();
}

// The pulled middle serves only to measure the draw; the line's middle point and the arrow go to
// the hand itself. With the grip at x = 0, the resting middle at -0.8 and an offset of (4, 0), the
// middle moves to -1.2, the distance is 1.2 and the pose weight is 1.2 / 1.6 = 0.75.
float BowString::Pose(Vec3 midOffset, ArrowScript* arrow, Vec3& midLinePoint) const {
    midLinePoint = refs[1]->position() - midOffset * 0.1f;
    Vec2 from = grip ? grip->position().xy() : bow.position().xy();
    float distance = Distance(from, midLinePoint.xy());
    line->SetPosition(0, refs[0]->position());
    if (animator) animator->SetLayerWeight(1, distance / kFullDrawDistance);
    Vec3 hand = finger ? finger->position() : refs[1]->position();
    line->SetPosition(1, hand);
    if (arrow) arrow->object().SetPosition(hand);
    line->SetPosition(2, refs[2]->position());
    return distance;
}

void BowString::Rest() const {
    for (int i = 0; i < 3; ++i) line->SetPosition(i, refs[i]->position());
}

void BowString::Loosed() const {
    if (animator) animator->SetLayerWeight(1, 0);
    line->SetPosition(1, refs[1]->position());
}

void ShowDragIndicator(const Ref<Object>& aim, const Ref<LineRenderer>& line, Vec2 at) {
    Object* a = aim.get();
    if (!a) return;
    a->SetPosition({at.x, at.y, 0});
    if (LineRenderer* l = line.get()) {
        l->SetPosition(0, {at.x, at.y, 0});
        l->SetPosition(1, {at.x, at.y, 0});
    }
    // Switched on after both line points are moved, so the previous drag's line does not show.
    a->SetActive(true);
}

void HideDragIndicator(const Ref<Object>& aim, const Ref<LineRenderer>& line, Vec2 lineEnd) {
    if (LineRenderer* l = line.get()) l->SetPosition(1, {lineEnd.x, lineEnd.y, 0});
    if (Object* a = aim.get()) a->SetActive(false);
}

Vec2 DrawnShotForce(Vec2 force, float forward) {
    float len = force.Length();
    // A force of (-3, 4) has length 5 and is scaled by 4 to (-12, 16); with forward +1 the next
    // step makes it (0, 16). A zero force stays zero, and the len > 0 test keeps it out of the
    // division.
    if (len < kMinForce && !GameUIControl::isTutorial && len > 0) force = force * (kMinForce / len);
    if (force.x * forward < 0) force.x = 0;
    return force;
}

void LooseDrawnShot(ArrowScript* arrow, Vec2 force, float forward) {
    force = DrawnShotForce(force, forward);
    AudioManager::Instance->PlayFireArrowSound();
    if (arrow) arrow->Shoot(force);
}

void FindDragIndicator(const char* name, Ref<Object>& aim, Ref<LineRenderer>& line) {
    // Bows share these references, so the first one to find the object spares the others the
    // search.
    if (aim) return;
    Object* found = Engine::Get().Find(name);
    if (!found) return;
    aim = found;
    line = found->Get<LineRenderer>();
    if (!line) {
        auto lines = found->GetInChildren<LineRenderer>();
        if (!lines.empty()) line = lines[0];
    }
}
