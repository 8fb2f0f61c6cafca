#pragma once
// Starting and stopping the platform underneath the engine, and the window's events.
#include <string>

namespace eng {

class Engine;
class RenderBackend;

// Video and events; headless runs use the platform's dummy video driver. On failure error says why.
bool PlatformInit(bool headless, std::string& error);
void PlatformQuit();

// What the window's event pump remembers between frames.
struct WindowInput {
    long primaryFinger = -1;  // the finger that acts as the primary pointer
};

// Feeds this frame's window events to the engine: the mouse (or the first finger) is the primary
// pointer, further fingers are touches, Escape and Backspace are the back key, F11 toggles
// fullscreen, closing the window quits, resizing resizes the screen.
void PollWindow(Engine& e, RenderBackend& backend, WindowInput& state);

}  // namespace eng
