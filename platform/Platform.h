#pragma once
// Starting and stopping the platform underneath the engine, and the window's events.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/Input.h"

namespace eng {

class Engine;
class RenderBackend;

// Video and events; headless runs use the platform's dummy video driver. On failure error says why:
// a run with a window and no display to open it on fails too (rather than running unseen), unless
// SDL_VIDEODRIVER asks for a driver without one.
bool PlatformInit(bool headless, std::string& error);
void PlatformQuit();

// SIGTERM and SIGINT ask the run to stop: the frame loop ends as at a normal quit, and the process
// ends by that signal once everything is closed (EndByStopSignal). A second one ends it at once.
void InstallStopSignals();
// The signal that asked to stop, 0 while none has.
int StopSignal();
// Ends the process by the signal that stopped it, as a shell expects of a stopped program; returns
// only when none did.
void EndByStopSignal();

// Tells a page that its run ended before its frames, with its exit code, as the end of its frames
// does; nothing on the desktop.
void ReportEarlyEnd(int code);

// Runs frame() until it returns false, then last(), whose result is the run's exit code. On the
// desktop a plain loop, and the call returns last()'s result. In a browser frame() runs once per
// animation frame of the page and the call never returns: the caller's locals stay in place for
// the frames to come, and after last() the logs are closed and the page is told the run is over
// (with the exit code).
int RunFrames(const std::function<bool()>& frame, const std::function<int()>& last);
// Whether RunFrames calls frame() again as soon as it returns, so that a frame's end is the next
// one's start (on the desktop; a browser calls it from the page's animation frames).
#ifdef __EMSCRIPTEN__
inline constexpr bool kFramesBackToBack = false;
#else
inline constexpr bool kFramesBackToBack = true;
#endif

// What the window's event pump remembers between frames.
struct WindowInput {
    long primaryFinger = -1;  // the finger that acts as the primary pointer
    // The game controller in each slot (its instance id), -1 for none.
    std::array<std::int32_t, kPadSlots> pads{-1, -1};
};

// Feeds this frame's window events to the engine: the mouse (or the first finger) is the primary
// pointer, further fingers are touches, the aiming keys and game controllers go to Input (a pad's
// B is the back key too), Escape and Backspace are the back key, F11 toggles
// fullscreen, closing the window quits, resizing resizes the screen.
void PollWindow(Engine& e, RenderBackend& backend, WindowInput& state);
// Game controllers (plugged in, unplugged, buttons, sticks, the right trigger), read by PollWindow
// with the window's events; on its own, only theirs (a run without a window, a test's virtual pad).
void PollPads(Engine& e, WindowInput& state);

}  // namespace eng
