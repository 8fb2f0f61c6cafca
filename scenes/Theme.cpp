/*
 * Builds the game's shared interface pieces: vector icons, canvases, panels, labels, buttons and
 * modal cards, plus the small components that animate or lay them out frame by frame. The larger
 * builders stack the smaller ones, so a pill button is a panel with an icon, a caption and a
 * component that holds references to both. The layout components remember what they last measured
 * and move things only when the text, its size or the reading direction changes. Motion runs on
 * unscaled time, so it goes on while game time is stopped. On one pill, AddCounterFeedback has to
 * run before Travelling, which looks for the feedback component and takes over its trigger.
 */
#include "scenes/Theme.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "economy/SaveKeys.h"
#include "localisation/tx_LOC.h"
#include "platform/RenderBackend.h"

namespace theme {

using namespace eng;

// Gives n + 1 points, both ends included, so n must be at least 1. Angles are degrees
// anticlockwise from the right, with y up; they may pass 360, and a toDeg below fromDeg runs
// clockwise.
std::vector<Vec2> ArcPoints(Vec2 c, float r, float fromDeg, float toDeg, int n) {
    std::vector<Vec2> pts;
    for (int i = 0; i <= n; ++i) {
        // The float product is taken before the division, so i / n is never cut to a whole number:
        // 90 to 270 in 10 steps gives 90 + 180 * 3 / 10 = 144 degrees at i = 3.
        float a = (fromDeg + (toDeg - fromDeg) * i / n) * kDeg2Rad;
        pts.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
    return pts;
}

namespace {

// Draws an icon in a square of about -1 to 1 with y up, the box that Image shows through its 2 by
// 2 picture size. Shapes go in from back to front, so their order matters wherever colours
// overlap. One-colour icons are drawn white and get their colour from the UIImage; the others
// carry their own colours.
std::shared_ptr<Picture> Build(Icon icon) {
    auto p = std::make_shared<Picture>();
    const Color w(1, 1, 1);
    switch (icon) {
        case Icon::Pause:
            p->Box({-0.55f, -0.7f}, {-0.13f, 0.7f}, 0.13f, w);
            p->Box({0.13f, -0.7f}, {0.55f, 0.7f}, 0.13f, w);
            break;
        case Icon::Play: {
            std::vector<Vec2> tri{{-0.5f, -0.68f}, {0.64f, 0}, {-0.5f, 0.68f}};
            p->Poly(tri, w);
            auto closed = tri;
            // The first corner is repeated so that the stroke also runs along the third side.
            closed.push_back(tri[0]);
            p->Strokes(closed, 0.16f, w);  // rounds the corners
            break;
        }
        case Icon::Replay: {
            // The arc covers 290 degrees, from 110 round to 400 (that is, 40), leaving a gap of
            // 70. The arrow head below works out the arc's start again from the same 0.6 and 110,
            // so these numbers have to change together.
            p->Strokes(ArcPoints({0, 0}, 0.6f, 110, 400, 28), kIconStroke, w);
            // Arrow head at the open end, pointing along the turn.
            Vec2 end{0.6f * std::cos(110 * kDeg2Rad), 0.6f * std::sin(110 * kDeg2Rad)};
            p->Poly({{end.x - 0.34f, end.y + 0.02f},
                     {end.x + 0.16f, end.y + 0.36f},
                     {end.x + 0.2f, end.y - 0.3f}},
                    w);
            break;
        }
        case Icon::Home:
            p->Strokes({{-0.78f, 0.02f}, {0, 0.76f}, {0.78f, 0.02f}}, kIconStroke, w);
            p->Strokes({{-0.5f, 0.1f}, {-0.5f, -0.72f}, {0.5f, -0.72f}, {0.5f, 0.1f}}, kIconStroke, w);
            p->Box({-0.16f, -0.72f}, {0.16f, -0.22f}, 0.05f, w);
            break;
        case Icon::SoundOn:
        case Icon::SoundOff:
            // The speaker body is common to both sound icons; only the waves or the cross beside
            // it differ.
            p->Poly({{-0.82f, -0.28f},
                     {-0.42f, -0.28f},
                     {0.02f, -0.68f},
                     {0.02f, 0.68f},
                     {-0.42f, 0.28f},
                     {-0.82f, 0.28f}},
                    w);
            if (icon == Icon::SoundOn) {
                p->Strokes(ArcPoints({0.06f, 0}, 0.36f, -48, 48, 10), 0.15f, w);
                p->Strokes(ArcPoints({0.06f, 0}, 0.7f, -50, 50, 14), 0.15f, w);
            } else {
                p->Stroke({0.3f, -0.32f}, {0.86f, 0.32f}, 0.17f, w);
                p->Stroke({0.3f, 0.32f}, {0.86f, -0.32f}, 0.17f, w);
            }
            break;
        case Icon::Heart: {
            const Color red = kRed, dark = Color::Hex(0xb8332d);
            // The heart is drawn twice, first dark and then slightly smaller in red (lobes of
            // 0.46, then 0.38), which leaves a dark rim. Swapping the two passes would hide the
            // red.
            p->Disc({-0.4f, 0.26f}, 0.46f, dark, false).Disc({0.4f, 0.26f}, 0.46f, dark, false);
            p->Poly({{-0.83f, 0.1f}, {0, -0.86f}, {0.83f, 0.1f}, {0, 0.3f}}, dark, false);
            p->Disc({-0.4f, 0.28f}, 0.38f, red, false).Disc({0.4f, 0.28f}, 0.38f, red, false);
            p->Poly({{-0.74f, 0.12f}, {0, -0.72f}, {0.74f, 0.12f}, {0, 0.32f}}, red, false);
            p->Disc({-0.44f, 0.4f}, 0.13f, Color(1, 1, 1, 0.75f), false);
            break;
        }
        case Icon::Shield: {
            std::vector<Vec2> outer{{0, 0.88f}, {0.74f, 0.6f},    {0.68f, -0.08f},
                                    {0, -0.9f}, {-0.68f, -0.08f}, {-0.74f, 0.6f}};
            std::vector<Vec2> inner{{0, 0.72f},  {0.58f, 0.5f},    {0.53f, -0.04f},
                                    {0, -0.72f}, {-0.53f, -0.04f}, {-0.58f, 0.5f}};
            p->Poly(outer, Color::Hex(0x2856a8), false);
            p->Poly(inner, kShieldBlue, false);
            // The right half of the inner shape again, in a lighter blue, so the shield looks
            // folded along its middle.
            p->Poly({{0, 0.72f}, {0.58f, 0.5f}, {0.53f, -0.04f}, {0, -0.72f}}, Color::Hex(0x74a9fb), false);
            break;
        }
        case Icon::Snowflake: {
            const Color ice = Color::Hex(0x3aa6d6);
            // Each stroke runs right through the centre, so three of them, 60 degrees apart, make
            // all six arms.
            for (int k = 0; k < 3; ++k) {
                float a = (90 + 60 * k) * kDeg2Rad;
                Vec2 d{std::cos(a), std::sin(a)};
                p->Stroke(d * -0.82f, d * 0.82f, 0.17f, ice, false);
            }
            for (int k = 0; k < 6; ++k) {
                float a = (90 + 60 * k) * kDeg2Rad;
                // n is d turned by 90 degrees, so adding and subtracting it gives the two mirrored
                // barbs of an arm. They start 0.5 out and end 0.76 out, inside the arm's length of
                // 0.82.
                Vec2 d{std::cos(a), std::sin(a)}, n{-d.y, d.x};
                Vec2 b = d * 0.5f;
                p->Strokes({b + d * 0.26f + n * 0.22f, b, b + d * 0.26f - n * 0.22f}, 0.14f, ice, false);
            }
            p->Disc({0, 0}, 0.16f, ice, false);
            break;
        }
        case Icon::Coin:
            p->Disc({0, -0.06f}, 0.9f, kGoldDark, false);
            p->Disc({0, 0.04f}, 0.86f, kGold, false);
            p->Circle({0, 0.04f}, 0.62f, 0.1f, kGoldDark, false);
            p->Box({-0.12f, -0.32f}, {0.12f, 0.4f}, 0.1f, kGoldDark, false);
            p->Disc({-0.34f, 0.38f}, 0.1f, Color(1, 1, 1, 0.7f), false);
            break;
        case Icon::Star: {
            std::vector<Vec2> pts;
            for (int i = 0; i < 10; ++i) {
                // Even points are the tips and odd ones the notches, 36 degrees apart, starting
                // straight up. The first tip lands at y = 0.92 - 0.04 = 0.88.
                float a = (90 + 36 * i) * kDeg2Rad, r = i % 2 ? 0.4f : 0.92f;
                pts.push_back({r * std::cos(a), r * std::sin(a) - 0.04f});
            }
            p->Poly(pts, w);
            break;
        }
        case Icon::Clock:
            p->Circle({0, 0}, 0.72f, kIconStroke, w);
            p->Strokes({{0, 0.42f}, {0, 0}, {0.32f, -0.2f}}, 0.18f, w);
            break;
        case Icon::Close:
            p->Stroke({-0.55f, -0.55f}, {0.55f, 0.55f}, kIconStroke + 0.04f, w);
            p->Stroke({-0.55f, 0.55f}, {0.55f, -0.55f}, kIconStroke + 0.04f, w);
            break;
        case Icon::Person:
            p->Disc({0, 0.46f}, 0.3f, w);
            p->Box({-0.56f, -0.78f}, {0.56f, 0.04f}, 0.36f, w);
            break;
        case Icon::Duo:
            p->Disc({-0.4f, 0.44f}, 0.24f, w).Disc({0.4f, 0.44f}, 0.24f, w);
            p->Box({-0.84f, -0.7f}, {-0.02f, 0.08f}, 0.3f, w);
            p->Box({0.02f, -0.7f}, {0.84f, 0.08f}, 0.3f, w);
            break;
        case Icon::Target:
            p->Circle({0, 0}, 0.72f, 0.18f, w);
            p->Circle({0, 0}, 0.38f, 0.18f, w);
            p->Disc({0, 0}, 0.12f, w);
            break;
        case Icon::Gear:
            // The teeth start at 0.5, the radius of the ring drawn after them, so the ring joins
            // their inner ends.
            for (int i = 0; i < 8; ++i) {
                float a = i * 45.0f * kDeg2Rad;
                Vec2 d{std::cos(a), std::sin(a)};
                p->Stroke(d * 0.5f, d * 0.8f, 0.3f, w);
            }
            p->Circle({0, 0}, 0.5f, 0.32f, w);
            break;
        case Icon::Trophy:
            p->Poly({{-0.52f, 0.78f},
                     {0.52f, 0.78f},
                     {0.42f, 0.12f},
                     {0.14f, -0.12f},
                     {-0.14f, -0.12f},
                     {-0.42f, 0.12f}},
                    w);
            // Both handles start at the top; the left one turns through 180 degrees and the right
            // one through 0, so each bulges away from the cup.
            p->Strokes(ArcPoints({-0.52f, 0.42f}, 0.26f, 90, 270, 10), 0.15f, w);
            p->Strokes(ArcPoints({0.52f, 0.42f}, 0.26f, 90, -90, 10), 0.15f, w);
            p->Box({-0.1f, -0.5f}, {0.1f, -0.08f}, 0.04f, w);
            p->Box({-0.44f, -0.82f}, {0.44f, -0.5f}, 0.1f, w);
            break;
        case Icon::Podium:
            // Three steps on one base line, 0.8, 1.18 and 0.54 high: second, first and third
            // place. The star's lowest points are near y = 0.47, just clear of the middle step's
            // top at 0.4.
            p->Box({-0.86f, -0.78f}, {-0.32f, 0.02f}, 0.08f, w);
            p->Box({-0.27f, -0.78f}, {0.27f, 0.4f}, 0.08f, w);
            p->Box({0.32f, -0.78f}, {0.86f, -0.24f}, 0.08f, w);
            {
                std::vector<Vec2> star;
                for (int i = 0; i < 10; ++i) {
                    float a = (90 + 36 * i) * kDeg2Rad, r = i % 2 ? 0.11f : 0.26f;
                    star.push_back({r * std::cos(a), 0.68f + r * std::sin(a)});
                }
                p->Poly(star, w);
            }
            break;
        case Icon::Film:
            p->Box({-0.86f, -0.5f}, {0.34f, 0.5f}, 0.16f, w);
            p->Poly({{0.4f, 0}, {0.88f, 0.4f}, {0.88f, -0.4f}}, w);
            p->Poly({{-0.42f, -0.26f}, {0.0f, 0}, {-0.42f, 0.26f}}, kInk, false);
            break;
        case Icon::Grid:
            // Cells reach from 0.14 to 0.78 on either side of the centre, which leaves a gap of
            // 0.28 between neighbours.
            for (float x : {-0.46f, 0.46f})
                for (float y : {-0.46f, 0.46f})
                    p->Box({x - 0.32f, y - 0.32f}, {x + 0.32f, y + 0.32f}, 0.12f, w);
            break;
        case Icon::ThumbUp: {
            std::vector<Vec2> star;
            for (int i = 0; i < 10; ++i) {
                float a = (90 + 36 * i) * kDeg2Rad, r = i % 2 ? 0.38f : 0.9f;
                star.push_back({r * std::cos(a), r * std::sin(a) - 0.04f});
            }
            // A stroked outline needs its first point again at the end to close.
            star.push_back(star[0]);
            p->Strokes(star, 0.16f, w);
            p->Disc({0, -0.04f}, 0.2f, w);
            break;
        }
        case Icon::Lock:
            p->Strokes(ArcPoints({0, 0.16f}, 0.36f, 0, 180, 14), kIconStroke, w);
            // The legs carry the shackle down to y = 0, below the body's top edge at 0.06, so the
            // body drawn next covers their ends.
            p->Stroke({-0.36f, 0.16f}, {-0.36f, 0.0f}, kIconStroke, w);
            p->Stroke({0.36f, 0.16f}, {0.36f, 0.0f}, kIconStroke, w);
            p->Box({-0.62f, -0.8f}, {0.62f, 0.06f}, 0.14f, w);
            p->Disc({0, -0.3f}, 0.12f, kInk, false);
            p->Stroke({0, -0.3f}, {0, -0.56f}, 0.1f, kInk, false);
            break;
        case Icon::Power:
            // Sweeping from 125 to 415 (that is, 55) leaves a gap of 70 degrees centred on the
            // top, where the upright bar passes through.
            p->Strokes(ArcPoints({0, -0.08f}, 0.64f, 125, 415, 26), kIconStroke, w);
            p->Stroke({0, 0.82f}, {0, 0.02f}, kIconStroke, w);
            break;
        case Icon::Door:
            // The frame is left open on its right side between y = 0.5 and -0.5, and the arrow
            // leaves through that opening.
            p->Strokes(
                {{0.1f, 0.5f}, {0.1f, 0.8f}, {-0.7f, 0.8f}, {-0.7f, -0.8f}, {0.1f, -0.8f}, {0.1f, -0.5f}},
                kIconStroke, w);
            p->Stroke({-0.3f, 0}, {0.72f, 0}, kIconStroke, w);
            p->Poly({{0.86f, 0}, {0.5f, 0.32f}, {0.5f, -0.32f}}, w);
            break;
    }
    p->name = "Icon";
    return p;
}

}  // namespace

// Each icon is built on its first request and kept for the life of the program. Callers share the
// one picture, so altering it would change every image that shows it. The cache has no lock, so
// calls must come from one thread at a time.
PictureRef IconPicture(Icon icon) {
    static std::map<Icon, PictureRef> cache;
    auto& slot = cache[icon];
    if (!slot) slot = Build(icon);
    return slot;
}

Object* MakeCanvas(Engine& e, const std::string& name, int sortOrder) {
    Object* o = e.CreateObject(name);
    auto* c = o->Add<Canvas>();
    c->referenceResolution = kReferenceSize;
    c->matchWidthOrHeight = 1;
    c->sortOrder = sortOrder;
    return o;
}

Object* Rect(Engine& e, Object* parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size) {
    return CreateRectObject(e, parent, name, anchor, pos, size);
}

UIPanel* Panel(Engine& e, Object* parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size,
               Color color, float radius) {
    Object* o = Rect(e, parent, name, anchor, pos, size);
    auto* p = o->Add<UIPanel>();
    p->color = color;
    p->cornerRadius = radius;
    return p;
}

UILabel* Label(Engine& e, Object* parent, const std::string& name, const std::string& text, Vec2 anchor,
               Vec2 pos, Vec2 size, float fontSize, Color color, bool bold, TextAlign align) {
    UILabel* l = CreateLabelObject(e, parent, name, text, anchor, pos, size, fontSize, color, bold);
    l->align = align;
    return l;
}

UIImage* Image(Engine& e, Object* parent, const std::string& name, PictureRef picture, Vec2 anchor, Vec2 pos,
               Vec2 size, Color color) {
    Object* o = Rect(e, parent, name, anchor, pos, size);
    auto* img = o->Add<UIImage>();
    img->picture = std::move(picture);
    // Fits the icons' -1 to 1 box. For a picture with other proportions the caller sets this again
    // afterwards, as the splash does for its bows.
    img->pictureSize = {2, 2};
    img->color = color;
    // Pictures mostly lie on top of buttons, and a press should reach the button beneath.
    img->raycastTarget = false;
    return img;
}

// Meant for fixed wording, not for text that code rewrites, such as counters. Returning the label
// lets the call wrap Label() directly.
UILabel* Keyed(UILabel* label) {
    tx_LOC::Attach(label);
    return label;
}

// Finds the caption by the child name that PillButton gives it, so the two names must stay the
// same. A null button, or one without such a child, passes through unchanged.
Object* KeyedCaption(Object* button) {
    if (Object* caption = button ? button->FindChild("Caption") : nullptr)
        tx_LOC::Attach(caption->Get<UILabel>());
    return button;
}

// The values are positional: face, top of the face's gradient, then the colour shared by the icon
// and the caption.
ButtonStyle Green() {
    return {kGreen, kGreenTop, kCream};
}
ButtonStyle Orange() {
    return {kOrange, kOrangeTop, kCream};
}
ButtonStyle Blue() {
    return {kBlue, kBlueTop, kCream};
}
ButtonStyle Red() {
    return {kRed, kRedTop, kCream};
}
// The dark icon colour also tells PillButton to leave out the caption outline it gives to cream
// text.
ButtonStyle Light() {
    return {kCream, Color::Hex(0xffffff), kInk};
}

namespace {
// The part common to round and pill buttons. The panel, the UIButton and ButtonFeel must sit on
// the same object, because ButtonFeel looks up the button and the rect beside itself.
Object* ButtonBase(Engine& e, Object* parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size,
                   float radius, ButtonStyle style, std::function<void()> onClick) {
    Object* o = Rect(e, parent, name, anchor, pos, size);
    auto* face = o->Add<UIPanel>();
    face->color = style.face;
    face->gradientTop = style.faceTop;
    face->cornerRadius = radius;
    face->outline = kCardEdge.WithAlpha(0.85f);
    face->outlineWidth = 3;
    face->shadow = Color(0, 0, 0, 0.3f);
    face->shadowOffset = {0, -6};
    auto* b = o->Add<UIButton>();
    b->onClick = std::move(onClick);
    o->Add<ButtonFeel>();
    return o;
}
}  // namespace

Object* RoundButton(Engine& e, Object* parent, const std::string& name, Icon icon, Vec2 anchor, Vec2 pos,
                    float diameter, ButtonStyle style, std::function<void()> onClick) {
    Object* o = ButtonBase(e, parent, name, anchor, pos, {diameter, diameter}, diameter / 2, style,
                           std::move(onClick));
    // A round face takes a gloss spot instead of the two-tone band of the pill buttons.
    o->Get<UIPanel>()->gradientTop = Color(0, 0, 0, 0);
    // All sizes follow the diameter: at 100 the spot is 62 by 30 with a corner radius of 15, half
    // its height, so its ends are fully round.
    UIPanel* gloss = Panel(e, o, "Gloss", {0.5f, 1}, {0, -diameter * 0.09f},
                           {diameter * 0.62f, diameter * 0.3f}, Color(1, 1, 1, 0.28f), diameter * 0.15f);
    gloss->raycastTarget = false;
    Image(e, o, "Icon", IconPicture(icon), {0.5f, 0.5f}, {0, 0}, {diameter * 0.5f, diameter * 0.5f},
          style.iconColor);
    return o;
}

Object* PillButton(Engine& e, Object* parent, const std::string& name, Icon icon, const std::string& caption,
                   Vec2 anchor, Vec2 pos, Vec2 size, ButtonStyle style, std::function<void()> onClick) {
    Object* o = ButtonBase(e, parent, name, anchor, pos, size, size.y / 2, style, std::move(onClick));
    // The icon sits one gap before the caption's first letter (IconBesideCaption), so every pill
    // keeps the same space between its icon and its words whatever the caption's length.
    const float iconSize = size.y * 0.48f;
    // This x is only a starting place; IconBesideCaption moves the icon once the caption can be
    // measured.
    UIImage* img = Image(e, o, "Icon", IconPicture(icon), {0, 0.5f}, {size.y * 0.3f, 0}, {iconSize, iconSize},
                         style.iconColor);
    // The caption's box starts a gap right of the icon's leftmost place, so even a caption that
    // fills its box keeps clear of the icon.
    const float boxLeft = size.y * 0.74f, boxRight = size.y * 0.3f;
    auto* l = Label(e, o, "Caption", caption, {0.5f, 0.5f}, {(boxLeft - boxRight) / 2, 0},
                    {size.x - boxLeft - boxRight, size.y}, type::kButton, style.iconColor);
    l->maxLines = 2;
    l->shrinkBeforeBreak = true;
    // The component takes the button's width from the icon's parent, so the icon must stay a
    // direct child of the button.
    auto* beside = o->Add<IconBesideCaption>();
    beside->icon = img->object().Get<UIRect>();
    beside->caption = l;
    beside->leftmost = size.y * 0.16f;
    l->outline = style.iconColor == kCream ? kInk.WithAlpha(0.35f) : Color(0, 0, 0, 0);
    return o;
}

// Returns the full-screen backdrop, which is the parent of the whole dialog, so hiding or
// destroying it takes the card along. Content belongs on the card, handed out through cardOut.
// Both out pointers may be null.
Object* Modal(Engine& e, Object* canvas, const std::string& name, Vec2 cardSize, const std::string& title,
              UILabel** titleLabel, Object** cardOut, Color ribbon, Color ribbonTop) {
    Object* dim = e.CreateObject(name, canvas);
    dim->Add<UIRect>()->Stretch();
    auto* dp = dim->Add<UIPanel>();
    dp->color = kDim;
    dp->cornerRadius = 0;  // swallows every touch behind the card
    UIPanel* card = Panel(e, dim, "Card", {0.5f, 0.5f}, {0, kCardCentre}, cardSize, kCard, 34);
    card->outline = kCardEdge;
    card->outlineWidth = 5;
    card->shadow = Color(0, 0, 0, 0.35f);
    card->shadowOffset = {0, -10};
    // The title ribbon sits across the top edge of the card.
    UIPanel* rib = Panel(e, &card->object(), "Ribbon", {0.5f, 1}, {0, kRibbonHeight / 2 - kRibbonOverhang},
                         {cardSize.x * 0.7f, kRibbonHeight}, ribbon, kRibbonHeight / 2);
    rib->gradientTop = ribbonTop;
    rib->outline = kCardEdge;
    rib->outlineWidth = 4;
    rib->shadow = Color(0, 0, 0, 0.25f);
    // The ribbon's offset counts from its centre. It then reaches kRibbonOverhang down over the
    // card and rises above the edge by the rest of its height; a pivot on its top edge would drop
    // it by half its height.
    rib->object().Get<UIRect>()->pivot = {0.5f, 0.5f};
    UILabel* t = Label(e, &rib->object(), "Title", title, {0.5f, 0.5f}, {0, 2},
                       {cardSize.x * 0.64f, kRibbonHeight - 8}, type::kHeading);
    Keyed(t);  // a card's title is always a fixed heading
    t->outline = kInk.WithAlpha(0.5f);
    if (titleLabel) *titleLabel = t;
    if (cardOut) *cardOut = &card->object();
    auto* pop = dim->Add<PopIn>();
    pop->target = card->object().Get<UIRect>();
    dim->Add<EndsFlightsBeneath>();
    return dim;
}

UIPanel* HudPill(Engine& e, Object* parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size) {
    UIPanel* p = Panel(e, parent, name, anchor, pos, size, kHud, size.y / 2);
    p->outline = Color(1, 1, 1, 0.18f);
    p->outlineWidth = 2;
    p->raycastTarget = false;
    return p;
}

// Moves the scale at 1.6 per second instead of jumping, so the 0.07 between rest and pressed takes
// about 0.044 seconds, some three frames at 60 a second.
void ButtonFeel::Update() {
    auto* b = GetComponent<UIButton>();
    auto* r = GetComponent<UIRect>();
    if (!b || !r) return;
    float target = b->pressed() ? 0.93f : 1.0f;
    r->scale = MoveTowards(r->scale, target, engine().time.unscaledDeltaTime * 1.6f);
}

namespace {
constexpr float kFeedbackSeconds = 0.9f;
constexpr float kFeedbackRise = 26;  // reference pixels

// The counter's number, or nothing for a text that is not one ("3:00", "").
std::optional<long long> CounterValue(const std::string& text) {
    // Any text of 18 characters fits a long long, so strtoll cannot overflow here.
    if (text.empty() || text.size() > 18) return std::nullopt;
    char* end = nullptr;
    long long v = std::strtoll(text.c_str(), &end, 10);
    // The whole text has to be a number: "3:00" stops at the colon and is turned down, as is
    // "1,000".
    if (*end) return std::nullopt;
    return v;
}
}  // namespace

// Takes the number already on show as the baseline, so that opening a scene does not play it as a
// gain.
void CounterFeedback::Start() {
    if (auto* c = counter.get())
        if (auto v = CounterValue(c->text)) last_ = *v, known_ = true;
    if (auto* g = gain.get()) g->object().SetActive(false);
}

void CounterFeedback::Update() {
    auto* c = counter.get();
    if (!c) return;
    // Text that is not a number is passed over and last_ is kept, so 120, then blank, then 150
    // still answers with +30. When Start found no number, the first differing one is stored
    // silently as the baseline. With watchText off, only direct calls to Answer start the effect.
    if (auto v = CounterValue(c->text); watchText && v && *v != last_) {
        long long delta = *v - last_;
        last_ = *v;
        if (known_) Answer(delta);
        known_ = true;
    }
    // t_ runs from 0 to 1 over kFeedbackSeconds, and 1 means at rest.
    if (t_ >= 1) return;
    t_ = std::min(1.0f, t_ + engine().time.unscaledDeltaTime / kFeedbackSeconds);
    // A quick swell of the pill, then the change drifts up and fades.
    if (auto* r = GetComponent<UIRect>()) r->scale = 1 + kSwell * std::sin(std::min(1.0f, t_ * 4) * 3.14159f);
    if (auto* g = gain.get()) {
        auto* gr = g->object().Get<UIRect>();
        // The text climbs from 13 below the middle to 13 above. It stays opaque until t_ = 0.6 and
        // then fades evenly, to half at 0.8.
        gr->anchoredPosition.y = -kFeedbackRise / 2 + kFeedbackRise * t_;
        g->color.a = t_ < 0.6f ? 1 : 1 - (t_ - 0.6f) / 0.4f;
        if (t_ >= 1) g->object().SetActive(false);
    }
}

// Restarts the run even if one is under way, and the new change replaces the old text instead of
// adding to it: +30 followed by +20 shows +20. A loss gets its minus sign from to_string.
void CounterFeedback::Answer(long long delta) {
    if (delta == 0) return;
    t_ = 0;
    if (auto* g = gain.get()) {
        g->text = std::string(delta > 0 ? "+" : "").append(std::to_string(delta));
        g->color = delta > 0 ? gainColor : lossColor;
        g->object().SetActive(true);
    }
}

void IconBesideCaption::LateUpdate() {
    UILabel* l = caption.get();
    UIRect* r = icon.get();
    RenderBackend* backend = engine().backend();
    if (!l || !r || !backend) return;
    auto* box = l->object().Get<UIRect>();
    auto* button = r->object().parent() ? r->object().parent()->Get<UIRect>() : nullptr;
    eng::Rect screen = box->ScreenRect();
    if (!button || screen.h <= 0 || box->sizeDelta.y <= 0) return;
    // Screen pixels per reference pixel. This holds because the box has a fixed height, so
    // sizeDelta.y is that height. Measurements are divided by it to compare with the layout's own
    // numbers.
    const float scale = screen.h / box->sizeDelta.y;
    const float size = l->FittedSize(screen, scale) / scale;
    const bool rtl = eng::EasternDigits();
    // Measuring stops here while nothing has changed. A new gap or leftmost alone does not get
    // past this test; it takes effect with the next change of text, size or direction.
    if (l->text == measured_ && size == measuredSize_ && rtl == mirrored_) return;
    // The built offset is read only once, because the box's x is overwritten below. Reading it
    // again after a flip would take the mirrored value for the original.
    if (!placed_) {
        captionX_ = box->anchoredPosition.x;
        placed_ = true;
    }
    measured_ = l->text;
    measuredSize_ = size;
    mirrored_ = rtl;
    // Right to left (Arabic) the pair mirrors: the caption's box and the icon change sides.
    box->anchoredPosition.x = rtl ? -captionX_ : captionX_;
    // The caption is centred in its box, which is centred at its offset in the button; a broken
    // caption starts at its widest line.
    const float width = std::min(l->TextRect(screen, scale).w / scale, box->sizeDelta.x);
    // Counted from the button's left edge, as the icon's x is. On the 340 by 90 pill the centre is
    // 170 + 19.8 = 189.8. With a caption 160 wide and a space of 10, the icon goes to 189.8 - 80 -
    // 10 - 43.2 = 56.6. A caption filling its 246.4 would put it at 13.4, so leftmost holds it at
    // 14.4.
    const float centre = button->sizeDelta.x / 2 + box->anchoredPosition.x;
    // A quarter of the text's height at least, so large letters do not crowd the icon.
    const float space = std::max(gap, size * 0.25f);
    // The icon's x is still its left edge when mirrored, so its own width comes off the limit on
    // the right: 340 - 14.4 - 43.2 = 282.4.
    if (rtl)
        r->anchoredPosition.x =
            std::min(button->sizeDelta.x - leftmost - r->sizeDelta.x, centre + width / 2 + space);
    else
        r->anchoredPosition.x = std::max(leftmost, centre - width / 2 - space - r->sizeDelta.x);
}

// Lines up several icon and number pairs as one centred block. The first pass finds the widest
// icon and number, the second places every pair by those widths, so the icons share one column and
// the numbers start at one edge.
void CentredPairs::LateUpdate() {
    if (!engine().backend()) return;
    const bool rtl = eng::EasternDigits();
    std::vector<std::string> texts;
    float size = 0, width = 0, iconWidth = 0;
    for (const Pair& p : pairs) {
        UILabel* l = p.number.get();
        UIRect* i = p.icon.get();
        if (!l || !i || !l->object().activeSelf()) {
            // A blank entry keeps texts in step with pairs, so hiding or showing a number counts
            // as a change and the block is centred again.
            texts.emplace_back();
            continue;
        }
        auto* box = l->object().Get<UIRect>();
        const eng::Rect screen = box->ScreenRect();
        // A box without a size yet ends the pass before anything is remembered, so the next frame
        // tries again.
        if (screen.h <= 0 || box->sizeDelta.y <= 0) return;
        const float scale = screen.h / box->sizeDelta.y;
        texts.push_back(l->text);
        size = std::max(size, l->FittedSize(screen, scale));
        width = std::max(width, std::min(l->TextRect(screen, scale).w / scale, box->sizeDelta.x));
        iconWidth = std::max(iconWidth, i->sizeDelta.x);
    }
    if (placed_ && texts == measured_ && size == measuredSize_ && rtl == mirrored_) return;
    placed_ = true;
    measured_ = texts;
    measuredSize_ = size;
    mirrored_ = rtl;
    // With icons 40 wide, a gap of 10 and numbers 90 wide, the group is 140. Icon centres stand at
    // -50, covering -70 to -30, and numbers run from -20 to 70. Right to left, the signs flip and
    // the numbers end at 20, growing leftwards.
    const float group = iconWidth + gap + width;
    const float side = rtl ? 1.0f : -1.0f;  // where the icons stand
    for (const Pair& p : pairs) {
        UILabel* l = p.number.get();
        UIRect* i = p.icon.get();
        if (!l || !i) continue;
        auto* box = l->object().Get<UIRect>();
        i->anchorMin = i->anchorMax = i->pivot = {0.5f, 0.5f};
        i->anchoredPosition.x = side * (group - iconWidth) / 2;
        box->anchorMin = box->anchorMax = {0.5f, 0.5f};
        box->pivot = {rtl ? 1.0f : 0.0f, 0.5f};
        box->anchoredPosition.x = side * (group / 2 - iconWidth - gap);
        l->align = rtl ? TextAlign::Right : TextAlign::Left;
    }
}

void MirroredRow::LateUpdate() {
    const bool rtl = eng::EasternDigits();
    if (rtl == mirrored_) return;
    mirrored_ = rtl;
    for (const auto& ref : items)
        if (UIRect* r = ref.get()) {
            r->anchoredPosition.x = -r->anchoredPosition.x;
            r->anchorMin.x = 1 - r->anchorMin.x;
            r->anchorMax.x = 1 - r->anchorMax.x;
            r->pivot.x = 1 - r->pivot.x;
            // A label's text keeps to the side it faced (a number beside its icon).
            if (auto* l = r->object().Get<UILabel>())
                l->align = l->align == TextAlign::Left    ? TextAlign::Right
                           : l->align == TextAlign::Right ? TextAlign::Left
                                                          : l->align;
        }
}

CounterFeedback* AddCounterFeedback(Engine& e, UIPanel* pill, UILabel* counter, Color gainColor) {
    // The pill swells about its centre: its pivot moves there, and its place with it.
    auto* rect = pill->object().Get<UIRect>();
    // Moving the pivot alone would shift the pill. With a pivot x of 1 and a width of 200, the
    // place moves by -100, so the edges stay where they were.
    rect->anchoredPosition +=
        Vec2{(0.5f - rect->pivot.x) * rect->sizeDelta.x, (0.5f - rect->pivot.y) * rect->sizeDelta.y};
    rect->pivot = {0.5f, 0.5f};
    auto* fb = pill->object().Add<CounterFeedback>();
    fb->counter = counter;
    fb->gainColor = gainColor;
    Vec2 size = pill->object().Get<UIRect>()->sizeDelta;
    UILabel* gain = Label(e, &pill->object(), "Gain", "", {1, 0.5f}, {-12, 0}, {size.x * 0.45f, 30},
                          type::kBody, gainColor, true, TextAlign::Right);
    gain->outline = kInk;
    fb->gain = gain;
    return fb;
}

// The component sits on the counter, or on the pill when counter is null. Give the pill its
// feedback first, since the choice between the two ways of answering is made here, once.
TravellingCounter* Travelling(UIPanel* pill, UILabel* counter, UIRect* landing,
                              std::vector<TravellingCounter::Accepts> accepts, int priority) {
    Object& at = counter ? counter->object() : pill->object();
    auto* tc = at.Add<TravellingCounter>();
    tc->label = counter;
    tc->landing = landing;
    tc->accepts = std::move(accepts);
    tc->priority = priority;
    if (auto* fb = pill->object().Get<CounterFeedback>()) {
        // The arrival reports the change itself; if the text were watched as well, the same change
        // would be answered twice.
        fb->watchText = false;
        // The callback may run after the pill is gone, so it holds a Ref and checks it instead of
        // keeping a bare pointer.
        Ref<CounterFeedback> ref(fb);
        tc->arrived = [ref](long long change) {
            if (auto* f = ref.get()) f->Answer(change);
        };
    } else {
        tc->swell = pill->object().Get<UIRect>();
    }
    return tc;
}

// Returns the canvas, not the layer inside it. The sort order of 800 is there to keep flights
// above ordinary canvases.
Object* AddFlightLayer(Engine& e) {
    Object* canvas = MakeCanvas(e, "FlightCanvas", 800);
    Object* layer = e.CreateObject("Flights", canvas);
    layer->Add<UIRect>()->Stretch();
    layer->Add<FlightLayer>();
    return canvas;
}

// Any key other than these three, an empty one included, gets the coin.
PictureRef AwardIcon(const std::string& key) {
    if (key == SaveKeys::usedFreeHealth) return IconPicture(Icon::Heart);
    if (key == SaveKeys::usedFreeShield) return IconPicture(Icon::Shield);
    if (key == SaveKeys::usedFreeFreeze) return IconPicture(Icon::Snowflake);
    return IconPicture(Icon::Coin);
}

// Each enabling replays the entrance. Modal adds the component before it sets target, so a missing
// target is allowed for, and the first Update then starts from nearly the same scale.
void PopIn::OnEnable() {
    t_ = 0;
    if (target) target->scale = 0.82f;
}

void PopIn::Update() {
    if (!target || t_ >= 1) return;
    t_ = std::min(1.0f, t_ + engine().time.unscaledDeltaTime / duration);
    // Ease out with a small overshoot.
    float k = 1 - t_;
    // Starts at 1 - 0.18 = 0.82, the scale OnEnable sets, so there is no jump. Halfway it is 1 +
    // 0.06 - 0.0225, about 1.04, and at the end both terms vanish and leave 1.
    float s = 1 + 0.06f * std::sin(t_ * 3.14159f) - 0.18f * k * k * k;
    target->scale = s;
}

}  // namespace theme
