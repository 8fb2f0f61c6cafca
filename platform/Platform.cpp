#include "platform/Platform.h"

#include <SDL.h>

#include "platform/Engine.h"
#include "platform/RenderBackend.h"

namespace eng {

namespace {
Vec2 ToScreen(int x, int y, int h) {
    return {static_cast<float>(x), static_cast<float>(h - y)};
}
}  // namespace

bool PlatformInit(bool headless, std::string& error) {
    if (headless) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    }
    // Fingers are handled as fingers; the mouse is never made from them, nor they from it.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot start SDL: ") + SDL_GetError();
        return false;
    }
    return true;
}

void PlatformQuit() {
    SDL_Quit();
}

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
            case SDL_KEYDOWN:
                if (ev.key.repeat) break;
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
