#include "platform/Input.h"

#include <algorithm>
#include <cmath>
#include <span>

namespace eng {

namespace {

struct KeyMove {
    Key key;
    Vec2 dir;
};
constexpr KeyMove kArrows[] = {
    {Key::Up, {0, 1}}, {Key::Down, {0, -1}}, {Key::Left, {-1, 0}}, {Key::Right, {1, 0}}};
constexpr KeyMove kWasd[] = {{Key::W, {0, 1}}, {Key::S, {0, -1}}, {Key::A, {-1, 0}}, {Key::D, {1, 0}}};
// The keys that loose: one player's, and the left and right player's of two.
constexpr Key kOnePlayerLoose[] = {Key::Space};
constexpr Key kLeftLoose[] = {Key::LeftShift};
constexpr Key kRightLoose[] = {Key::RightShift, Key::Enter};

// Whole pixels, as a mouse reports them, so a recorded virtual finger replays exactly.
Vec2 Pixel(Vec2 p) {
    return {std::round(p.x), std::round(p.y)};
}

}  // namespace

void Input::PointerDown(Vec2 p) {
    stirred_ = true;
    Record(InputRecord::Down, p);
    pointer_ = p;
    if (!pendingHeld_) pendingDown_ = true;
    pendingHeld_ = true;
}

void Input::PointerMove(Vec2 p) {
    stirred_ = true;
    Record(InputRecord::Move, p);
    pointer_ = p;
}

void Input::PointerUp() {
    stirred_ = true;
    Record(InputRecord::Up);
    if (pendingHeld_ || held_) pendingUp_ = true;
    pendingHeld_ = false;
}

void Input::TouchEvent(long id, TouchPhase phase, Vec2 p) {
    stirred_ = true;
    Record(InputRecord::Touch, p, id, phase);
    for (auto& t : pendingTouches_)
        if (t.id == id) {
            t.position = p;
            // A touch that began this frame keeps its Began; an end always wins.
            if (phase == TouchPhase::Ended || t.phase != TouchPhase::Began) t.phase = phase;
            return;
        }
    pendingTouches_.push_back({id, p, phase});
}

void Input::KeyEvent(Key k, bool down) {
    stirred_ = true;
    const std::size_t i = Index(k);
    if (i >= pendingKeys_.held.size()) return;
    if (down && !pendingKeys_.held[i]) pendingKeys_.pressed[i] = true;
    pendingKeys_.held[i] = down;
}

void Input::PadButtonEvent(int slot, PadButton b, bool down) {
    stirred_ = true;
    const std::size_t i = Index(b);
    if (!ValidSlot(slot) || i >= pendingPads_[slot].held.size()) return;
    Pad& p = pendingPads_[slot];
    if (down && !p.held[i]) p.pressed[i] = true;
    // B is a pad's back key.
    if (down && !p.held[i] && b == PadButton::B) Back();
    p.held[i] = down;
}

void Input::PadAxisEvent(int slot, PadAxis a, float value) {
    stirred_ = true;
    const std::size_t i = Index(a);
    if (!ValidSlot(slot) || i >= pendingPads_[slot].axes.size() || !std::isfinite(value)) return;
    pendingPads_[slot].axes[i] = a == PadAxis::RightTrigger ? Clamp(value, 0, 1) : Clamp(value, -1, 1);
}

void Input::PadGone(int slot) {
    stirred_ = true;
    if (ValidSlot(slot)) pendingPads_[slot] = Pad{};
}

void Input::SetFingerSpot(int side, std::optional<FingerSpot> spot) {
    stirred_ = true;
    if (ValidSide(side)) spots_[side] = spot;
}

void Input::FingerDown(int side, Vec2 p) {
    Finger& f = fingers_[side];
    f.down = true;
    f.at = p;
    f.heldFor = 0;
    pendingVirtualPress_ = true;
    if (spots_[side]->touchId < 0)
        PointerDown(Pixel(p));
    else
        TouchEvent(spots_[side]->touchId, TouchPhase::Began, Pixel(p));
}

void Input::FingerMove(int side, Vec2 p) {
    Finger& f = fingers_[side];
    const bool moved = Pixel(p) != Pixel(f.at);
    f.at = p;
    if (!moved) return;
    if (spots_[side]->touchId < 0)
        PointerMove(Pixel(p));
    else
        TouchEvent(spots_[side]->touchId, TouchPhase::Moved, Pixel(p));
}

void Input::FingerUp(int side) {
    Finger& f = fingers_[side];
    // The spot may be gone already: the finger lifts the way it went down.
    if (f.touchId < 0) {
        PointerMove(Pixel(f.at));
        PointerUp();
    } else {
        TouchEvent(f.touchId, TouchPhase::Ended, Pixel(f.at));
    }
    f = Finger{};
}

void Input::DriveFinger(int side, float dt) {
    Finger& f = fingers_[side];
    if (!spots_[side]) {
        if (f.down) FingerUp(side);
        return;
    }
    const FingerSpot& spot = *spots_[side];
    const bool twoPlayers = spots_[1].has_value();
    // One player aims with either set of keys and any pad; two players each with their own. Read
    // straight from the tables: nothing is built per frame.
    Vec2 step, run;
    bool keyPressed = false, keyHeld = false;
    auto read = [&](std::span<const KeyMove> moves) {
        for (const KeyMove& m : moves) {
            if (pendingKeys_.pressed[Index(m.key)]) step += m.dir, keyPressed = true;
            if (pendingKeys_.held[Index(m.key)]) run += m.dir, keyHeld = true;
        }
    };
    if (!twoPlayers || side == 0) read(kWasd);
    if (!twoPlayers || side == 1) read(kArrows);
    const std::span<const Key> releases = !twoPlayers ? std::span<const Key>(kOnePlayerLoose)
                                          : side == 0 ? std::span<const Key>(kLeftLoose)
                                                      : std::span<const Key>(kRightLoose);
    bool release = false;
    for (Key k : releases) release = release || pendingKeys_.pressed[Index(k)];
    Vec2 stick;
    bool padDraws = false;
    for (int slot = 0; slot < kPadSlots; ++slot) {
        if (twoPlayers && slot != side) continue;
        const Pad& p = pendingPads_[slot];
        stick += {p.axes[Index(PadAxis::LeftX)], p.axes[Index(PadAxis::LeftY)]};
        padDraws = padDraws || p.held[Index(PadButton::A)] ||
                   p.axes[Index(PadAxis::RightTrigger)] > FingerSpeeds::kTriggerDraws;
    }

    const Vec2 screen{std::max(1.0f, spot.screen.x), std::max(1.0f, spot.screen.y)};
    auto onScreen = [&](Vec2 p) { return Vec2{Clamp(p.x, 0, screen.x - 1), Clamp(p.y, 0, screen.y - 1)}; };
    if (!f.down) {
        // A finger goes down where a touch in the draw band would and moves from the next frame on.
        if (!spot.ready || release || !(keyPressed || keyHeld || padDraws)) return;
        FingerDown(side, onScreen(spot.start));
        f.byPad = padDraws && !keyPressed && !keyHeld;
        f.touchId = spot.touchId;
        return;
    }
    if (release || (f.byPad && !padDraws)) {
        FingerUp(side);
        return;
    }
    const float scale = screen.y / 720;
    Vec2 p = f.at + step;
    if (keyHeld) {
        // Each new press starts slowly again: taps between runs stay single pixels.
        f.heldFor = keyPressed ? 0 : f.heldFor + dt;
        if (f.heldFor > FingerSpeeds::kRunAfter) {
            const float held = f.heldFor - FingerSpeeds::kRunAfter;
            const float speed =
                std::min(FingerSpeeds::kMost, FingerSpeeds::kFirst + FingerSpeeds::kGain * held);
            p += run.Normalized() * (speed * scale * dt);
        }
    } else {
        f.heldFor = 0;
    }
    const float tilt = stick.Length();
    if (tilt > FingerSpeeds::kStickDeadZone) {
        // Squared, so a slight tilt creeps for a fine aim and a full one runs.
        const float t =
            std::min(1.0f, (tilt - FingerSpeeds::kStickDeadZone) / (1 - FingerSpeeds::kStickDeadZone));
        p += stick.Normalized() * (FingerSpeeds::kMost * t * t * scale * dt);
    }
    FingerMove(side, onScreen(p));
}

void Input::CommitNow(float dt) {
    settled_ = !stirred_ && !pressHeld_ && !pressAt_ && !spots_[0] && !spots_[1] && !fingers_[0].down &&
               !fingers_[1].down;
    stirred_ = false;
    dt = Clamp(std::isfinite(dt) ? dt : 0, 0, 0.1f);  // a long stall does not fling the finger
    if (pressHeld_) {
        PointerUp();
        pressHeld_ = false;
    }
    if (pressAt_) {
        PointerDown(*pressAt_);
        pressAt_.reset();
        pressHeld_ = true;
        pendingVirtualPress_ = true;
    }
    for (int side = 0; side < 2; ++side) DriveFinger(side, dt);
    virtualPress_ = pendingVirtualPress_;
    pendingVirtualPress_ = false;
    keys_ = pendingKeys_;
    pendingKeys_.pressed.fill(false);
    pads_ = pendingPads_;
    for (Pad& p : pendingPads_) p.pressed.fill(false);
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

void Input::Back() {
    stirred_ = true;
    Record(InputRecord::Back);
    backPending_ = true;
}

void Input::Reset() {
    auto recorder = std::move(recorder_);
    *this = Input();
    recorder_ = std::move(recorder);
}

}  // namespace eng
