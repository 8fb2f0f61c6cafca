#pragma once
// Text layout for the backend: the four font faces, each line split into runs by script (Arabic
// lacks most Latin letters, so it has a font of its own), widths, word wrap and the lines a text
// item is drawn in. Text arrives shaped and in display order (see ArabicShaper.h).
#include <SDL_ttf.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/Draw.h"
#include "platform/RenderBackend.h"

namespace eng {

// A stretch of one line in one script, drawn with that script's font.
struct TextRun {
    bool arabic = false;
    std::string text;
};

class TextLayout {
public:
    TextLayout() = default;
    ~TextLayout();  // closes the fonts, then the font library
    TextLayout(const TextLayout&) = delete;
    TextLayout& operator=(const TextLayout&) = delete;

    // Starts the font library and checks the font files; false with the reason in error.
    bool Init(const FontPaths& paths, std::string& error);

    static int PixelSize(float sizePx);
    // A cache key for a text at a size and weight.
    static std::string Key(const std::string& text, int size, bool bold);
    // Face 0 Latin, 1 Latin bold, 2 Arabic, 3 Arabic bold; null when the font cannot be read.
    TTF_Font* Font(int face, int size);

    float MeasureText(const std::string& text, float sizePx, bool bold);
    Vec2 MeasureBlock(const std::string& text, float sizePx, bool bold, float maxWidthPx);
    int LineWidth(const std::string& line, int size, bool bold);
    // The lines an item is drawn in: its own line breaks, then word wrap at its width.
    const std::vector<std::string>& Layout(const TextItem& item, int size);
    // One line rendered white, its runs side by side on one baseline (from the surface's top);
    // null when nothing could be rendered. The caller frees the surface.
    SDL_Surface* RenderLine(const std::string& line, int size, bool bold, int& baseline);

private:
    struct FontSlot {
        TTF_Font* font = nullptr;
        long lastUse = 0;
    };
    static constexpr size_t kMaxFonts = 32;

    std::vector<TextRun> SplitRuns(const std::string& line, int size, bool bold);
    std::vector<std::string> Wrap(const std::string& para, int size, bool bold, float maxW);

    bool ttfInit_ = false;
    std::vector<unsigned char> faces_[4];
    std::string facePaths_[4];
    std::unordered_map<int, FontSlot> fonts_;
    long fontClock_ = 0;
    std::unordered_map<std::string, std::vector<std::string>> layouts_;
    std::unordered_map<std::string, float> widths_;
};

}  // namespace eng
