#include "duel/BowString.h"

#include "duel/ArrowScript.h"
#include "platform/Engine.h"

using namespace eng;

float BowString::Pose(Vec3 midOffset, ArrowScript* arrow, Vec3& midLinePoint) const {
    if (refs.size() < 3) return 0;
    midLinePoint = refs[1]->position() - midOffset * 0.1f;
    Vec2 from = grip ? grip->position().xy() : bow.position().xy();
    float distance = Distance(from, midLinePoint.xy());
    if (line) line->SetPosition(0, refs[0]->position());
    if (animator) animator->SetLayerWeight(1, distance / kFullDrawDistance);
    Vec3 hand = finger ? finger->position() : refs[1]->position();
    if (line) line->SetPosition(1, hand);
    if (arrow) arrow->object().SetPosition(hand);
    if (line) line->SetPosition(2, refs[2]->position());
    return distance;
}

void BowString::Rest() const {
    if (!line || refs.size() < 3) return;
    for (int i = 0; i < 3; ++i)
        if (refs[i]) line->SetPosition(i, refs[i]->position());
}

void FindDragIndicator(const char* name, Ref<Object>& aim, Ref<LineRenderer>& line) {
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
