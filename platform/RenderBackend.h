#pragma once
// Puts a DrawList on screen: an SDL window with its accelerated renderer, or, headless, a software
// renderer on a memory surface. Either way the last frame can be saved as a PNG.
#include <memory>
#include <string>

#include "platform/Draw.h"

namespace eng {

struct WindowEvents {
    bool quit = false;
    bool resized = false;
    int width = 0, height = 0;
};

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual int width() const = 0;
    virtual int height() const = 0;
    // Measures a text item's width in pixels (after shaping, as drawn).
    virtual float MeasureText(const std::string& text, float sizePx, bool bold) = 0;
    virtual void Render(const DrawList& list, Color clear) = 0;
    virtual void Present() = 0;
    virtual bool SaveScreenshot(const std::string& path) = 0;
    virtual void ToggleFullscreen() {}
    virtual bool headless() const = 0;
    // Fonts: the Latin font and the Arabic font; a missing font file is an error reported by
    // Create with the file's name.
    static std::unique_ptr<RenderBackend> Create(bool headless, int w, int h, const std::string& title,
                                                 std::string& error);
};

}  // namespace eng
