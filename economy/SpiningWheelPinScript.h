#pragma once
// The pointer pin of the prize wheel: it ticks each time a peg of the turning wheel lets go of it,
// and swings as the pegs push past.
#include <string>

#include "platform/Object.h"

class SpiningWheelPinScript : public eng::Component {
public:
    // Name of the last peg the pin left.
    std::string collName;
    // The wheel whose pegs touch the pin (its rotation is the wheel's angle).
    eng::Ref<eng::Object> wheel;
    // The swing, in degrees, at the moment a peg lets go; the pin falls back on a spring.
    float maxSwing = 24;

    void OnEnable() override;
    void Update() override;
    // A peg's contact with the pin ended.
    void OnPegContactExit(const std::string& pegName);

private:
    float lastAngle_ = 0;
    float swing_ = 0;
};
