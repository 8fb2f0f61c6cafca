#pragma once
// Pointer, touches, the back key, aiming keys and gamepads, as the frame sees them. Fed by the
// window (mouse, touch, keyboard, game controllers), or by a scripted input file, once per frame
// before any update.
//
// Keys and pads never aim on their own: they move virtual fingers, which feed the same pointer and
// touch events a real finger does (in Commit, before the frame's state is taken), so the draw, the
// force and the drag indicator are the finger's, and whatever watches the pointer and touch events
// sees a virtual finger as the finger it is. A focused button pressed with Enter or a pad's A is
// a tap of that finger too (PressAt).
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "platform/Math.h"

namespace eng {

enum class TouchPhase { Began, Moved, Stationary, Ended };

// One call that fed the input, for a recording of the run: whatever drives the pointer (the mouse,
// a finger, a script, the keys' virtual finger) is recorded as the pointer it drives.
struct InputRecord {
    enum Kind { Down, Move, Up, Touch, Back } kind = Down;
    Vec2 position;
    long touchId = 0;
    TouchPhase phase = TouchPhase::Began;
};

struct Touch {
    long id = 0;
    Vec2 position;  // pixels, origin bottom left
    TouchPhase phase = TouchPhase::Began;
};

// The keys the game reads besides the back key (Escape, Backspace) and F11.
enum class Key : std::uint8_t {
    Up,
    Down,
    Left,
    Right,
    W,
    A,
    S,
    D,
    Space,
    LeftShift,
    RightShift,
    Enter,
    Count
};
// A game controller's controls the game reads; the d-pad's four are buttons too.
enum class PadButton : std::uint8_t { A, B, DpadUp, DpadDown, DpadLeft, DpadRight, Count };
// Sticks from -1 to 1 (up and right positive), the trigger from 0 to 1.
enum class PadAxis : std::uint8_t { LeftX, LeftY, RightTrigger, Count };
constexpr int kPadSlots = 2;  // one pad per side of a two-player match

// Where a virtual finger goes down when its keys start a draw, and the screen it stays on.
struct FingerSpot {
    Vec2 start;         // pixels, origin bottom left
    long touchId = -1;  // -1: the primary pointer, else a touch of that id
    Vec2 screen{1280, 720};
    bool ready = true;  // a finger may go down now (a finger that is down stays down regardless)
};
// Touch ids of the two sides' virtual fingers in a two-player match (inside an input script's
// touch id range, so a recorded virtual finger replays as touches).
constexpr long kVirtualTouchIds[2] = {999998, 999999};

// How keys and sticks move a virtual finger: a key's press moves it one pixel (a headshot's
// precision); held, it runs after a short wait, faster the longer it is held. Speeds are in pixels
// a second on a 720-pixel-high screen, scaled with its height.
struct FingerSpeeds {
    static constexpr float kRunAfter = 0.18f;  // seconds a key is held before it runs
    static constexpr float kFirst = 120;       // its speed then
    static constexpr float kGain = 900;        // added each second it is held
    static constexpr float kMost = 700;        // keys and a stick at full tilt
    static constexpr float kStickDeadZone = 0.2f;
    static constexpr float kTriggerDraws = 0.5f;  // a trigger pressed past this draws
};

class Input {
public:
    // Primary pointer: mouse button 0 or the first touch.
    bool GetMouseButtonDown(int button = 0) const { return button == 0 && down_; }
    bool GetMouseButton(int button = 0) const { return button == 0 && held_; }
    bool GetMouseButtonUp(int button = 0) const { return button == 0 && up_; }
    Vec2 mousePosition() const { return pointer_; }
    const std::vector<Touch>& touches() const { return touches_; }
    // The back key: Escape or Backspace on a desktop, the back button on a phone.
    bool BackPressed() const { return back_; }
    bool FullscreenPressed() const { return fullscreen_; }
    // Keys: held now, or pressed since the last frame (a press and release within one frame counts).
    bool KeyHeld(Key k) const { return keys_.held[Index(k)]; }
    bool KeyPressed(Key k) const { return keys_.pressed[Index(k)]; }
    bool PadHeld(int slot, PadButton b) const { return ValidSlot(slot) && pads_[slot].held[Index(b)]; }
    bool PadPressed(int slot, PadButton b) const { return ValidSlot(slot) && pads_[slot].pressed[Index(b)]; }
    float PadAxisValue(int slot, PadAxis a) const { return ValidSlot(slot) ? pads_[slot].axes[Index(a)] : 0; }
    // A virtual finger is down (driven by keys or a pad) on that side.
    bool VirtualFingerDown(int side) const { return ValidSide(side) && fingers_[side].down; }
    Vec2 VirtualFingerPosition(int side) const { return ValidSide(side) ? fingers_[side].at : Vec2{}; }

    // Where each side's virtual finger starts, set by the game while that side aims with keys;
    // none while it does not (a finger that is down then lifts). Side 1 set means two players.
    void SetFingerSpot(int side, std::optional<FingerSpot> spot);
    bool HasFingerSpot(int side) const { return ValidSide(side) && spots_[side].has_value(); }
    // Whether this frame's keys belong to aiming (a finger spot is set) rather than to menus.
    bool KeysAim() const { return spots_[0].has_value() || spots_[1].has_value(); }
    // A tap of the primary pointer at p: down on the next Commit, up on the one after.
    void PressAt(Vec2 p) { pressAt_ = p, stirred_ = true; }
    // This frame's pointer press is a virtual one (a virtual finger or PressAt), not the mouse's.
    bool VirtualPress() const { return virtualPress_; }
    // Nothing pressed, released or moving since the last frame, and nothing that moves by itself
    // (no finger, no tap under way): each further frame without input is the same. A button held
    // still or a touch resting may stand.
    bool Settled() const { return settled_; }

    // Feeding, by the frame loop. Events of one frame are gathered, then Commit turns them into
    // this frame's state.
    void PointerDown(Vec2 p);
    void PointerMove(Vec2 p);
    void PointerUp();
    void TouchEvent(long id, TouchPhase phase, Vec2 p);
    void Back();
    void Fullscreen() { fullscreenPending_ = true, stirred_ = true; }
    void KeyEvent(Key k, bool down);
    // Out-of-range slots, buttons and axes are ignored; values are clamped to their range.
    void PadButtonEvent(int slot, PadButton b, bool down);
    void PadAxisEvent(int slot, PadAxis a, float value);
    // A pad left its slot: its controls let go.
    void PadGone(int slot);
    // Moves the virtual fingers by this frame's keys and pads over dt seconds, then turns the
    // gathered events into this frame's state.
    void Commit(float dt = 1.0f / 60) {
        // With no event since a commit that neither began nor drove anything, this one would turn
        // the same gathered state into the same frame's state.
        if (!settled_ || stirred_) CommitNow(dt);
    }
    // Clears the state; a recorder stays.
    void Reset();
    // Called with every pointer, touch and back-key event, in order, those the virtual fingers and
    // focused presses make in Commit included; key and pad events themselves are not passed on:
    // they are recorded as what they drive. Empty: none.
    void SetRecorder(std::function<void(const InputRecord&)> recorder) { recorder_ = std::move(recorder); }

private:
    void CommitNow(float dt);
    template <class E>
    static constexpr std::size_t Index(E e) {
        return static_cast<std::size_t>(e);
    }
    static bool ValidSlot(int s) { return s >= 0 && s < kPadSlots; }
    static bool ValidSide(int s) { return s >= 0 && s < 2; }
    template <std::size_t N>
    struct Buttons {
        std::array<bool, N> held{}, pressed{};
    };
    struct Pad : Buttons<static_cast<std::size_t>(PadButton::Count)> {
        std::array<float, static_cast<std::size_t>(PadAxis::Count)> axes{};
    };
    struct Finger {
        bool down = false, byPad = false;
        long touchId = -1;
        Vec2 at;
        float heldFor = 0;  // seconds the movement keys have been held
    };
    void DriveFinger(int side, float dt);
    void FingerDown(int side, Vec2 p);
    void FingerMove(int side, Vec2 p);
    void FingerUp(int side);

    Buttons<static_cast<std::size_t>(Key::Count)> keys_, pendingKeys_;
    std::array<Pad, kPadSlots> pads_, pendingPads_;
    std::array<std::optional<FingerSpot>, 2> spots_;
    std::array<Finger, 2> fingers_;
    std::optional<Vec2> pressAt_;
    bool pressHeld_ = false;
    bool virtualPress_ = false, pendingVirtualPress_ = false;

    bool down_ = false, held_ = false, up_ = false, back_ = false, fullscreen_ = false;
    bool pendingDown_ = false, pendingUp_ = false, backPending_ = false, fullscreenPending_ = false;
    bool pendingHeld_ = false;
    bool stirred_ = false;  // an event came since the last Commit
    bool settled_ = false;  // the last Commit had nothing to do but what the next would repeat
    Vec2 pointer_;
    std::vector<Touch> touches_;
    std::vector<Touch> pendingTouches_;
    std::function<void(const InputRecord&)> recorder_;
    void Record(InputRecord::Kind kind, Vec2 p = {}, long id = 0, TouchPhase phase = TouchPhase::Began) {
        if (recorder_) recorder_({kind, p, id, phase});
    }
};

}  // namespace eng
