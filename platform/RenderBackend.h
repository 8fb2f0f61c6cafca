#pragma once
// Puts a DrawList on screen: an SDL window with its accelerated renderer, or, headless, a software
// renderer on a memory surface. Either way the last frame can be saved as a PNG.
#include <memory>
#include <string>
#include <vector>

#include "platform/Draw.h"

namespace eng {

struct WindowEvents {
    bool quit = false;
    bool resized = false;
    int width = 0, height = 0;
};

// The font files text is drawn with. Latin covers everything but Arabic, which gets its own font
// (it lacks most Latin letters, so each line is split into runs by script).
struct FontPaths {
    std::string latin = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Regular.ttf";
    std::string latinBold = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf";
    std::string arabic = "/usr/share/fonts/truetype/noto/NotoSansArabic-Regular.ttf";
    std::string arabicBold = "/usr/share/fonts/truetype/noto/NotoSansArabic-Bold.ttf";
};

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual int width() const = 0;
    virtual int height() const = 0;
    // Measures a text item's width in pixels (after shaping, as drawn).
    virtual float MeasureText(const std::string& text, float sizePx, bool bold) = 0;
    // Width of the widest line and height of all lines as drawn, wrapped at maxWidthPx (0: only
    // at line breaks).
    virtual Vec2 MeasureBlock(const std::string& text, float sizePx, bool bold, float maxWidthPx) = 0;
    // The lines the text is drawn on, wrapped at maxWidthPx as MeasureBlock wraps it.
    virtual std::vector<std::string> Lines(const std::string& text, float sizePx, bool bold,
                                           float maxWidthPx) = 0;
    virtual void Render(const DrawList& list, Color clear) = 0;
    virtual void Present() = 0;
    // Writes the last frame as a PNG; in a window only a frame asked for by CaptureNextFrame can be.
    virtual bool SaveScreenshot(const std::string& path) = 0;
    // In a window, the next frame is kept for SaveScreenshot and ReadPixel (others are drawn
    // straight into the window and gone once presented). Headless, every frame is kept.
    virtual void CaptureNextFrame() {}
    virtual bool frameKept() const { return true; }
    virtual void ToggleFullscreen() {}
    virtual bool headless() const = 0;
    // The window's output size changed (windowed: the size is read back from the renderer, w and
    // h are only a fallback) or, headless, the memory screen should become w x h.
    virtual void Resize(int w, int h) = 0;
    // One pixel of the last rendered frame, screen pixels with origin bottom left (for tests and
    // tools). False outside the screen, or in a window when the frame was not kept.
    virtual bool ReadPixel(int x, int y, Color& out) = 0;
    // Headless w or h <= 0 means 1280x720. Fonts come from fontPaths(); a missing or unreadable
    // font file makes Create fail with the file's name in error.
    static std::unique_ptr<RenderBackend> Create(bool headless, int w, int h, const std::string& title,
                                                 std::string& error);
    // Fonts used by backends created afterwards.
    static void SetFontPaths(const FontPaths& paths);
    // The font list shipped in the asset folder's fonts.txt ("regular|bold|arabic|arabic-bold
    // PATH" lines, "#" comments) over the current fonts; without the file nothing changes.
    static void ApplyFontList();
    static FontPaths fontPaths();
};

}  // namespace eng
