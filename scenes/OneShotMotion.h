#pragma once
// A motion played once over a fixed time each time it is started, on real time (a paused game
// does not hold it), resting at its end the rest of the time. A subclass places its parts at the
// motion's progress and calls Advance from the frame hook it runs in.
#include <algorithm>

#include "platform/Engine.h"
#include "platform/Object.h"

class OneShotMotion : public eng::Component {
protected:
    explicit OneShotMotion(float seconds) : seconds_(seconds) {}

    // Puts the parts where the motion stands: Progress() runs from 0 at the start to 1 at the end.
    virtual void Place() = 0;

    // Starts again from the beginning and places the first frame.
    void Play() {
        t_ = 0;
        Place();
    }
    // Ends at once, leaving the parts where they are.
    void Stop() { t_ = 1; }
    // This frame's real time on and the parts placed there; nothing once the motion has ended.
    void Advance() {
        if (t_ >= 1) return;
        t_ = std::min(1.0f, t_ + engine().time.unscaledDeltaTime / seconds_);
        Place();
    }
    bool Playing() const { return t_ < 1; }
    float Progress() const { return t_; }

private:
    float seconds_;
    float t_ = 1;
};
