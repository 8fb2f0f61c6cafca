#pragma once
// Pointer, touches and the back key, as the frame sees them. Fed by the window (mouse and touch),
// or by a scripted input file, once per frame before any update.
#include <vector>

#include "platform/Math.h"

namespace eng {

enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Touch {
    long id = 0;
    Vec2 position;  // pixels, origin bottom left
    TouchPhase phase = TouchPhase::Began;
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

    // Feeding, by the frame loop. Events of one frame are gathered, then Commit turns them into
    // this frame's state.
    void PointerDown(Vec2 p);
    void PointerMove(Vec2 p);
    void PointerUp();
    void TouchEvent(long id, TouchPhase phase, Vec2 p);
    void Back() { backPending_ = true; }
    void Fullscreen() { fullscreenPending_ = true; }
    void Commit();
    void Reset();

private:
    bool down_ = false, held_ = false, up_ = false, back_ = false, fullscreen_ = false;
    bool pendingDown_ = false, pendingUp_ = false, backPending_ = false, fullscreenPending_ = false;
    bool pendingHeld_ = false;
    Vec2 pointer_;
    std::vector<Touch> touches_;
    std::vector<Touch> pendingTouches_;
};

}  // namespace eng
