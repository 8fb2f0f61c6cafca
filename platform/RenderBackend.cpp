#include "platform/RenderBackend.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <list>
#include <sstream>
#include <unordered_map>
#include <vector>

#include "platform/RasterInternal.h"
#include "platform/Resources.h"
#include "platform/TextLayoutInternal.h"

namespace eng {

namespace {

FontPaths& CurrentFontPaths() {
    static FontPaths paths;
    return paths;
}

// Rounds half up like lround does for these non-negative values, without its library call: every
// vertex colour of every frame comes through here.
Uint8 Byte(float v) {
    float c = v > 0 ? (v < 1 ? v : 1) : 0;  // NaN comes out as 0
    return static_cast<Uint8>(c * 255 + 0.5f);
}
SDL_Color ToSdl(Color c) {
    return {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)};
}

// A line of text drawn white into a texture, tinted when drawn.
struct LineTexture {
    SDL_Texture* tex = nullptr;
    int w = 0, h = 0;
    int baseline = 0;  // from the texture's top
};

class SdlBackend final : public RenderBackend {
public:
    // The fonts (text_) close after everything else, and the font library with them.
    ~SdlBackend() override {
        for (auto& e : images_) SDL_DestroyTexture(e.second.tex);
        images_.clear();
        for (auto& e : lru_) SDL_DestroyTexture(e.second.tex);
        lru_.clear();
        if (target_) SDL_DestroyTexture(target_);
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (surface_) SDL_FreeSurface(surface_);
        if (window_) {
            SDL_DestroyWindow(window_);
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        }
    }

#ifdef __EMSCRIPTEN__
    // A page's canvas follows the page's size, at the device's pixel ratio.
    static constexpr Uint32 kWindowFlags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI;
#else
    static constexpr Uint32 kWindowFlags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN;
#endif
    bool Init(bool headless, int w, int h, const std::string& title, std::string& error) {
        headless_ = headless;
        if (!text_.Init(fontPaths(), error)) return false;
        if (headless) {
            if (w <= 0 || h <= 0) w = 1280, h = 720;
            return MakeSurface(w, h, error);
        }
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            error = std::string("SDL video: ") + SDL_GetError();
            return false;
        }
        window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   w > 0 ? w : 1280, h > 0 ? h : 720, kWindowFlags);
        if (!window_) {
            error = std::string("SDL_CreateWindow: ") + SDL_GetError();
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            return false;
        }
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        if (!renderer_) {
            error = std::string("SDL_CreateRenderer: ") + SDL_GetError();
            return false;
        }
        Resize(w, h);
        return true;
    }

    int width() const override {
        return w_;
    }
    int height() const override {
        return h_;
    }
    bool headless() const override {
        return headless_;
    }

    void Resize(int w, int h) override {
        if (headless_) {
            if (w <= 0 || h <= 0 || (w == w_ && h == h_)) return;
            // Textures belong to the renderer that made them: drop them before it goes.
            SDL_Surface* oldSurface = surface_;
            SDL_Renderer* oldRenderer = renderer_;
            std::string error;
            ForgetTextures();
            if (!MakeSurface(w, h, error)) return;  // keep drawing on the old screen
            SDL_DestroyRenderer(oldRenderer);
            SDL_FreeSurface(oldSurface);
            return;
        }
        int ow = w, oh = h;
        if (SDL_GetRendererOutputSize(renderer_, &ow, &oh) != 0 || ow <= 0 || oh <= 0) ow = w, oh = h;
        if (ow <= 0 || oh <= 0) return;
        if (ow == w_ && oh == h_) return;
        w_ = ow, h_ = oh;
        // A frame kept for a screenshot was of the old size.
        if (target_) SDL_DestroyTexture(target_);
        target_ = nullptr;
        kept_ = false;
    }

    // Frames are drawn straight into the window's back buffer, which is gone once presented; the
    // one frame a screenshot asks for is drawn into a texture instead, copied to the window on
    // Present and kept for reading (2340x1080 is 10 MB a frame: copying every frame would cost
    // 600 MB/s at 60 frames a second).
    void CaptureNextFrame() override {
        if (!headless_) captureNext_ = true;
    }
    bool frameKept() const override {
        return headless_ || kept_;
    }

    void ToggleFullscreen() override {
        if (!window_) return;
        bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
        SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        Resize(w_, h_);
    }

    float MeasureText(const std::string& text, float sizePx, bool bold) override {
        return text_.MeasureText(text, sizePx, bold);
    }

    Vec2 MeasureBlock(const std::string& text, float sizePx, bool bold, float maxWidthPx) override {
        return text_.MeasureBlock(text, sizePx, bold, maxWidthPx);
    }

    std::vector<std::string> Lines(const std::string& text, float sizePx, bool bold,
                                   float maxWidthPx) override {
        TextItem item;
        item.text = text;
        item.bold = bold;
        item.maxWidthPx = maxWidthPx;
        return text_.Layout(item, TextLayout::PixelSize(sizePx));
    }

    void Render(const DrawList& list, Color clear) override {
        if (!headless_) {
            Resize(w_, h_);
            kept_ = false;
            if (captureNext_ && !target_)
                target_ =
                    SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w_, h_);
            capturing_ = captureNext_ && target_;
            captureNext_ = false;
            SDL_SetRenderTarget(renderer_, capturing_ ? target_ : nullptr);
        }
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        SDL_Color cc = ToSdl(clear);
        const auto& verts = list.vertices();
        const float H = static_cast<float>(h_);
        // The list's first triangles, when they are the ones drawn last time, come from the
        // pixels kept after them; snapshotAt is where to keep new ones.
        size_t resumeAt = 0, snapshotAt = 0;
        if (headless_) {
            SDL_RenderFlush(renderer_);
            Uint32 clearPx = SDL_MapRGBA(surface_->format, cc.r, cc.g, cc.b, 255);
            if (BackgroundStands(list, clearPx)) {
                RestoreBackground();
                resumeAt = background_.indices.size();
            } else {
                SDL_FillRect(surface_, nullptr, clearPx);
                touchedKnown_ = false;
                snapshotAt = LastingPrefix(list);
                lastVerts_ = verts;
                lastIndices_ = list.indices();
                background_.clear = clearPx;
            }
        } else {
            // The window draws every triangle: keeping a background would mean a texture copied
            // over the whole window every frame, the very cost drawing straight into it saves.
            SDL_SetRenderDrawColor(renderer_, cc.r, cc.g, cc.b, 255);
            SDL_RenderClear(renderer_);
        }
        // Kept triangles need no vertices of their own: they come first in the list.
        size_t firstNeeded = resumeAt > 0 ? background_.verts.size() : 0;
        for (size_t i = resumeAt; i < list.indices().size() && firstNeeded > 0; ++i)
            firstNeeded = std::min(firstNeeded, static_cast<size_t>(std::max(0, list.indices()[i])));
        // Neighbouring vertices mostly share a colour (a picture's shape is one run of them), so
        // each colour is converted once per run.
        Color last(-1, -1, -1, -1);
        auto newColour = [&last](const Color& c) {
            if (std::memcmp(&c, &last, sizeof last) == 0) return false;
            last = c;
            return true;
        };
        if (headless_) {
            rasterVerts_.resize(verts.size());
            RasterVertex rv{};
            for (size_t i = firstNeeded; i < verts.size(); ++i) {
                const Vertex& v = verts[i];
                if (newColour(v.color)) {
                    const Color& c = v.color;
                    rv = {0,
                          0,
                          {Clamp(c.r, 0, 1) * 255, Clamp(c.g, 0, 1) * 255, Clamp(c.b, 0, 1) * 255,
                           Clamp(c.a, 0, 1) * 255}};
                }
                rv.x = v.pos.x, rv.y = H - v.pos.y;
                rasterVerts_[i] = rv;
            }
        } else {
            sdlVerts_.resize(verts.size());
            SDL_Color sc{0, 0, 0, 0};
            for (size_t i = firstNeeded; i < verts.size(); ++i) {
                const Vertex& v = verts[i];
                if (newColour(v.color)) sc = ToSdl(v.color);
                sdlVerts_[i] = {{v.pos.x, H - v.pos.y}, sc, {0, 0}};
            }
        }
        const std::vector<int>& indices = list.indices();
        const int nverts = static_cast<int>(verts.size());
        ClipBox box{0, 0, w_, h_};
        float lastClip[4] = {0, 0, -1, -1};
        bool queued = false;  // SDL drawing waits in the renderer's queue (headless text)
        for (const auto& cmd : list.commands()) {
            if (!std::equal(cmd.clip, cmd.clip + 4, lastClip)) {
                std::copy(cmd.clip, cmd.clip + 4, lastClip);
                box = {0, 0, w_, h_};
                if (cmd.clip[2] >= 0) {
                    SDL_Rect r = ClipRect(cmd.clip);
                    box = {std::max(0, r.x), std::max(0, r.y), std::min(w_, r.x + r.w),
                           std::min(h_, r.y + r.h)};
                    SDL_Rect sr{box.x0, box.y0, std::max(0, box.x1 - box.x0), std::max(0, box.y1 - box.y0)};
                    SDL_RenderSetClipRect(renderer_, &sr);
                } else {
                    SDL_RenderSetClipRect(renderer_, nullptr);
                }
            }
            if (box.x1 <= box.x0 || box.y1 <= box.y0) continue;
            if (cmd.isText) {
                DrawText(cmd.text, box);
                queued = true;
            } else if (cmd.image) {
                DrawImage(cmd);
                const Vec2* q = cmd.corners;
                Touch(box, std::min({q[0].x, q[1].x, q[2].x, q[3].x}),
                      h_ - std::max({q[0].y, q[1].y, q[2].y, q[3].y}),
                      std::max({q[0].x, q[1].x, q[2].x, q[3].x}),
                      h_ - std::min({q[0].y, q[1].y, q[2].y, q[3].y}));
                queued = true;
            } else if (cmd.indexCount > 0) {
                if (headless_ && queued) SDL_RenderFlush(renderer_);
                queued = false;
                // Triangles from..to: into the memory screen, or handed to SDL in one call.
                auto draw = [&](size_t from, size_t to) {
                    if (!headless_) {
                        if (to > from)
                            SDL_RenderGeometry(renderer_, nullptr, sdlVerts_.data(), nverts,
                                               indices.data() + from, static_cast<int>(to - from));
                        return;
                    }
                    for (size_t i = from; i + 3 <= to; i += 3) {
                        int a = indices[i], b = indices[i + 1], c = indices[i + 2];
                        if (a < 0 || b < 0 || c < 0 || a >= nverts || b >= nverts || c >= nverts) continue;
                        const RasterVertex &va = rasterVerts_[a], &vb = rasterVerts_[b],
                                           &vc = rasterVerts_[c];
                        Touch(box, std::min({va.x, vb.x, vc.x}), std::min({va.y, vb.y, vc.y}),
                              std::max({va.x, vb.x, vc.x}), std::max({va.y, vb.y, vc.y}));
                        FillTriangle(surface_, box, va, vb, vc);
                    }
                };
                // Kept triangles are skipped; where the lasting ones end, the picture so far is kept.
                size_t end = std::min(indices.size(), cmd.firstIndex + cmd.indexCount);
                size_t from = std::max(cmd.firstIndex, resumeAt);
                if (snapshotAt > from && snapshotAt <= end) {
                    draw(from, snapshotAt);
                    KeepBackground(list, snapshotAt);
                    from = snapshotAt;
                }
                draw(from, end);
                resumeAt = snapshotAt = 0;
            }
        }
        SDL_RenderSetClipRect(renderer_, nullptr);
        if (headless_) SDL_RenderFlush(renderer_);
        SweepImages();
    }

    void Present() override {
        if (headless_) {
            SDL_RenderFlush(renderer_);
            return;
        }
        if (capturing_) {
            SDL_SetRenderTarget(renderer_, nullptr);
            SDL_RenderCopy(renderer_, target_, nullptr, nullptr);
            capturing_ = false;
            kept_ = true;
        }
        SDL_RenderPresent(renderer_);
    }

    bool SaveScreenshot(const std::string& path) override {
        SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w_, h_, 32, SDL_PIXELFORMAT_RGBA32);
        if (!shot) return false;
        bool ok = ReadRect({0, 0, w_, h_}, shot->pixels, shot->pitch) && IMG_SavePNG(shot, path.c_str()) == 0;
        SDL_FreeSurface(shot);
        return ok;
    }

    bool ReadPixel(int x, int y, Color& out) override {
        if (x < 0 || y < 0 || x >= w_ || y >= h_) return false;
        Uint8 px[4] = {0, 0, 0, 0};
        if (!ReadRect({x, h_ - 1 - y, 1, 1}, px, 4)) return false;
        out = {px[0] / 255.0f, px[1] / 255.0f, px[2] / 255.0f, px[3] / 255.0f};
        return true;
    }

private:
    using Lru = std::list<std::pair<std::string, LineTexture>>;
    static constexpr size_t kMaxTextures = 512;
    static constexpr size_t kMaxTextureBytes = 64u << 20;

    // On success surface_ and renderer_ are the new pair; on failure nothing is left allocated.
    bool MakeSurface(int w, int h, std::string& error) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        if (!s) {
            error = std::string("SDL_CreateRGBSurface: ") + SDL_GetError();
            return false;
        }
        SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
        if (!r) {
            error = std::string("SDL_CreateSoftwareRenderer: ") + SDL_GetError();
            SDL_FreeSurface(s);
            return false;
        }
        surface_ = s, renderer_ = r;
        w_ = w, h_ = h;
        return true;
    }

    // ---- the headless screen's lasting background ----
    // The backdrop of a scene is drawn first and the same every frame: the pixels after it are kept
    // with the triangles that made them, and a later frame that starts with the very same triangles
    // (the same vertices, bit for bit) starts from those pixels. The picture is the same as drawing
    // every triangle again.

    struct Background {
        std::vector<Uint32> pixels;
        std::vector<Vertex> verts;  // every vertex the kept triangles use
        std::vector<int> indices;   // the kept triangles
        uint64_t frame = 0;         // the list's last frame known to start with them
        Uint32 clear = 0;
        int w = 0, h = 0;
    };
    static constexpr size_t kLeastKeptIndices = 3 * 256;  // fewer are cheaper to draw than to copy

    static bool FirstCommandCanKeep(const DrawList& list) {
        const auto& cmds = list.commands();
        return !cmds.empty() && !cmds[0].isText && !cmds[0].image && cmds[0].clip[2] < 0 &&
               cmds[0].firstIndex == 0;
    }

    // The list's word that its start did not change since the frame whose pixels are kept saves
    // comparing it; without that word the triangles are compared.
    bool BackgroundStands(const DrawList& list, Uint32 clearPx) {
        Background& b = background_;
        if (b.indices.empty() || b.w != w_ || b.h != h_ || b.clear != clearPx || !FirstCommandCanKeep(list))
            return false;
        const auto& verts = list.vertices();
        const auto& indices = list.indices();
        if (list.commands()[0].indexCount < b.indices.size() || verts.size() < b.verts.size()) return false;
        bool stands = (list.previousFrame() == b.frame && list.unchangedIndices() >= b.indices.size()) ||
                      (std::memcmp(indices.data(), b.indices.data(), b.indices.size() * sizeof(int)) == 0 &&
                       std::memcmp(verts.data(), b.verts.data(), b.verts.size() * sizeof(Vertex)) == 0);
        if (stands) b.frame = list.frame();
        return stands;
    }

    // How many of the first command's indices draw what they drew last frame.
    size_t LastingPrefix(const DrawList& list) const {
        if (!FirstCommandCanKeep(list)) return 0;
        const auto& verts = list.vertices();
        const auto& indices = list.indices();
        size_t sameVerts = 0, nv = std::min(verts.size(), lastVerts_.size());
        while (sameVerts < nv && std::memcmp(&verts[sameVerts], &lastVerts_[sameVerts], sizeof(Vertex)) == 0)
            ++sameVerts;
        size_t n = std::min({list.commands()[0].indexCount, indices.size(), lastIndices_.size()});
        size_t k = 0;
        for (; k + 3 <= n; k += 3) {
            bool same = true;
            for (size_t j = k; j < k + 3; ++j)
                same = same && indices[j] == lastIndices_[j] && indices[j] >= 0 &&
                       static_cast<size_t>(indices[j]) < sameVerts;
            if (!same) break;
        }
        return k >= kLeastKeptIndices ? k : 0;
    }

    void KeepBackground(const DrawList& list, size_t indexCount) {
        Background& b = background_;
        b.indices.clear();
        b.pixels.resize(static_cast<size_t>(w_) * h_);
        CopyPixels(b.pixels.data(), false);
        ForgetTouched(true);
        const auto& indices = list.indices();
        int last = 0;
        for (size_t i = 0; i < indexCount; ++i) last = std::max(last, indices[i]);
        b.indices.assign(indices.begin(), indices.begin() + static_cast<long>(indexCount));
        b.verts.assign(list.vertices().begin(), list.vertices().begin() + last + 1);
        b.w = w_, b.h = h_;
        b.frame = list.frame();
    }

    // ---- what a headless frame drew over the kept background ----
    // The screen is divided into tiles; each drawing after the kept background marks the tiles its
    // bounding box meets. While that is known, a frame on the same background restores only those
    // tiles from the kept pixels: the others still hold them.

    static constexpr int kTile = 64;

    void ForgetTouched(bool known) {
        tilesX_ = (w_ + kTile - 1) / kTile, tilesY_ = (h_ + kTile - 1) / kTile;
        touched_.assign(static_cast<size_t>(tilesX_) * tilesY_, 0);
        touchedKnown_ = known;
    }

    // A drawing's bounding box in top-down pixels, within the clip box.
    void Touch(const ClipBox& box, float x0, float y0, float x1, float y1) {
        if (!headless_ || !touchedKnown_) return;
        if (!(x0 <= x1 && y0 <= y1)) {  // not finite: the whole clip box
            x0 = static_cast<float>(box.x0), y0 = static_cast<float>(box.y0);
            x1 = static_cast<float>(box.x1), y1 = static_cast<float>(box.y1);
        }
        const int tx0 = static_cast<int>(
                            std::clamp(x0 - 1, static_cast<float>(box.x0), static_cast<float>(box.x1))) /
                        kTile,
                  tx1 = static_cast<int>(
                            std::clamp(x1 + 1, static_cast<float>(box.x0), static_cast<float>(box.x1 - 1))) /
                        kTile,
                  ty0 = static_cast<int>(
                            std::clamp(y0 - 1, static_cast<float>(box.y0), static_cast<float>(box.y1))) /
                        kTile,
                  ty1 = static_cast<int>(
                            std::clamp(y1 + 1, static_cast<float>(box.y0), static_cast<float>(box.y1 - 1))) /
                        kTile;
        for (int ty = std::max(0, ty0); ty <= std::min(tilesY_ - 1, ty1); ++ty)
            for (int tx = std::max(0, tx0); tx <= std::min(tilesX_ - 1, tx1); ++tx)
                touched_[static_cast<size_t>(ty) * tilesX_ + tx] = 1;
    }

    void RestoreBackground() {
        Uint32* kept = background_.pixels.data();
        if (!touchedKnown_ || touched_.size() != static_cast<size_t>(tilesX_) * tilesY_ ||
            tilesX_ != (w_ + kTile - 1) / kTile || tilesY_ != (h_ + kTile - 1) / kTile) {
            CopyPixels(kept, true);
            ForgetTouched(true);
            return;
        }
        auto* rows = static_cast<Uint8*>(surface_->pixels);
        for (int ty = 0; ty < tilesY_; ++ty) {
            const Uint8* t = touched_.data() + static_cast<size_t>(ty) * tilesX_;
            for (int tx = 0; tx < tilesX_;) {
                if (!t[tx]) {
                    ++tx;
                    continue;
                }
                int end = tx;
                while (end < tilesX_ && t[end]) ++end;  // a run of touched tiles, copied row by row
                const int x0 = tx * kTile, x1 = std::min(w_, end * kTile);
                for (int y = ty * kTile; y < std::min(h_, (ty + 1) * kTile); ++y)
                    std::memcpy(rows + static_cast<size_t>(y) * surface_->pitch + static_cast<size_t>(x0) * 4,
                                kept + static_cast<size_t>(y) * w_ + x0, static_cast<size_t>(x1 - x0) * 4);
                tx = end;
            }
        }
        std::fill(touched_.begin(), touched_.end(), 0);
    }

    // Between the memory screen and a tightly packed copy of it.
    void CopyPixels(Uint32* packed, bool toScreen) {
        auto* rows = static_cast<Uint8*>(surface_->pixels);
        size_t rowBytes = static_cast<size_t>(w_) * 4;
        for (int y = 0; y < h_; ++y) {
            Uint8* screenRow = rows + static_cast<size_t>(y) * surface_->pitch;
            Uint32* copyRow = packed + static_cast<size_t>(y) * w_;
            if (toScreen)
                std::memcpy(screenRow, copyRow, rowBytes);
            else
                std::memcpy(copyRow, screenRow, rowBytes);
        }
    }

    // Headless, the memory screen; in a window, the frame kept for a screenshot (the back buffer
    // holds nothing readable once presented).
    bool ReadRect(SDL_Rect r, void* pixels, int pitch) {
        if (headless_) return SDL_RenderReadPixels(renderer_, &r, SDL_PIXELFORMAT_RGBA32, pixels, pitch) == 0;
        if (!kept_ || !target_) return false;
        SDL_Texture* prev = SDL_GetRenderTarget(renderer_);
        SDL_SetRenderTarget(renderer_, target_);
        bool ok = SDL_RenderReadPixels(renderer_, &r, SDL_PIXELFORMAT_RGBA32, pixels, pitch) == 0;
        SDL_SetRenderTarget(renderer_, prev);
        return ok;
    }

    SDL_Rect ClipRect(const float* c) const {
        int x0 = static_cast<int>(std::lround(c[0])), x1 = static_cast<int>(std::lround(c[0] + c[2]));
        int y0 = static_cast<int>(std::lround(c[1])), y1 = static_cast<int>(std::lround(c[1] + c[3]));
        return {x0, h_ - y1, x1 - x0, y1 - y0};
    }

    // One line rendered white (tinted when drawn), from the cache when it has been drawn before.
    const LineTexture* Line(const std::string& line, int size, bool bold) {
        std::string key = TextLayout::Key(line, size, bold);
        if (auto it = index_.find(key); it != index_.end()) {
            lru_.splice(lru_.begin(), lru_, it->second);
            return &it->second->second;
        }
        LineTexture lt = MakeLine(line, size, bold);
        if (!lt.tex) return nullptr;
        lru_.emplace_front(key, lt);
        index_[key] = lru_.begin();
        textureBytes_ += static_cast<size_t>(lt.w) * lt.h * 4;
        while (lru_.size() > 1 && (lru_.size() > kMaxTextures || textureBytes_ > kMaxTextureBytes)) {
            auto& old = lru_.back();
            textureBytes_ -= static_cast<size_t>(old.second.w) * old.second.h * 4;
            SDL_DestroyTexture(old.second.tex);
            index_.erase(old.first);
            lru_.pop_back();
        }
        return &lru_.front().second;
    }

    // One line rendered white (tinted when drawn) into a texture.
    LineTexture MakeLine(const std::string& line, int size, bool bold) {
        LineTexture lt;
        int baseline = 0;
        SDL_Surface* out = text_.RenderLine(line, size, bold, baseline);
        if (!out) return lt;
        lt.tex = SDL_CreateTextureFromSurface(renderer_, out);
        lt.w = out->w, lt.h = out->h, lt.baseline = baseline;
        SDL_FreeSurface(out);
        if (lt.tex) SDL_SetTextureBlendMode(lt.tex, SDL_BLENDMODE_BLEND);
        return lt;
    }

    void DrawText(const TextItem& item, const ClipBox& box) {
        int size = TextLayout::PixelSize(item.sizePx);
        TTF_Font* latin = text_.Font(item.bold ? 1 : 0, size);
        if (!latin) return;
        // The line's vertical middle is the middle of the Latin font's ascent-to-descent box, so
        // labels sit the same whatever script they hold.
        float ascent = static_cast<float>(TTF_FontAscent(latin)),
              descent = static_cast<float>(-TTF_FontDescent(latin));
        float skip = static_cast<float>(TTF_FontLineSkip(latin));
        const auto& lines = text_.Layout(item, size);
        int n = static_cast<int>(lines.size());
        SDL_Color c = ToSdl(item.color);
        for (int k = 0; k < n; ++k) {
            if (lines[k].empty()) continue;
            const LineTexture* lt = Line(lines[k], size, item.bold);
            if (!lt) continue;
            float middleUp = item.pos.y + ((n - 1) / 2.0f - k) * skip;
            float baseline = (h_ - middleUp) + (ascent - descent) / 2;
            float x = item.pos.x;
            if (item.align == TextAlign::Center) x -= lt->w / 2.0f;
            if (item.align == TextAlign::Right) x -= lt->w;
            SDL_Rect dst{static_cast<int>(std::lround(x)),
                         static_cast<int>(std::lround(baseline)) - lt->baseline, lt->w, lt->h};
            SDL_SetTextureColorMod(lt->tex, c.r, c.g, c.b);
            SDL_SetTextureAlphaMod(lt->tex, c.a);
            SDL_RenderCopy(renderer_, lt->tex, nullptr, &dst);
            Touch(box, static_cast<float>(dst.x), static_cast<float>(dst.y),
                  static_cast<float>(dst.x + dst.w), static_cast<float>(dst.y + dst.h));
        }
    }

    // Bitmaps become textures at their first drawing and stay while the bitmap lives.
    struct ImageTexture {
        SDL_Texture* tex = nullptr;
        std::weak_ptr<const Bitmap> source;
    };

    SDL_Texture* ImageFor(const BitmapRef& b) {
        auto it = images_.find(b->id);
        if (it != images_.end()) return it->second.tex;
        SDL_Surface* s =
            SDL_CreateRGBSurfaceWithFormatFrom(const_cast<unsigned char*>(b->rgba.data()), b->width,
                                               b->height, 32, b->width * 4, SDL_PIXELFORMAT_RGBA32);
        if (!s) return nullptr;
        SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer_, s);
        SDL_FreeSurface(s);
        if (!tex) return nullptr;
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        images_[b->id] = {tex, b};
        return tex;
    }

    void DrawImage(const DrawList::Command& cmd) {
        SDL_Texture* tex = ImageFor(cmd.image);
        if (!tex) return;
        SDL_Color c = ToSdl(cmd.tint);
        const float H = static_cast<float>(h_);
        const SDL_FPoint uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        SDL_Vertex v[4];
        for (int i = 0; i < 4; ++i) {
            v[i].position = {cmd.corners[i].x, H - cmd.corners[i].y};
            v[i].color = c;
            v[i].tex_coord = uv[i];
        }
        const int idx[6] = {0, 1, 2, 0, 2, 3};
        SDL_RenderGeometry(renderer_, tex, v, 4, idx, 6);
    }

    void SweepImages() {
        for (auto it = images_.begin(); it != images_.end();) {
            if (it->second.source.expired()) {
                SDL_DestroyTexture(it->second.tex);
                it = images_.erase(it);
            } else {
                ++it;
            }
        }
    }

    void ForgetTextures() {
        for (auto& e : images_) SDL_DestroyTexture(e.second.tex);
        images_.clear();
        for (auto& e : lru_) SDL_DestroyTexture(e.second.tex);
        lru_.clear();
        index_.clear();
        textureBytes_ = 0;
    }

    bool headless_ = true;
    bool captureNext_ = false;  // the next frame is drawn into target_ (see CaptureNextFrame)
    bool capturing_ = false;    // this frame is
    bool kept_ = false;         // target_ holds the last presented frame
    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* target_ = nullptr;  // a window's frame kept for a screenshot
    int w_ = 0, h_ = 0;
    TextLayout text_;
    Lru lru_;
    std::unordered_map<std::string, Lru::iterator> index_;
    std::unordered_map<uint64_t, ImageTexture> images_;
    size_t textureBytes_ = 0;
    std::vector<SDL_Vertex> sdlVerts_;
    std::vector<RasterVertex> rasterVerts_;
    Background background_;
    std::vector<Vertex> lastVerts_;  // the last headless frame drawn without the kept background
    std::vector<int> lastIndices_;
    std::vector<Uint8> touched_;  // per tile of the memory screen, see Touch
    int tilesX_ = 0, tilesY_ = 0;
    bool touchedKnown_ = false;  // the screen is the kept background but for the touched tiles
};

}  // namespace

void RenderBackend::SetFontPaths(const FontPaths& paths) {
    CurrentFontPaths() = paths;
}
FontPaths RenderBackend::fontPaths() {
    return CurrentFontPaths();
}

void RenderBackend::ApplyFontList() {
    auto text = Resources::LoadText("fonts.txt");
    if (!text) return;
    FontPaths fp = fontPaths();
    std::istringstream in(*text);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream ls(line);
        std::string role, path;
        if (!(ls >> role >> path)) continue;
        if (role == "regular")
            fp.latin = path;
        else if (role == "bold")
            fp.latinBold = path;
        else if (role == "arabic")
            fp.arabic = path;
        else if (role == "arabic-bold")
            fp.arabicBold = path;
    }
    SetFontPaths(fp);
}

std::unique_ptr<RenderBackend> RenderBackend::Create(bool headless, int w, int h, const std::string& title,
                                                     std::string& error) {
    auto b = std::make_unique<SdlBackend>();
    if (!b->Init(headless, w, h, title, error)) return nullptr;
    error.clear();
    return b;
}

}  // namespace eng
