#include "platform/Input.h"

#include <algorithm>

namespace eng {

void Input::PointerDown(Vec2 p) {
    pointer_ = p;
    if (!pendingHeld_) pendingDown_ = true;
    pendingHeld_ = true;
}

void Input::PointerMove(Vec2 p) {
    pointer_ = p;
}

void Input::PointerUp() {
    if (pendingHeld_ || held_) pendingUp_ = true;
    pendingHeld_ = false;
}

void Input::TouchEvent(long id, TouchPhase phase, Vec2 p) {
    for (auto& t : pendingTouches_)
        if (t.id == id) {
            t.position = p;
            // A touch that began this frame keeps its Began; an end always wins.
            if (phase == TouchPhase::Ended || t.phase != TouchPhase::Began) t.phase = phase;
            return;
        }
    pendingTouches_.push_back({id, p, phase});
}

void Input::Commit() {
    down_ = pendingDown_;
    up_ = pendingUp_;
    held_ = pendingHeld_;
    pendingDown_ = pendingUp_ = false;
    back_ = backPending_;
    backPending_ = false;
    fullscreen_ = fullscreenPending_;
    fullscreenPending_ = false;
    touches_ = pendingTouches_;
    // Ended touches go away; the others stay, stationary until they move again.
    std::erase_if(pendingTouches_, [](const Touch& t) { return t.phase == TouchPhase::Ended; });
    for (auto& t : pendingTouches_) t.phase = TouchPhase::Stationary;
}

void Input::Reset() {
    *this = Input();
}

}  // namespace eng
