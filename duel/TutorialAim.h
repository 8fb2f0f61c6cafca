#pragma once
// The line of the tutorial hint: from the hint's own point to the animated hand, so the hint
// draws the pull it asks for.
#include "platform/Object.h"

namespace eng {
class LineRenderer;
}

class TutorialAim : public eng::Component {
public:
    eng::Ref<eng::Object> handTransform;
    eng::LineRenderer* thisLRend = nullptr;

    void Start() override;
    void Update() override;
};
