#pragma once
// A touch region whose drags a script answers: on waking it finds the object's drag region (or
// adds one) and hands each drag's start, moves and end to the script.
#include "platform/Object.h"
#include "platform/UI.h"

class DragRegionScript : public eng::Component {
public:
    void Awake() override {
        auto* region = GetComponent<eng::UIDragRegion>();
        if (!region) region = object().Add<eng::UIDragRegion>();
        region->onBeginDrag = [this](const eng::PointerEvent& ev) { OnBeginDrag(ev); };
        region->onDrag = [this](const eng::PointerEvent& ev) { OnDrag(ev); };
        region->onEndDrag = [this](const eng::PointerEvent& ev) { OnEndDrag(ev); };
    }
    virtual void OnBeginDrag(const eng::PointerEvent& ev) = 0;
    virtual void OnDrag(const eng::PointerEvent& ev) = 0;
    virtual void OnEndDrag(const eng::PointerEvent& ev) = 0;
};
