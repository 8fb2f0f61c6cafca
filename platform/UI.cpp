#include "platform/UI.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/ArabicShaper.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/RenderBackend.h"

namespace eng {

namespace {

Canvas* CanvasOf(const Object* o) {
    for (const Object* p = o; p; p = p->parent())
        if (auto* c = p->Get<Canvas>()) return c;
    return nullptr;
}

std::vector<Canvas*> ActiveCanvases(Engine& e) {
    // Looking through every component of the scene for canvases is only needed when the scene's
    // structure changed (an engine going away changes it too).
    static const Engine* cachedFor = nullptr;
    static unsigned cachedVersion = ~0u;
    static std::vector<Canvas*> cached;
    if (cachedFor != &e || cachedVersion != StructureVersion()) {
        cached.clear();
        for (auto* c : e.FindComponents<Canvas>())
            if (c->isActiveAndEnabled() && !c->object().parent()) cached.push_back(c);
        cachedFor = &e;
        cachedVersion = StructureVersion();
    }
    std::vector<Canvas*> cs = cached;
    std::stable_sort(cs.begin(), cs.end(), [](Canvas* a, Canvas* b) { return a->sortOrder < b->sortOrder; });
    return cs;
}

// Depth-first, in drawing order.
void CollectGraphics(Object* o, std::vector<UIGraphic*>& out) {
    if (!o->activeInHierarchy() || o->destroyed()) return;
    for (auto& c : o->components())
        if (auto* g = dynamic_cast<UIGraphic*>(c.get()))
            if (g->enabled()) out.push_back(g);
    for (auto* ch : o->children()) CollectGraphics(ch, out);
}

struct PointerState {
    Ref<UIButton> button;
    Ref<UIDragRegion> region;
    bool dragging = false;
    Vec2 downPos, lastPos;
};
std::map<long, PointerState>& Pointers() {
    static std::map<long, PointerState> p;
    return p;
}

void PointerDownAt(Engine& e, long id, Vec2 pos) {
    PointerState st;
    st.downPos = st.lastPos = pos;
    for (Object* o = Canvas::HitTest(e, pos); o; o = o->parent()) {
        if (!st.button)
            if (auto* b = o->Get<UIButton>(); b && b->isActiveAndEnabled()) {
                if (b->interactable) st.button = b;
                break;  // a button swallows the press, usable or not
            }
        if (auto* d = o->Get<UIDragRegion>(); d && d->isActiveAndEnabled()) {
            st.region = d;
            break;
        }
    }
    if (st.button) st.button->SetPressed(true);
    Pointers()[id] = st;
}

void PointerMoveTo(long id, Vec2 pos) {
    auto it = Pointers().find(id);
    if (it == Pointers().end()) return;
    PointerState& st = it->second;
    st.lastPos = pos;
    if (auto* d = st.region.get()) {
        PointerEvent ev{pos, id};
        if (!st.dragging && Distance(pos, st.downPos) >= d->dragThreshold) {
            st.dragging = true;
            // The drag begins where the press was, then moves on to the pointer.
            if (d->onBeginDrag) d->onBeginDrag(PointerEvent{st.downPos, id});
        }
        if (st.dragging && st.region && d->onDrag) d->onDrag(ev);
    }
}

void PointerUpAt(Engine& e, long id, Vec2 pos) {
    auto it = Pointers().find(id);
    if (it == Pointers().end()) return;
    PointerState st = it->second;
    Pointers().erase(it);
    if (auto* b = st.button.get()) {
        b->SetPressed(false);
        bool over = false;
        for (Object* o = Canvas::HitTest(e, pos); o; o = o->parent())
            if (o == &b->object()) over = true;
        if (over && b->interactable && b->isActiveAndEnabled()) b->Click();
    }
    if (auto* d = st.region.get())
        if (st.dragging && d->onEndDrag) d->onEndDrag(PointerEvent{pos, id});
}

struct FocusState {
    Ref<UIButton> button;
    bool shown = false;
};
FocusState& Focus() {
    static FocusState f;
    return f;
}

Canvas* CanvasOfButton(const UIButton* b) {
    return b ? CanvasOf(&b->object()) : nullptr;
}

// Whether a tap at the button's middle would reach it: it is shown and nothing lies over it.
bool Reachable(Engine& e, UIButton* b) {
    if (!b || !b->interactable || !b->isActiveAndEnabled() || b->object().destroyed()) return false;
    auto* r = b->object().Get<UIRect>();
    if (!r) return false;
    const Rect rect = r->ScreenRect();
    if (rect.w <= 1 || rect.h <= 1) return false;
    const Vec2 c = rect.center();
    if (c.x < 0 || c.y < 0 || c.x > e.screenWidth() || c.y > e.screenHeight()) return false;
    for (Object* o = Canvas::HitTest(e, c); o; o = o->parent()) {
        if (o == &b->object()) return true;
        if (auto* other = o->Get<UIButton>(); other && other->isActiveAndEnabled()) return false;
    }
    return false;
}

Vec2 CentreOf(const UIButton* b) {
    return b->object().Get<UIRect>()->ScreenRect().center();
}

// The nearest button that way: ahead of the current one, with sideways distance counting double.
UIButton* Neighbour(const std::vector<UIButton*>& all, UIButton* from, Vec2 dir) {
    const Vec2 at = CentreOf(from);
    UIButton* best = nullptr;
    float bestScore = 0;
    for (UIButton* b : all) {
        if (b == from) continue;
        const Vec2 d = CentreOf(b) - at;
        const float ahead = d.x * dir.x + d.y * dir.y;
        if (ahead <= 1) continue;
        const float side = std::fabs(d.x * dir.y - d.y * dir.x);
        const float score = ahead + 2 * side;
        if (!best || score < bestScore) best = b, bestScore = score;
    }
    return best;
}

void DrawFocusRing(DrawList& dl, const Rect& r, float scale) {
    const float pad = 6 * scale, rad = std::min(18 * scale, std::min(r.w, r.h) / 2 + pad);
    const Vec2 lo{r.x - pad, r.y - pad}, hi{r.x + r.w + pad, r.y + r.h + pad};
    std::vector<Vec2> pts;
    const Vec2 corners[4] = {{hi.x - rad, hi.y - rad},
                             {lo.x + rad, hi.y - rad},
                             {lo.x + rad, lo.y + rad},
                             {hi.x - rad, lo.y + rad}};
    for (int c = 0; c < 4; ++c)
        for (int i = 0; i <= 6; ++i) {
            const float a = (90.0f * c + 15.0f * i) * 3.14159265f / 180;
            pts.push_back(corners[c] + Vec2{std::cos(a), std::sin(a)} * rad);
        }
    pts.push_back(pts.front());
    // A dark edge under the light ring, so it reads on light and dark panels alike.
    dl.Polyline(pts, 9 * scale, Color(0.06f, 0.08f, 0.14f, 0.9f));
    dl.Polyline(pts, 5 * scale, Canvas::focusRingColor);
}

void MoveFocus(Engine& e) {
    const Input& in = e.input;
    FocusState& f = Focus();
    if (in.GetMouseButtonDown() && !in.VirtualPress()) f.shown = false;
    if (in.KeysAim()) return;
    Vec2 dir;
    bool activate = in.KeyPressed(Key::Enter);
    const std::pair<Key, Vec2> keys[] = {
        {Key::Up, {0, 1}}, {Key::Down, {0, -1}}, {Key::Left, {-1, 0}}, {Key::Right, {1, 0}}};
    for (auto& [k, d] : keys)
        if (in.KeyPressed(k)) dir += d;
    const std::pair<PadButton, Vec2> dpad[] = {{PadButton::DpadUp, {0, 1}},
                                               {PadButton::DpadDown, {0, -1}},
                                               {PadButton::DpadLeft, {-1, 0}},
                                               {PadButton::DpadRight, {1, 0}}};
    for (int slot = 0; slot < kPadSlots; ++slot) {
        for (auto& [b, d] : dpad)
            if (in.PadPressed(slot, b)) dir += d;
        activate = activate || in.PadPressed(slot, PadButton::A);
    }
    const bool asked = activate || dir != Vec2{};
    if (!asked && !f.shown) return;
    UIButton* cur = f.button.get();
    if (cur && !Reachable(e, cur)) cur = nullptr;
    std::vector<UIButton*> all;
    if (!cur || (dir != Vec2{} && f.shown)) all = Canvas::Focusable(e);
    if (!cur) {
        // A panel that opened or closed took the focused button away: the ring goes to the first.
        f.button = all.empty() ? nullptr : all.front();
        f.shown = f.shown || asked;
        return;
    }
    if (!f.shown) {
        f.shown = true;  // the first press only shows where the ring is
        return;
    }
    if (dir != Vec2{}) {
        if (UIButton* next = Neighbour(all, cur, dir.Normalized())) f.button = next;
    } else if (activate) {
        e.input.PressAt(CentreOf(cur));
    }
}

}  // namespace

UIButton* Canvas::Focused() {
    return Focus().button.get();
}

bool Canvas::FocusShown() {
    return Focus().shown && Focus().button;
}

std::vector<UIButton*> Canvas::Focusable(Engine& e) {
    std::vector<UIButton*> out;
    for (UIButton* b : e.FindComponents<UIButton>())
        if (Reachable(e, b)) out.push_back(b);
    // Reading order: rows from the top (centres within a few pixels are one row), then left to right.
    std::stable_sort(out.begin(), out.end(), [](UIButton* a, UIButton* b) {
        if (a->focusFirst != b->focusFirst) return a->focusFirst;
        const Vec2 pa = CentreOf(a), pb = CentreOf(b);
        if (std::fabs(pa.y - pb.y) > 8) return pa.y > pb.y;
        return pa.x < pb.x;
    });
    return out;
}

// ---- UIRect ----

void UIRect::UpdateLinks() const {
    // Which rectangle and canvas this one hangs on changes only with the scene's structure, and
    // finding them is a walk up the tree asking every object for its components.
    if (linksVersion_ == StructureVersion()) return;
    const Object* p = object().parent();
    canvas_ = CanvasOf(&object());
    parentRect_ = p ? p->Get<UIRect>() : nullptr;
    parentCanvas_ = p && !parentRect_ ? p->Get<Canvas>() : !p ? object().Get<Canvas>() : nullptr;
    linksVersion_ = StructureVersion();
}

Rect UIRect::ScreenRect() const {
    UpdateLinks();
    Rect parentRect;
    // A parent's effect scale (a card popping in, a pressed button) carries its children with it.
    float s = (canvas_ ? canvas_->ScaleFactor() : 1) * (parentRect_ ? parentRect_->InheritedScale() : 1);
    if (parentRect_)
        parentRect = parentRect_->ScreenRect();
    else if (parentCanvas_)
        parentRect = parentCanvas_->ScreenRect();
    if (!object().parent() && parentCanvas_) return parentRect;
    float ax0 = parentRect.x + parentRect.w * anchorMin.x, ax1 = parentRect.x + parentRect.w * anchorMax.x;
    float ay0 = parentRect.y + parentRect.h * anchorMin.y, ay1 = parentRect.y + parentRect.h * anchorMax.y;
    float w = (ax1 - ax0) + sizeDelta.x * s, h = (ay1 - ay0) + sizeDelta.y * s;
    float px = ax0 + (ax1 - ax0) * pivot.x + anchoredPosition.x * s;
    float py = ay0 + (ay1 - ay0) * pivot.y + anchoredPosition.y * s;
    w *= scale, h *= scale;
    return {px - w * pivot.x, py - h * pivot.y, w, h};
}

float UIRect::InheritedScale() const {
    UpdateLinks();
    return scale * (parentRect_ ? parentRect_->InheritedScale() : 1);
}

// ---- Canvas ----

float Canvas::ScaleFactor() const {
    Engine& e = engine();
    float lw = std::log(e.screenWidth() / referenceResolution.x),
          lh = std::log(e.screenHeight() / referenceResolution.y);
    return std::exp(lw + (lh - lw) * matchWidthOrHeight);
}

Rect Canvas::ScreenRect() const {
    return {0, 0, static_cast<float>(engine().screenWidth()), static_cast<float>(engine().screenHeight())};
}

void Canvas::DrawAll(Engine& e, DrawList& dl, Layer layer) {
    dl.SetTransform(Affine{});
    for (Canvas* c : ActiveCanvases(e)) {
        if (layer != Layer::All && c->hostLayer != (layer == Layer::Host)) continue;
        float s = c->ScaleFactor();
        // What a canvas draws changes only with the scene's structure.
        if (c->graphicsVersion_ != StructureVersion()) {
            c->graphics_.clear();
            CollectGraphics(&c->object(), c->graphics_);
            c->graphicsVersion_ = StructureVersion();
        }
        for (auto* g : c->graphics_) {
            auto* r = g->object().Get<UIRect>();
            Rect rect = r ? r->ScreenRect() : c->ScreenRect();
            float scale = s * (r ? r->InheritedScale() : 1);
            g->DrawUI(dl, rect, scale);
        }
        // The focus ring over everything of the focused button's canvas.
        if (Canvas::FocusShown() && CanvasOfButton(Focus().button.get()) == c)
            if (auto* r = Focus().button->object().Get<UIRect>()) DrawFocusRing(dl, r->ScreenRect(), s);
    }
    dl.SetTransform(Affine{});
}

Object* Canvas::HitTest(Engine& e, Vec2 screen) {
    auto canvases = ActiveCanvases(e);
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        std::vector<UIGraphic*> gs;
        CollectGraphics(&(*it)->object(), gs);
        for (auto g = gs.rbegin(); g != gs.rend(); ++g) {
            if (!(*g)->raycastTarget) continue;
            auto* r = (*g)->object().Get<UIRect>();
            if (r && r->ScreenRect().Contains(screen)) return &(*g)->object();
        }
    }
    return nullptr;
}

void Canvas::ProcessInput(Engine& e) {
    const Input& in = e.input;
    // No pointer, key or pad at work and no focus ring shown: nothing to hand on or to move.
    if (in.Settled() && !in.GetMouseButton() && in.touches().empty() && !Focus().shown) return;
    MoveFocus(e);
    // The primary pointer is pointer -1, every further finger its own id.
    if (in.GetMouseButtonDown()) PointerDownAt(e, -1, in.mousePosition());
    if (in.GetMouseButton()) PointerMoveTo(-1, in.mousePosition());
    if (in.GetMouseButtonUp()) PointerUpAt(e, -1, in.mousePosition());
    for (const Touch& t : in.touches()) {
        switch (t.phase) {
            case TouchPhase::Began:
                PointerDownAt(e, t.id, t.position);
                break;
            case TouchPhase::Moved:
                PointerMoveTo(t.id, t.position);
                break;
            case TouchPhase::Stationary:
                break;
            case TouchPhase::Ended:
                PointerUpAt(e, t.id, t.position);
                break;
        }
    }
}

// ---- graphics ----

void UIPanel::DrawUI(DrawList& dl, const Rect& r, float scale) {
    float rad = std::min(cornerRadius * scale, std::min(r.w, r.h) / 2);
    if (hollow) {
        if (outlineWidth <= 0 || outline.a <= 0) return;
        // The line runs half its width outside the edge, where a filled panel's outline lies.
        const float ow = outlineWidth * scale, half = ow / 2, rr = rad + half;
        const Vec2 lo{r.x - half, r.y - half}, hi{r.x + r.w + half, r.y + r.h + half};
        const Vec2 corners[] = {
            {hi.x - rr, hi.y - rr}, {lo.x + rr, hi.y - rr}, {lo.x + rr, lo.y + rr}, {hi.x - rr, lo.y + rr}};
        std::vector<Vec2> pts;
        for (int c = 0; c < 4; ++c)
            for (int k = 0; k <= 6; ++k) {
                const float a = (c * 90.0f + k * 15.0f) * kDeg2Rad;
                pts.push_back({corners[c].x + rr * std::cos(a), corners[c].y + rr * std::sin(a)});
            }
        pts.push_back(pts.front());
        dl.Polyline(pts, ow, outline);
        return;
    }
    if (shadow.a > 0) {
        Vec2 o = shadowOffset * scale;
        dl.RoundedRect({r.x + o.x, r.y + o.y}, {r.x + r.w + o.x, r.y + r.h + o.y}, rad, shadow);
    }
    if (outlineWidth > 0 && outline.a > 0) {
        float ow = outlineWidth * scale;
        dl.RoundedRect({r.x - ow, r.y - ow}, {r.x + r.w + ow, r.y + r.h + ow}, rad + ow, outline);
    }
    if (gradientTop.a > 0 && rad <= 0.5f) {
        dl.GradientRect({r.x, r.y}, {r.x + r.w, r.y + r.h}, color, gradientTop);
    } else if (gradientTop.a > 0) {
        // Rounded gradient: the lower half in the base colour, a lighter band on top.
        dl.RoundedRect({r.x, r.y}, {r.x + r.w, r.y + r.h}, rad, color);
        float inset = std::max(2.0f, 3 * scale);
        dl.RoundedRect({r.x + inset, r.y + r.h * 0.5f}, {r.x + r.w - inset, r.y + r.h - inset},
                       std::max(0.0f, rad - inset), gradientTop);
    } else {
        dl.RoundedRect({r.x, r.y}, {r.x + r.w, r.y + r.h}, rad, color);
    }
}

void UIImage::DrawUI(DrawList& dl, const Rect& r, float scale) {
    Color tint = material ? material->color * color : color;
    float amount = Clamp(fillAmount, 0, 1);
    Rect fr = r;
    if (fillMethod == Fill::Horizontal) fr.w *= amount;
    if (fillMethod == Fill::Vertical) fr.h *= amount;
    if (amount <= 0 && fillMethod != Fill::None) return;
    const bool fromRight = fillMethod == Fill::Horizontal && fillsInReadingOrder && EasternDigits();
    if (fromRight) fr.x = r.x + r.w - fr.w;
    if (!picture) {
        if (fillMethod == Fill::Radial360) {
            dl.Pie(r.center(), std::min(r.w, r.h) / 2, 90, 90 + 360 * amount, tint);
        } else if (cornerRadius > 0) {
            // A short fill keeps its full height and round ends: it grows out of the frame's end.
            const float rad = std::min(cornerRadius * scale, std::min(r.w, r.h) / 2);
            if (fillMethod == Fill::Horizontal) fr.w = std::min(r.w, std::max(fr.w, 2 * rad));
            if (fillMethod == Fill::Vertical) fr.h = std::min(r.h, std::max(fr.h, 2 * rad));
            if (fromRight) fr.x = r.x + r.w - fr.w;
            dl.RoundedRect({fr.x, fr.y}, {fr.x + fr.w, fr.y + fr.h}, rad, tint);
        } else {
            dl.Rect({fr.x, fr.y}, {fr.x + fr.w, fr.y + fr.h}, tint);
        }
        return;
    }
    // A bitmap knows its own size; vector pictures are told theirs.
    Vec2 size =
        picture->bitmap && picture->extent.x > 0 && picture->extent.y > 0 ? picture->extent : pictureSize;
    float sx = r.w / size.x, sy = r.h / size.y;
    if (preserveAspect) sx = sy = std::min(sx, sy);
    Affine saved = dl.transform();
    bool clip = fillMethod == Fill::Horizontal || fillMethod == Fill::Vertical;
    if (clip) dl.SetClip(fr.x, fr.y, fr.w, fr.h);
    dl.SetTransform(Affine::TRS(r.center(), 0, {sx, sy}));
    picture->Draw(dl, tint);
    dl.SetTransform(saved);
    if (clip) dl.ClearClip();
}

namespace {
bool easternDigits = false;

// ASCII digits never occur inside a multi-byte UTF-8 sequence, so a byte walk is safe.
std::string WithEasternDigits(const std::string& utf8) {
    std::string out;
    out.reserve(utf8.size() + 8);
    for (char c : utf8) {
        if (c >= '0' && c <= '9') {
            out += static_cast<char>(0xD9);
            out += static_cast<char>(0xA0 + (c - '0'));
        } else {
            out += c;
        }
    }
    return out;
}
}  // namespace

void SetEasternDigits(bool on) {
    easternDigits = on;
}

bool EasternDigits() {
    return easternDigits;
}

std::string ShownDigits(const std::string& utf8) {
    return easternDigits ? WithEasternDigits(utf8) : utf8;
}

void UILabel::Shape() {
    const std::string& drawn = Drawn();
    if (shapedFor_ == drawn && shapedEastern_ == easternDigits) return;
    shapedFor_ = drawn;
    shapedEastern_ = easternDigits;
    if (NeedsShaping(drawn))
        shaped_ = ShapeArabic(drawn, {.easternDigits = easternDigits});
    else
        shaped_ = easternDigits ? WithEasternDigits(drawn) : drawn;
}

float TextSizeFloor(int screenWidth, int screenHeight) {
    const int shortSide = std::max(0, std::min(screenWidth, screenHeight));
    return kTextFloorShare * static_cast<float>(shortSide) / kCapHeightShare;
}

float UILabel::OwnSize(const Rect& r, float scale) {
    Shape();
    float size = fontSize * scale;
    const float floor =
        Engine::Exists() ? TextSizeFloor(Engine::Get().screenWidth(), Engine::Get().screenHeight()) : 0;
    size = std::max(size, floor);
    RenderBackend* backend = Engine::Exists() ? Engine::Get().backend() : nullptr;
    if (!shrinkToFit || !backend || shaped_.empty() || r.w <= 0) {
        fit_.ownBroken = false;
        return size;
    }
    if (fit_.text == shaped_ && fit_.size == size && fit_.w == r.w && fit_.h == r.h && fit_.wrap == wrap &&
        fit_.maxLines == maxLines && fit_.shrinkFirst == shrinkBeforeBreak && fit_.least == floor)
        return fit_.own;
    const float least = std::max(floor, std::min(size, minFontSize * scale));
    float s = size;
    bool broken = false;
    if (!wrap) {
        // Width grows with the size; fonts come in whole pixel sizes, so a step can land a pixel
        // wide and the next one takes a pixel more off.
        // Text that has to shrink keeps a little air at its ends, clear of a neighbouring icon.
        const float room = r.w * 0.96f;
        const bool canBreak = maxLines > 1 && shaped_ == Drawn() && Drawn().find(' ') != std::string::npos;
        const auto breaks = [&](float px) {
            const Vec2 block = backend->MeasureBlock(shaped_, px, bold, r.w);
            const float line = backend->MeasureBlock("X", px, bold, 0).y;
            const int lines = line > 0 ? static_cast<int>(std::lround(block.y / line)) : maxLines + 1;
            return block.x <= r.w && lines <= maxLines && block.y <= r.h;
        };
        // A break that would leave the last word alone on its line (either word of two) waits for
        // a label that would rather shrink, while one line holds it at the floor.
        const bool oneLine =
            canBreak && shrinkBeforeBreak && backend->MeasureText(shaped_, least, bold) <= room;
        const size_t lastSpace = shaped_.rfind(' ');
        const auto leavesWordAlone = [&](float px) {
            return oneLine && lastSpace != std::string::npos &&
                   backend->MeasureText(shaped_.substr(0, lastSpace), px, bold) <= r.w;
        };
        for (int i = 0; i < 24; ++i) {
            const float w = backend->MeasureText(shaped_, s, bold);
            if (w <= (s < size ? room : r.w)) break;
            // Words go onto a second line before the letters get smaller, unless that would leave
            // one word alone on its line and the label would rather shrink.
            if (canBreak && !leavesWordAlone(s) && breaks(s)) {
                broken = true;
                break;
            }
            if (s <= least) {
                // At the floor: a text that still does not fit runs past its box rather than
                // becoming unreadable; broken, it runs past less.
                broken = canBreak && backend->MeasureBlock(shaped_, s, bold, r.w).x < w;
                break;
            }
            s = std::max(least, canBreak ? s * 0.94f : std::min(s - 1, s * room / w));
        }
    } else {
        for (int i = 0; i < 24 && s > least; ++i) {
            Vec2 block = backend->MeasureBlock(shaped_, s, bold, r.w);
            if (block.x <= r.w && block.y <= r.h) break;
            s = std::max(least, s * 0.93f);
        }
    }
    fit_ = {shaped_, size, r.w, r.h, floor, -1, wrap, maxLines, shrinkBeforeBreak, s, 0, broken, broken};
    return s;
}

float UILabel::FittedSize(const Rect& r, float scale) {
    const float own = OwnSize(r, scale);
    if (rowSize <= 0 || rowSize * scale >= own) {
        fit_.fitted = own;
        fit_.broken = fit_.ownBroken;
        fit_.row = rowSize;
        return own;
    }
    if (fit_.row == rowSize && fit_.fitted > 0) return fit_.fitted;
    // Smaller for the row's sake: a broken caption may now fit on one line.
    const float s = std::max(fit_.least, rowSize * scale);
    RenderBackend* backend = Engine::Exists() ? Engine::Get().backend() : nullptr;
    fit_.broken = fit_.ownBroken && backend && backend->MeasureText(shaped_, s, bold) > r.w;
    fit_.fitted = s;
    fit_.row = rowSize;
    return s;
}

float UILabel::WrapWidth(const Rect& r, float scale) {
    const float size = FittedSize(r, scale);
    RenderBackend* backend = Engine::Exists() ? Engine::Get().backend() : nullptr;
    if (!balanceLines || !broken() || !backend || shaped_.empty() || r.w < 1) return r.w;
    if (fit_.balancedText == shaped_ && fit_.balancedSize == size && fit_.balancedBox == r.w)
        return fit_.balanced;
    // A line's words are measured in whole pixels, so whole widths find every break there is.
    // A narrower width never takes fewer lines: the narrowest that keeps the count is searched
    // for between one pixel (a word a line) and the box.
    const auto height = [&](int w) {
        return backend->MeasureBlock(shaped_, size, bold, static_cast<float>(w)).y;
    };
    int hi = static_cast<int>(std::floor(r.w));
    const float lines = height(hi);
    int lo = 1;
    if (height(lo) <= lines) hi = lo;
    while (hi - lo > 1) {
        const int mid = lo + (hi - lo) / 2;
        (height(mid) <= lines ? hi : lo) = mid;
    }
    fit_.balancedText = shaped_;
    fit_.balancedSize = size;
    fit_.balancedBox = r.w;
    fit_.balanced = static_cast<float>(hi);
    return fit_.balanced;
}

void UITextRow::LateUpdate() {
    float least = 0;
    for (const auto& ref : labels) {
        UILabel* l = ref.get();
        if (!l || !l->object().activeInHierarchy() || l->text.empty()) continue;
        const UIRect* box = l->object().Get<UIRect>();
        if (!box || box->sizeDelta.y <= 0) continue;
        const Rect screen = box->ScreenRect();
        if (screen.h <= 0) continue;
        const float scale = screen.h / box->sizeDelta.y;
        const float own = l->OwnSize(screen, scale) / scale;
        least = least > 0 ? std::min(least, own) : own;
    }
    for (const auto& ref : labels)
        if (UILabel* l = ref.get()) l->rowSize = least;
}

Rect UILabel::TextRect(const Rect& r, float scale) {
    RenderBackend* backend = Engine::Exists() ? Engine::Get().backend() : nullptr;
    if (!backend) return r;
    const float size = FittedSize(r, scale);
    if (shaped_.empty()) return {r.center().x, r.center().y, 0, 0};
    float w = 0, h = size;
    if (broken()) {
        const Vec2 block = backend->MeasureBlock(shaped_, size, bold, WrapWidth(r, scale));
        const float line = backend->MeasureBlock("X", size, bold, 0).y;
        w = block.x;
        h = line > 0 ? size * std::round(block.y / line) : block.y;
    } else {
        w = backend->MeasureText(shaped_, size, bold);
    }
    const float x = align == TextAlign::Left    ? r.x
                    : align == TextAlign::Right ? r.x + r.w - w
                                                : r.x + (r.w - w) / 2;
    return {x, r.y + (r.h - h) / 2, w, h};
}

void UILabel::DrawUI(DrawList& dl, const Rect& r, float scale) {
    if (Drawn().empty()) return;
    const float size = FittedSize(r, scale);
    TextItem item;
    item.text = shaped_;
    item.sizePx = size;
    item.color = color;
    item.align = align;
    item.bold = bold;
    item.maxWidthPx = broken() ? WrapWidth(r, scale) : 0;
    float y = r.y + r.h / 2;
    float x = align == TextAlign::Left ? r.x : align == TextAlign::Right ? r.x + r.w : r.x + r.w / 2;
    if (outline.a > 0) {
        TextItem o = item;
        o.color = outline;
        float d = std::max(1.0f, item.sizePx * 0.06f);
        for (Vec2 off : {Vec2{d, 0}, Vec2{-d, 0}, Vec2{0, d}, Vec2{0, -d}}) {
            o.pos = {x + off.x, y + off.y};
            dl.Text(o);
        }
    }
    item.pos = {x, y};
    dl.Text(item);
}

void UIButton::Click() {
    if (onClick) onClick();
}

Object* CreateRectObject(Engine& e, Object* parent, const std::string& name, Vec2 anchor, Vec2 pos,
                         Vec2 size) {
    Object* o = e.CreateObject(name, parent);
    o->Add<UIRect>()->Anchor(anchor, pos, size);
    return o;
}

UILabel* CreateLabelObject(Engine& e, Object* parent, const std::string& name, const std::string& text,
                           Vec2 anchor, Vec2 pos, Vec2 size, float fontSize, Color color, bool bold) {
    auto* l = CreateRectObject(e, parent, name, anchor, pos, size)->Add<UILabel>();
    l->text = text;
    l->fontSize = fontSize;
    l->color = color;
    l->bold = bold;
    return l;
}

std::optional<Vec2> TapPoint(const Engine& e, const std::string& name) {
    const UIRect* target = nullptr;
    for (Object* o : e.FindAll(name))
        if (o->activeInHierarchy())
            if (const UIRect* r = o->Get<UIRect>()) target = r;
    if (!target) return std::nullopt;
    return target->ScreenRect().center();
}

}  // namespace eng
