#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "platform/TextLayoutInternal.h"

namespace eng {

namespace {

// ---- UTF-8 and scripts ----

// Decodes one code point at s[i], advancing i; malformed bytes come out as U+FFFD.
char32_t NextCodePoint(const std::string& s, size_t& i) {
    auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = b(i);
    int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + len > s.size()) {
        ++i;
        return 0xFFFD;
    }
    char32_t cp = len == 1 ? c : c & (0x7F >> len);
    for (int k = 1; k < len; ++k) {
        if ((b(i + k) & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (b(i + k) & 0x3F);
    }
    i += len;
    return cp;
}

bool IsArabic(char32_t cp) {
    return (cp >= 0x0600 && cp <= 0x06FF) || (cp >= 0x0750 && cp <= 0x077F) ||
           (cp >= 0x08A0 && cp <= 0x08FF) || (cp >= 0xFB50 && cp <= 0xFDFF) || (cp >= 0xFE70 && cp <= 0xFEFE);
}

// Spaces, digits and punctuation belong to whichever script surrounds them.
bool IsNeutral(char32_t cp) {
    if (cp < 0x80) return !((cp | 0x20) >= 'a' && (cp | 0x20) <= 'z');
    return (cp >= 0xA0 && cp <= 0xBF) || (cp >= 0x2000 && cp <= 0x206F);
}

// A TrueType or OpenType file by its first four bytes.
bool LooksLikeFont(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    unsigned char m[4] = {0, 0, 0, 0};
    size_t n = std::fread(m, 1, 4, f);
    std::fclose(f);
    if (n != 4) return false;
    return (m[0] == 0 && m[1] == 1 && m[2] == 0 && m[3] == 0) || std::memcmp(m, "OTTO", 4) == 0 ||
           std::memcmp(m, "true", 4) == 0 || std::memcmp(m, "ttcf", 4) == 0;
}

bool ReadFile(const std::string& path, std::vector<unsigned char>& out) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return false;
    std::streamoff size = in.tellg();
    if (size <= 0) return false;
    out.resize(static_cast<size_t>(size));
    in.seekg(0);
    return static_cast<bool>(in.read(reinterpret_cast<char*>(out.data()), size));
}

}  // namespace

TextLayout::~TextLayout() {
    for (auto& f : fonts_) TTF_CloseFont(f.second.font);
    fonts_.clear();
    if (ttfInit_) TTF_Quit();
}

bool TextLayout::Init(const FontPaths& paths, std::string& error) {
    if (TTF_Init() != 0) {
        error = std::string("TTF_Init: ") + TTF_GetError();
        return false;
    }
    ttfInit_ = true;
    const std::string* files[4] = {&paths.latin, &paths.latinBold, &paths.arabic, &paths.arabicBold};
    // Each font is checked now and read at its first use: a headless run that draws no text
    // never pays for parsing four fonts.
    for (int i = 0; i < 4; ++i) {
        facePaths_[i] = *files[i];
        if (!LooksLikeFont(*files[i])) {
            error = "font file missing or unreadable: " + *files[i];
            return false;
        }
    }
    return true;
}

int TextLayout::PixelSize(float sizePx) {
    return static_cast<int>(std::lround(Clamp(sizePx, 1, 1000)));
}

std::string TextLayout::Key(const std::string& text, int size, bool bold) {
    std::string k = std::to_string(size);
    k += bold ? 'b' : 'r';
    k += '\x1f';
    k += text;
    return k;
}

TTF_Font* TextLayout::Font(int face, int size) {
    int key = face * 4096 + size;
    auto it = fonts_.find(key);
    if (it != fonts_.end()) {
        it->second.lastUse = ++fontClock_;
        return it->second.font;
    }
    if (fonts_.size() >= kMaxFonts) {
        auto oldest = std::min_element(fonts_.begin(), fonts_.end(),
                                       [](auto& a, auto& b) { return a.second.lastUse < b.second.lastUse; });
        TTF_CloseFont(oldest->second.font);
        fonts_.erase(oldest);
    }
    if (faces_[face].empty() && !ReadFile(facePaths_[face], faces_[face])) return nullptr;
    const auto& data = faces_[face];
    SDL_RWops* rw = SDL_RWFromConstMem(data.data(), static_cast<int>(data.size()));
    TTF_Font* f = rw ? TTF_OpenFontRW(rw, 1, size) : nullptr;
    if (!f) return nullptr;
    // The text arrives shaped and in display order: lay every run out left to right.
    TTF_SetFontDirection(f, TTF_DIRECTION_LTR);
    if (face >= 2) TTF_SetFontScriptName(f, "Arab");
    fonts_[key] = {f, ++fontClock_};
    return f;
}

float TextLayout::MeasureText(const std::string& text, float sizePx, bool bold) {
    int size = PixelSize(sizePx);
    std::string key = Key(text, size, bold);
    if (auto it = widths_.find(key); it != widths_.end()) return it->second;
    float w = 0;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        w = std::max(w, static_cast<float>(LineWidth(text.substr(start, end - start), size, bold)));
        start = end + 1;
    }
    if (widths_.size() > 4096) widths_.clear();
    widths_.emplace(std::move(key), w);
    return w;
}

Vec2 TextLayout::MeasureBlock(const std::string& text, float sizePx, bool bold, float maxWidthPx) {
    int size = PixelSize(sizePx);
    TTF_Font* latin = Font(bold ? 1 : 0, size);
    if (!latin) return {};
    TextItem item;
    item.text = text;
    item.bold = bold;
    item.maxWidthPx = maxWidthPx;
    const auto& lines = Layout(item, size);
    int widest = 0;
    for (const auto& l : lines) widest = std::max(widest, LineWidth(l, size, bold));
    return {static_cast<float>(widest), static_cast<float>(lines.size()) * TTF_FontLineSkip(latin)};
}

std::vector<TextRun> TextLayout::SplitRuns(const std::string& line, int size, bool bold) {
    struct Cp {
        char32_t cp;
        size_t begin, end;
        int cls;  // 0 Latin, 1 Arabic, -1 not yet decided
    };
    std::vector<Cp> cps;
    for (size_t i = 0; i < line.size();) {
        size_t b = i;
        char32_t cp = NextCodePoint(line, i);
        if (cp == 0xFEFF) continue;  // zero-width leftovers of ligature shaping
        cps.push_back({cp, b, i, IsArabic(cp) ? 1 : IsNeutral(cp) ? -1 : 0});
    }
    int prev = -1;
    for (auto& c : cps) {
        if (c.cls >= 0)
            prev = c.cls;
        else
            c.cls = prev;
    }
    int next = 0;
    for (auto it = cps.rbegin(); it != cps.rend(); ++it) {
        if (it->cls >= 0)
            next = it->cls;
        else
            it->cls = next;
    }
    TTF_Font* ar = Font(bold ? 3 : 2, size);
    std::vector<TextRun> runs;
    for (auto& c : cps) {
        bool arabic = c.cls == 1 && (IsArabic(c.cp) || (ar && TTF_GlyphIsProvided32(ar, c.cp)));
        if (runs.empty() || runs.back().arabic != arabic) runs.push_back({arabic, {}});
        runs.back().text.append(line, c.begin, c.end - c.begin);
    }
    return runs;
}

int TextLayout::LineWidth(const std::string& line, int size, bool bold) {
    int total = 0;
    for (const TextRun& r : SplitRuns(line, size, bold)) {
        TTF_Font* f = Font(r.arabic ? (bold ? 3 : 2) : (bold ? 1 : 0), size);
        int w = 0, h = 0;
        if (f && TTF_SizeUTF8(f, r.text.c_str(), &w, &h) == 0) total += w;
    }
    return total;
}

namespace {
// A word of one letter: a key's name ("W A S D"), a letter of a list.
bool OneLetter(const std::string& word) {
    size_t i = 0;
    const char32_t cp = NextCodePoint(word, i);
    return i == word.size() && !IsNeutral(cp);
}

// A dash standing between words ("пробел — выстрел").
bool Dash(const std::string& word) {
    return word == "\u2014" || word == "\u2013";
}
}  // namespace

// Word wrap. Right-to-left text arrives in display order, so its first words are on the right:
// those lines fill from the right end. Letters standing one by one side by side ("W A S D") are
// the name of one thing and keep to one line; a dash between words keeps to the word before it,
// so that no line starts with one.
std::vector<std::string> TextLayout::Wrap(const std::string& para, int size, bool bold, float maxW) {
    if (maxW <= 0 || LineWidth(para, size, bold) <= maxW) return {para};
    int arabic = 0, latin = 0;
    for (size_t i = 0; i < para.size();) {
        char32_t cp = NextCodePoint(para, i);
        if (IsArabic(cp))
            ++arabic;
        else if (!IsNeutral(cp))
            ++latin;
    }
    bool rtl = arabic > latin;
    std::vector<std::string> words;
    bool lastOneLetter = false;
    size_t s = 0;
    while (s <= para.size()) {
        size_t e = para.find(' ', s);
        if (e == std::string::npos) e = para.size();
        if (e > s) {
            std::string word = para.substr(s, e - s);
            const bool oneLetter = OneLetter(word);
            if (!words.empty() && ((oneLetter && lastOneLetter) || (!rtl && Dash(word))))
                words.back() += " " + word;
            else
                words.push_back(std::move(word));
            lastOneLetter = oneLetter;
        }
        s = e + 1;
    }
    if (rtl) std::reverse(words.begin(), words.end());
    std::vector<std::string> lines;
    std::string cur;
    for (const auto& w : words) {
        std::string cand = cur.empty() ? w : rtl ? w + " " + cur : cur + " " + w;
        if (!cur.empty() && LineWidth(cand, size, bold) > maxW) {
            lines.push_back(cur);
            cur = w;
        } else {
            cur = std::move(cand);
        }
    }
    if (!cur.empty() || lines.empty()) lines.push_back(cur);
    return lines;
}

const std::vector<std::string>& TextLayout::Layout(const TextItem& item, int size) {
    std::string key = Key(item.text, size, item.bold);
    key += '\x1f';
    key += std::to_string(item.maxWidthPx > 0 ? std::lround(item.maxWidthPx) : 0);
    auto it = layouts_.find(key);
    if (it != layouts_.end()) return it->second;
    if (layouts_.size() > 1024) layouts_.clear();
    std::vector<std::string> lines;
    size_t start = 0;
    while (start <= item.text.size()) {
        size_t end = item.text.find('\n', start);
        if (end == std::string::npos) end = item.text.size();
        for (auto& l : Wrap(item.text.substr(start, end - start), size, item.bold, item.maxWidthPx))
            lines.push_back(std::move(l));
        start = end + 1;
    }
    return layouts_.emplace(std::move(key), std::move(lines)).first->second;
}

namespace {
// How far a run's picture reaches above the font's ascent. SDL_ttf grows the picture upwards for
// glyphs that stand higher than the ascent (capitals with a mark: Ä, È, İ), so its baseline lies
// that much further down in it; taking the ascent alone set such words lower than their neighbours.
int AboveAscent(TTF_Font* f, const std::string& text, int surfaceHeight) {
    const int ascent = TTF_FontAscent(f);
    int top = ascent;
    for (size_t i = 0; i < text.size();) {
        const char32_t cp = NextCodePoint(text, i);
        int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
        if (TTF_GlyphMetrics32(f, static_cast<Uint32>(cp), &minx, &maxx, &miny, &maxy, &advance) == 0)
            top = std::max(top, maxy);
    }
    return std::clamp(top - ascent, 0, std::max(0, surfaceHeight - ascent));
}
}  // namespace

SDL_Surface* TextLayout::RenderLine(const std::string& line, int size, bool bold, int& baseline) {
    struct Piece {
        SDL_Surface* s;
        int ascent;
    };
    std::vector<Piece> pieces;
    int top = 0, bottom = 0, width = 0;
    for (const TextRun& r : SplitRuns(line, size, bold)) {
        TTF_Font* f = Font(r.arabic ? (bold ? 3 : 2) : (bold ? 1 : 0), size);
        if (!f) continue;
        SDL_Surface* s = TTF_RenderUTF8_Blended(f, r.text.c_str(), SDL_Color{255, 255, 255, 255});
        if (!s) continue;
        int asc = TTF_FontAscent(f) + AboveAscent(f, r.text, s->h);
        pieces.push_back({s, asc});
        top = std::max(top, asc);
        bottom = std::max(bottom, s->h - asc);
        width += s->w;
    }
    if (pieces.empty() || width <= 0) {
        for (auto& p : pieces) SDL_FreeSurface(p.s);
        return nullptr;
    }
    SDL_Surface* out = pieces[0].s;
    if (pieces.size() > 1) {
        out = SDL_CreateRGBSurfaceWithFormat(0, width, top + bottom, 32, SDL_PIXELFORMAT_ARGB8888);
        if (out) {
            SDL_FillRect(out, nullptr, 0);
            int x = 0;
            for (auto& p : pieces) {
                // Runs sit side by side on one baseline; copying (not blending) keeps the
                // coverage in alpha with white colour, as a single run has it.
                SDL_SetSurfaceBlendMode(p.s, SDL_BLENDMODE_NONE);
                SDL_Rect dst{x, top - p.ascent, p.s->w, p.s->h};
                SDL_BlitSurface(p.s, nullptr, out, &dst);
                x += p.s->w;
            }
        }
        for (auto& p : pieces) SDL_FreeSurface(p.s);
        if (!out) return nullptr;
    } else {
        top = pieces[0].ascent;
    }
    baseline = top;
    return out;
}

}  // namespace eng
