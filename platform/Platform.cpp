#include "platform/Platform.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/html5.h>
#endif

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/RenderBackend.h"
#include "platform/Settings.h"
#include "platform/StderrCaptureInternal.h"

namespace eng {

namespace {
Vec2 ToScreen(int x, int y, int h) {
#ifdef __EMSCRIPTEN__
    // The page's canvas has a pixel for each of the device's (its pixel ratio), while the mouse
    // is reported in the page's units.
    const double ratio = emscripten_get_device_pixel_ratio();
    return {static_cast<float>(x * ratio), static_cast<float>(h - y * ratio)};
#else
    return {static_cast<float>(x), static_cast<float>(h - y)};
#endif
}
}  // namespace

namespace {

volatile std::sig_atomic_t g_stopSignal = 0;

extern "C" void OnStopSignal(int sig) {
    if (g_stopSignal != 0) {
        // Asked twice: the player wants out now.
        std::signal(sig, SIG_DFL);
        std::raise(sig);
        return;
    }
    g_stopSignal = sig;
}

std::string NoDisplay(const std::string& why) {
    return "no display found (" + why + "); --headless runs the game without one";
}

// The drivers SDL falls back on when no window system answers: they open no window anyone sees.
bool DrawsNowhere(const char* driver) {
    for (const char* d : {"offscreen", "dummy", "evdev"})
        if (driver && SDL_strcasecmp(driver, d) == 0) return true;
    return false;
}

// Whether SDL_VIDEODRIVER names that driver (it may hold a list separated by commas).
bool AskedFor(const char* driver) {
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (!asked || !driver) return false;
    std::string list = std::string(",") + asked + ",";
    for (auto& c : list) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::string want = std::string(",") + driver + ",";
    for (auto& c : want) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return list.find(want) != std::string::npos;
}

}  // namespace

bool PlatformInit(bool headless, std::string& error) {
    if (headless) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    }
    // The game's own handlers stop a run in every mode; SDL's would only queue a quit event, which
    // nothing reads headless.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Fingers are handled as fingers; the mouse is never made from them, nor they from it.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    int started = 0;
    {
        // The window system's client libraries print their own lines when there is no display.
        StderrCapture capture;
        started = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        LogCaptured("video: ", capture.Finish());
    }
    if (started != 0) {
        error = headless ? std::string("cannot start SDL: ") + SDL_GetError() : NoDisplay(SDL_GetError());
        return false;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!headless && DrawsNowhere(driver) && !AskedFor(driver)) {
        error = NoDisplay(std::string("SDL could start only its ") + driver + " driver");
        SDL_Quit();
        return false;
    }
    // Game controllers are a bonus: without them the game plays on with the mouse and the keys.
    if (!headless && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        Log::Line(std::string("no game controllers: ") + SDL_GetError());
    return true;
}

void InstallStopSignals() {
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    // Interrupted waits go on: the frame loop looks at the flag between frames.
    action.sa_flags = SA_RESTART;
    for (int sig : {SIGTERM, SIGINT}) {
        // A signal the starting shell chose to ignore (a background job's SIGINT) stays ignored.
        struct sigaction old {};
        if (sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
        sigaction(sig, &action, nullptr);
    }
}

int StopSignal() {
    return g_stopSignal;
}

void EndByStopSignal() {
    const int sig = g_stopSignal;
    if (sig == 0) return;
    std::signal(sig, SIG_DFL);
    std::raise(sig);
    std::_Exit(128 + sig);  // only if the signal is blocked
}

void PlatformQuit() {
    SDL_Quit();
}

#ifdef __EMSCRIPTEN__
// The page calls this as it is hidden (another tab, the browser sent to the back, the page
// closed), before it copies the data folder to IndexedDB: what the game changed and had not
// flushed yet is written first, so that the copy holds it.
extern "C" EMSCRIPTEN_KEEPALIVE void varnholt_page_hidden() {
    if (Engine::Exists()) Engine::Get().settings().Flush();
}

namespace {
struct FrameLoop {
    std::function<bool()> frame;
    std::function<int()> last;
};
void BrowserFrame(void* arg) {
    auto* loop = static_cast<FrameLoop*>(arg);
    if (loop->frame()) return;
    emscripten_cancel_main_loop();
    const int code = loop->last();
    Log::CloseTrace();
    Log::CloseFile();
    delete loop;
    EM_ASM(
        {
            if (Module.onRunEnd) Module.onRunEnd($0);
        },
        code);
}
}  // namespace

void ReportEarlyEnd(int code) {
    Log::CloseTrace();
    Log::CloseFile();
    EM_ASM(
        {
            if (Module.onRunEnd) Module.onRunEnd($0);
        },
        code);
}

int RunFrames(const std::function<bool()>& frame, const std::function<int()>& last) {
    // The page's animation frames drive the loop; leaving this call would end main and its locals.
    // A scripted run (the page says so) goes as fast as the frames can be made, not at the
    // display's rate.
    const bool fast = EM_ASM_INT({ return Module.fastFrames ? 1 : 0; });
    emscripten_set_main_loop_arg(BrowserFrame, new FrameLoop{frame, last}, 0, 0);
    if (fast) emscripten_set_main_loop_timing(EM_TIMING_SETIMMEDIATE, 0);
    emscripten_exit_with_live_runtime();
    return 0;
}
#else
void ReportEarlyEnd(int) {}

int RunFrames(const std::function<bool()>& frame, const std::function<int()>& last) {
    while (frame()) {
    }
    return last();
}
#endif

namespace {

// The keys the game reads, by their place on the keyboard for the letters (WASD stays under the
// left hand on any layout), by their meaning for the rest.
std::optional<Key> GameKey(const SDL_Keysym& k) {
    switch (k.scancode) {
        case SDL_SCANCODE_W:
            return Key::W;
        case SDL_SCANCODE_A:
            return Key::A;
        case SDL_SCANCODE_S:
            return Key::S;
        case SDL_SCANCODE_D:
            return Key::D;
        case SDL_SCANCODE_LSHIFT:
            return Key::LeftShift;
        case SDL_SCANCODE_RSHIFT:
            return Key::RightShift;
        default:
            break;
    }
    switch (k.sym) {
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Enter;
        default:
            return std::nullopt;
    }
}

}  // namespace

namespace {

int PadSlot(const WindowInput& state, std::int32_t instance) {
    for (int s = 0; s < kPadSlots; ++s)
        if (state.pads[s] == instance) return s;
    return -1;
}

float AxisValue(Sint16 v) {
    return std::max(-1.0f, v / 32767.0f);
}

// A game controller's event, if ev is one: plugged pads take the first free slot (one per side of
// a two-player match), unplugged ones let their controls go.
bool HandlePadEvent(Engine& e, WindowInput& state, const SDL_Event& ev) {
    switch (ev.type) {
        case SDL_CONTROLLERDEVICEADDED: {
            SDL_GameController* pad = SDL_GameControllerOpen(ev.cdevice.which);
            if (!pad) {
                Log::Line(std::string("a game controller could not be opened: ") + SDL_GetError());
                return true;
            }
            const std::int32_t id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
            if (PadSlot(state, id) >= 0) return true;  // one already seen
            const int slot = PadSlot(state, -1);
            const char* name = SDL_GameControllerName(pad);
            if (slot < 0) {
                Log::Line(std::string("game controller ignored (two are in use): ") + (name ? name : "?"));
                SDL_GameControllerClose(pad);
                return true;
            }
            state.pads[slot] = id;
            Log::Line("game controller " + std::to_string(slot + 1) + ": " + (name ? name : "?"));
            return true;
        }
        case SDL_CONTROLLERDEVICEREMOVED: {
            const int slot = PadSlot(state, ev.cdevice.which);
            if (slot < 0) return true;
            e.input.PadGone(slot);
            if (SDL_GameController* pad = SDL_GameControllerFromInstanceID(ev.cdevice.which))
                SDL_GameControllerClose(pad);
            state.pads[slot] = -1;
            Log::Line("game controller " + std::to_string(slot + 1) + " unplugged");
            return true;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const int slot = PadSlot(state, ev.cbutton.which);
            std::optional<PadButton> b;
            switch (ev.cbutton.button) {
                case SDL_CONTROLLER_BUTTON_A:
                    b = PadButton::A;
                    break;
                case SDL_CONTROLLER_BUTTON_B:
                    b = PadButton::B;
                    break;
                case SDL_CONTROLLER_BUTTON_DPAD_UP:
                    b = PadButton::DpadUp;
                    break;
                case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
                    b = PadButton::DpadDown;
                    break;
                case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
                    b = PadButton::DpadLeft;
                    break;
                case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
                    b = PadButton::DpadRight;
                    break;
                default:
                    break;
            }
            if (slot >= 0 && b) e.input.PadButtonEvent(slot, *b, ev.type == SDL_CONTROLLERBUTTONDOWN);
            return true;
        }
        case SDL_CONTROLLERAXISMOTION: {
            const int slot = PadSlot(state, ev.caxis.which);
            if (slot < 0) return true;
            const float v = AxisValue(ev.caxis.value);
            if (ev.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) e.input.PadAxisEvent(slot, PadAxis::LeftX, v);
            // The pad's stick reads down as positive; the screen's up is.
            if (ev.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) e.input.PadAxisEvent(slot, PadAxis::LeftY, -v);
            if (ev.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT)
                e.input.PadAxisEvent(slot, PadAxis::RightTrigger, v);
            return true;
        }
        default:
            return false;
    }
}

}  // namespace

void PollPads(Engine& e, WindowInput& state) {
    SDL_PumpEvents();
    SDL_Event ev;
    while (SDL_PeepEvents(&ev, 1, SDL_GETEVENT, SDL_CONTROLLERAXISMOTION, SDL_CONTROLLERDEVICEREMAPPED) > 0)
        HandlePadEvent(e, state, ev);
}

void PollWindow(Engine& e, RenderBackend& backend, WindowInput& state) {
    SDL_Event ev;
    int h = e.screenHeight(), w = e.screenWidth();
    while (SDL_PollEvent(&ev)) {
        if (HandlePadEvent(e, state, ev)) continue;
        switch (ev.type) {
            case SDL_QUIT:
                e.Quit();
                break;
            case SDL_WINDOWEVENT:
                if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                    ev.window.event == SDL_WINDOWEVENT_RESIZED) {
                    backend.Resize(ev.window.data1, ev.window.data2);
                    e.SetScreenSize(backend.width(), backend.height());
                }
                break;
            case SDL_KEYUP:
                if (auto k = GameKey(ev.key.keysym)) e.input.KeyEvent(*k, false);
                break;
            case SDL_KEYDOWN:
                if (ev.key.repeat) break;
                if (auto k = GameKey(ev.key.keysym)) e.input.KeyEvent(*k, true);
                if (ev.key.keysym.sym == SDLK_ESCAPE || ev.key.keysym.sym == SDLK_BACKSPACE ||
                    ev.key.keysym.sym == SDLK_AC_BACK)
                    e.input.Back();
                if (ev.key.keysym.sym == SDLK_F11) backend.ToggleFullscreen();
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT) break;
                e.input.PointerDown(ToScreen(ev.button.x, ev.button.y, h));
                break;
            case SDL_MOUSEMOTION:
                if (ev.motion.which == SDL_TOUCH_MOUSEID) break;
                e.input.PointerMove(ToScreen(ev.motion.x, ev.motion.y, h));
                break;
            case SDL_MOUSEBUTTONUP:
                if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT) break;
                e.input.PointerMove(ToScreen(ev.button.x, ev.button.y, h));
                e.input.PointerUp();
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                Vec2 p{ev.tfinger.x * w, (1 - ev.tfinger.y) * h};
                long id = static_cast<long>(ev.tfinger.fingerId);
                if (ev.type == SDL_FINGERDOWN && state.primaryFinger < 0) state.primaryFinger = id;
                if (id == state.primaryFinger) {
                    if (ev.type == SDL_FINGERDOWN)
                        e.input.PointerDown(p);
                    else if (ev.type == SDL_FINGERMOTION)
                        e.input.PointerMove(p);
                    else {
                        e.input.PointerMove(p);
                        e.input.PointerUp();
                        state.primaryFinger = -1;
                    }
                } else {
                    auto phase = ev.type == SDL_FINGERDOWN ? TouchPhase::Began
                                 : ev.type == SDL_FINGERUP ? TouchPhase::Ended
                                                           : TouchPhase::Moved;
                    e.input.TouchEvent(id, phase, p);
                }
                break;
            }
            default:
                break;
        }
    }
}

}  // namespace eng
