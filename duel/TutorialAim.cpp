#include "duel/TutorialAim.h"

#include "platform/Render.h"

void TutorialAim::Start() {
    thisLRend = GetComponent<eng::LineRenderer>();
    if (!thisLRend) return;
    if (thisLRend->positionCount() < 2) thisLRend->SetPositionCount(2);
    thisLRend->SetPosition(0, object().position());
}

void TutorialAim::Update() {
    if (!thisLRend || !handTransform) return;
    thisLRend->SetPosition(1, handTransform->position());
}
