#include "platform/Platform.h"

#include <SDL.h>

#include <cctype>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <optional>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/RenderBackend.h"
#include "platform/StderrCaptureInternal.h"

namespace eng {

namespace {
Vec2 ToScreen(int x, int y, int h) {
    return {static_cast<float>(x), static_cast<float>(h - y)};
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

int RunFrames(const std::function<bool()>& frame, const std::function<int()>& last) {
    // The page's animation frames drive the loop; leaving this call would end main and its locals.
    emscripten_set_main_loop_arg(BrowserFrame, new FrameLoop{frame, last}, 0, 1);
    return 0;
}
#else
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

void PollWindow(Engine& e, RenderBackend& backend, WindowInput& state) {
    SDL_Event ev;
    int h = e.screenHeight(), w = e.screenWidth();
    while (SDL_PollEvent(&ev)) {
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
