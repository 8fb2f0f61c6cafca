/*
 * Fixes one end of the line where the hint stands at Start and moves the other to the hand each
 * frame.
 */
#include "duel/TutorialAim.h"

#include "platform/Render.h"
#include "platform/Wiring.h"

void TutorialAim::Start() {
    thisLRend = GetComponent<eng::LineRenderer>();
    REQUIRE_WIRED(thisLRend);
    REQUIRE_WIRED(handTransform);
    // Update writes point 1, so two must exist.
    if (thisLRend->positionCount() < 2) thisLRend->SetPositionCount(2);
    thisLRend->SetPosition(0, object().position());
}

void TutorialAim::Update() {
    if (!thisLRend) return;  // before its first frame
    thisLRend->SetPosition(1, handTransform->position());
}
