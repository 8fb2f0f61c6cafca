#include "economy/SpiningWheelPinScript.h"

#include <cmath>

#include "economy/WheelPrizes.h"
#include "frontend/AudioManager.h"
#include "platform/Engine.h"

void SpiningWheelPinScript::OnEnable() {
    if (auto* w = wheel.get()) lastAngle_ = w->localRotation();
    swing_ = 0;
    object().SetLocalRotation(0);
}

void SpiningWheelPinScript::Update() {
    auto* w = wheel.get();
    if (!w) return;
    const float angle = w->localRotation();
    const int sectors = WheelPrizes::sectorCount;
    // The panel puts the wheel at a new start angle when it opens: a jump, not a turn.
    const bool jumped = std::fabs(angle - lastAngle_) > 180;
    if (!jumped)
        for (int peg : WheelPrizes::PegsLeft(lastAngle_, angle, sectors))
            OnPegContactExit("Peg" + std::to_string(peg));
    const float turning = jumped ? 0 : angle - lastAngle_;
    lastAngle_ = angle;

    // Pushed along with the pegs while one touches the tip; a spring brings it back.
    const float offset = WheelPrizes::PegOffset(angle, sectors);
    float pushed = 0;
    if (std::fabs(offset) < WheelPrizes::pegHalfWidth && turning != 0) {
        const float progress = turning < 0
                                   ? (WheelPrizes::pegHalfWidth - offset) / (2 * WheelPrizes::pegHalfWidth)
                                   : (WheelPrizes::pegHalfWidth + offset) / (2 * WheelPrizes::pegHalfWidth);
        pushed = maxSwing * progress * (turning < 0 ? 1 : -1);
    }
    swing_ *= std::exp(-14 * engine().time.deltaTime);
    if (std::fabs(pushed) > std::fabs(swing_)) swing_ = pushed;
    object().SetLocalRotation(swing_);
}

void SpiningWheelPinScript::OnPegContactExit(const std::string& pegName) {
    if (pegName == collName) return;
    collName = pegName;
    if (AudioManager::Instance) AudioManager::Instance->PlaySpinSound();
}
