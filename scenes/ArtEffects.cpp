// Power-up tokens, the shield, ice, the bomb burst and the tutorial hint.
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/Engine.h"
#include "scenes/Art.h"
#include "scenes/ArtShapes.h"
#include "scenes/Palette.h"

namespace art {

using namespace eng;
using namespace palette;

namespace {

// ---- collectables ----

void Heart(Picture& p, Vec2 c, float s, Color col) {
    // Samples a closed heart curve at 40 angles, leaving out the repeat of the first point. At t =
    // 0 the raw y is 13 - 5 - 2 - 1 = 5, the notch; at t = pi it is -13 - 5 + 2 - 1 = -17, the
    // bottom tip. Dividing by 17 therefore puts the tip exactly s below c.
    std::vector<Vec2> pts;
    for (int i = 0; i < 40; ++i) {
        float t = 2 * kPi * i / 40;
        float x = 16 * std::pow(std::sin(t), 3);
        float y = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
        pts.push_back(c + Vec2{x, y} * (s / 17));
    }
    p.Poly(pts, col);
}

void ShieldIcon(Picture& p, Vec2 c, float s, Color col, Color inner) {
    // The outline is in unit size, clockwise from the top point. Its first five points are the
    // right half and are repeated below for the shaded side, so a change to the shape has to be
    // made in both lists.
    std::vector<Vec2> outline{{0, 1},      {0.8f, 0.78f},    {0.8f, 0.1f},  {0.55f, -0.45f},
                              {0, -0.95f}, {-0.55f, -0.45f}, {-0.8f, 0.1f}, {-0.8f, 0.78f}};
    p.Poly(Moved(outline, c, 0, {s, s}), col);
    // The inner face and its shaded half use the same 0.72 scale and 0.03 lift; if they differed,
    // the shading would slip off the face.
    p.Poly(Moved(outline, c + Vec2{0, 0.03f * s}, 0, {s * 0.72f, s * 0.72f}), inner);
    p.Poly(Moved({{0, 1}, {0.8f, 0.78f}, {0.8f, 0.1f}, {0.55f, -0.45f}, {0, -0.95f}}, c + Vec2{0, 0.03f * s},
                 0, {s * 0.72f, s * 0.72f}),
           Shade(inner, -0.15f));
}

void Snowflake(Picture& p, Vec2 c, float r, float w, Color col) {
    for (int i = 0; i < 6; ++i) {
        // Angles are in degrees and start at 90, so one arm points straight up and the others
        // follow every 60.
        float a = 90 + 60.0f * i;
        Vec2 d = Rot({r, 0}, a);
        p.Stroke(c, c + d, w, col);
        // Twigs leave the arm at 55% of its length. Turned 45 degrees, they reach 0.55 + 0.32 *
        // 0.71, about 0.78 of the arm, so the tip stays bare.
        for (float f : {0.55f}) {
            Vec2 m = c + d * f;
            p.Stroke(m, m + Rot({r * 0.32f, 0}, a + 45), w * 0.8f, col);
            p.Stroke(m, m + Rot({r * 0.32f, 0}, a - 45), w * 0.8f, col);
        }
    }
    // Drawn last to cover the joint where the six arms meet.
    p.Disc(c, w * 0.9f, col);
}

}  // namespace

// Pictures are built on the first request for a kind and shared afterwards. A kind other than
// "Health" or "Shield" gets the snowflake, yet has its own cache entry and its own name.
PictureRef CollectablePicture(const std::string& kind) {
    static std::map<std::string, PictureRef> cache;
    // The lookup inserts an empty entry for a new kind, and p refers to that entry, so assigning
    // to p below fills the cache.
    auto& p = cache[kind];
    if (p) return p;
    Color c = kind == "Health" ? Color::Hex(0xff4d5e) : kind == "Shield" ? kPlayerBlue : Color::Hex(0x33c6f0);
    // The lambda captures kind and c by reference, so it may run only during this call.
    p = Make(
        [&](Picture& pic) {
            const float r = kCollectableRadius;
            Glow(pic, {0, 0}, r * 1.45f, c.WithAlpha(0.5f), 5);
            // Lowered by 0.03 and drawn first, so only a dark sliver shows below the token.
            pic.Disc({0, -0.03f}, r, Shade(c, -0.35f));
            pic.Disc({0, 0}, r, c);
            // Leaves a ring of the full colour between 0.8 r and r; the gloss below lies inside
            // that ring.
            pic.Disc({0, 0}, r * 0.8f, Shade(c, 0.85f));
            pic.Circle({0, 0}, r * 0.8f, 0.03f, Shade(c, 0.4f));
            if (kind == "Health") {
                Heart(pic, {0, -0.01f}, 0.23f, c);
                pic.Poly(Ellipse({-0.08f, 0.08f}, {0.05f, 0.035f}, 10, 30), Color(1, 1, 1, 0.7f), false);
            } else if (kind == "Shield") {
                ShieldIcon(pic, {0, 0}, 0.24f, Shade(c, -0.2f), c);
                pic.Poly(StarPoints({0, 0.02f}, 0.09f, 0.04f, 5, 90), kWhite);
            } else {
                Snowflake(pic, {0, 0}, 0.24f, 0.05f, Shade(c, -0.25f));
            }
            // Gloss on the upper left of the rim.
            std::vector<Vec2> gloss;
            // Out along the arc at 0.93 r from 100 to 160 degrees, then back along 0.84 r. The
            // reversed second pass keeps the outline from crossing itself.
            for (int i = 0; i <= 10; ++i) gloss.push_back(Rot({r * 0.93f, 0}, 100 + 60.0f * i / 10));
            for (int i = 10; i >= 0; --i) gloss.push_back(Rot({r * 0.84f, 0}, 100 + 60.0f * i / 10));
            pic.Poly(gloss, Color(1, 1, 1, 0.6f), false);
        },
        kind + "Collectable");
    return p;
}

PictureRef ShieldPicture() {
    static PictureRef p = Make(
        [](Picture& pic) {
            const float hw = kShieldSize.x / 2, hh = kShieldSize.y / 2;
            // A lens of light bulging toward the enemy.
            auto lens = [&](float grow) {
                // Right edge bottom to top, then left edge top to bottom, giving one closed
                // outline. With grow 0 the right edge runs from 0.2 hw at the ends to hw in the
                // middle, the left from -0.2 hw to -0.6 hw, so the right side bulges more.
                std::vector<Vec2> pts;
                for (int i = 0; i <= 24; ++i) {
                    float t = -1 + 2.0f * i / 24;
                    // The max keeps a rounding error at the ends from handing sqrt a negative
                    // number, which would give NaN.
                    pts.push_back({hw * 0.2f + (hw * 0.8f + grow) * std::sqrt(std::max(0.0f, 1 - t * t)),
                                   t * (hh + grow)});
                }
                for (int i = 24; i >= 0; --i) {
                    float t = -1 + 2.0f * i / 24;
                    pts.push_back(
                        {-hw * 0.6f - grow * 0.5f + hw * 0.4f * (1 - std::sqrt(std::max(0.0f, 1 - t * t))),
                         t * (hh + grow)});
                }
                return pts;
            };
            Color blue = Color::Hex(0x4cc9f0);
            // Widest first: the translucent layers overlap, so the light grows denser towards the
            // middle.
            pic.Poly(lens(0.1f), blue.WithAlpha(0.12f));
            pic.Poly(lens(0.04f), blue.WithAlpha(0.18f));
            pic.Poly(lens(0), Color::Hex(0x90e0ff, 0.3f));
            // Hexagon cells, faint.
            for (int row = -7; row <= 7; ++row)
                for (int col = 0; col < 2; ++col) {
                    // Two columns of cells, the second raised by 0.1, half the row spacing, to
                    // give a honeycomb stagger.
                    Vec2 c{-0.08f + col * 0.17f, row * 0.2f + (col ? 0.1f : 0)};
                    // Rows may lie beyond the lens's ends, where 1 - t * t is negative; the max
                    // then gives bulge 0, the narrowest width.
                    float t = c.y / hh, bulge = std::sqrt(std::max(0.0f, 1 - t * t));
                    // The same edges as lens(0), taken at the height of the cell's centre. A cell
                    // is dropped unless it clears both by 0.02, so these formulas must follow any
                    // change to the lens.
                    float xr = hw * 0.2f + hw * 0.8f * bulge, xl = -hw * 0.6f + hw * 0.4f * (1 - bulge);
                    if (c.x - 0.1f < xl + 0.02f || c.x + 0.1f > xr - 0.02f) continue;
                    std::vector<Vec2> hex;
                    for (int k = 0; k < 6; ++k) hex.push_back(c + Rot({0.1f, 0}, 60.0f * k));
                    // Six sides need seven points, so the first is repeated to close the line.
                    hex.push_back(hex.front());
                    pic.Strokes(hex, 0.015f, Color(1, 1, 1, 0.3f));
                }
            // Bright rim on the outer edge.
            std::vector<Vec2> rim;
            // Retraces the right edge of lens(0) and has to match it, or the rim parts from the
            // body.
            for (int i = 0; i <= 24; ++i) {
                float t = -1 + 2.0f * i / 24;
                rim.push_back({hw * 0.2f + hw * 0.8f * std::sqrt(std::max(0.0f, 1 - t * t)), t * hh});
            }
            pic.Strokes(rim, 0.06f, Color::Hex(0xcaf0f8, 0.95f));
            pic.Strokes(rim, 0.02f, kWhite);
            pic.Stroke({0.02f, hh * 0.55f}, {0.06f, hh * 0.15f}, 0.04f, Color(1, 1, 1, 0.5f));
        },
        "Shield");
    return p;
}

PictureRef IcePicture() {
    static PictureRef p = Make(
        [](Picture& pic) {
            // A jagged block of ice from below the soles to over the head (hips at the origin).
            std::vector<Vec2> block{{-0.8f, -1.3f},  {0.75f, -1.3f}, {0.92f, -0.6f},  {0.82f, 0.2f},
                                    {0.95f, 0.7f},   {0.7f, 1.3f},   {0.2f, 1.42f},   {-0.3f, 1.3f},
                                    {-0.75f, 1.38f}, {-0.95f, 0.6f}, {-0.85f, -0.2f}, {-0.98f, -0.8f}};
            pic.Poly(block, Color::Hex(0xaee6ff, 0.45f));
            std::vector<Vec2> inner;
            // Shrunk towards the origin and nudged up and right, so the border is uneven: (0.75,
            // -1.3) becomes (0.645, -1.016).
            for (Vec2 v : block) inner.push_back(v * 0.82f + Vec2{0.03f, 0.05f});
            pic.Poly(inner, Color::Hex(0xd8f4ff, 0.25f));
            std::vector<Vec2> rim = block;
            rim.push_back(block.front());
            pic.Strokes(rim, 0.05f, kFrost.WithAlpha(0.9f));
            // Facets and shine.
            pic.Strokes({{-0.6f, 1.0f}, {-0.2f, 0.6f}, {0.1f, 0.9f}}, 0.025f, Color(1, 1, 1, 0.55f));
            pic.Strokes({{0.5f, -0.9f}, {0.2f, -0.4f}, {0.55f, 0.1f}}, 0.025f, Color(1, 1, 1, 0.45f));
            pic.Poly({{-0.7f, 0.6f}, {-0.55f, 0.7f}, {-0.05f, -0.5f}, {-0.2f, -0.6f}}, Color(1, 1, 1, 0.35f));
            pic.Poly({{-0.45f, 0.9f}, {-0.38f, 0.95f}, {0.05f, 0.0f}, {-0.02f, -0.05f}},
                     Color(1, 1, 1, 0.35f));
            // Icicles under the top edge and frost on the ground.
            for (int i = 0; i < 6; ++i) {
                // Six icicles from x = -0.7 to 0.7. Length and top take different Hash arguments,
                // so the two vary separately.
                float x = -0.7f + i * 0.28f, l = 0.15f + 0.15f * Hash(i + 40);
                float top = 1.28f + 0.08f * Hash(i + 50);
                pic.Poly({{x - 0.06f, top}, {x + 0.06f, top}, {x + 0.01f, top - l}}, kFrost.WithAlpha(0.85f));
            }
            // Comes after the block and is wider than it, hiding the straight base at y = -1.3.
            pic.Box({-1.0f, -1.4f}, {1.0f, -1.22f}, 0.09f, kFrost.WithAlpha(0.9f));
            for (Vec2 s : {Vec2{0.55f, 0.95f}, Vec2{-0.6f, -0.7f}, Vec2{0.65f, -0.3f}}) {
                pic.Poly(StarPoints(s, 0.12f, 0.03f, 4, 0), kWhite);
            }
        },
        "Ice");
    return p;
}

PictureRef BombBurstPicture() {
    static PictureRef p = Make(
        [](Picture& pic) {
            for (int i = 0; i < 7; ++i) {  // smoke puffs behind the flash
                // Seven steps of 51.4 degrees make 359.8, so the puffs close the ring almost
                // evenly.
                Vec2 c = Rot({0.62f + 0.1f * Hash(i), 0}, i * 51.4f + 10);
                pic.Disc(c, 0.26f + 0.08f * Hash(i + 9), Color::Hex(0x8a8072, 0.5f));
            }
            // Largest star first, as the later ones cover its middle. The differing point counts
            // and turns keep the spikes of the layers from lining up.
            pic.Poly(StarPoints({0, 0}, 0.9f, 0.55f, 12, 8), Color::Hex(0xe8461e));
            pic.Poly(StarPoints({0, 0}, 0.72f, 0.44f, 10, 0), kFlame);
            pic.Poly(StarPoints({0, 0}, 0.5f, 0.32f, 8, 20), kFlameYellow);
            pic.Disc({0, 0}, 0.26f, kGlowCream);
            for (int i = 0; i < 8; ++i) {  // sparks flying out
                Vec2 d = Rot({1, 0}, i * 45.0f + 22);
                // Starts at 0.95, just outside the 0.9 tips of the largest star, so the sparks
                // look detached.
                pic.Stroke(d * 0.95f, d * 1.12f, 0.06f, kFlameYellow);
            }
        },
        "BombBurst");
    return p;
}

PictureRef HandPicture() {
    static PictureRef p = Make(
        [](Picture& pic) {
            // A gloved hand pressing with its index finger, the fingertip on the origin: the finger
            // and palm share one outline, the folded fingers, thumb and cuff each have their own.
            const Color glove = kWhite, shade = Color::Hex(0xdde3ea), line = kOutline;
            // Extra stroke width for the outline; half of it, 0.035, shows on each side.
            const float o = 0.07f;
            auto indexAndPalm = [&](float grow, Color c) {
                pic.Stroke({0, -0.06f}, {0, -0.6f}, 0.2f + grow, c);
                pic.Box({-0.13f - grow / 2, -1.06f - grow / 2}, {0.43f + grow / 2, -0.5f + grow / 2},
                        0.17f + grow / 2, c);
            };
            // Both shapes are drawn enlarged in the line colour before either is filled, so the
            // fill wipes out the line where finger and palm meet.
            indexAndPalm(o, line);
            indexAndPalm(0, glove);
            pic.Box({-0.08f, -1.0f}, {0.38f, -0.86f}, 0.07f, shade);
            // Draws outline and fill together, so each call's outline cuts across what lies
            // beneath; the order of the calls decides which finger is in front.
            auto capsule = [&](Vec2 a, Vec2 b, float w) {
                pic.Stroke(a, b, w + o, line);
                pic.Stroke(a, b, w, glove);
            };
            capsule({0.17f, -0.56f}, {0.17f, -0.64f}, 0.19f);  // folded fingers, front to back
            capsule({0.29f, -0.6f}, {0.29f, -0.68f}, 0.17f);
            capsule({0.39f, -0.66f}, {0.39f, -0.73f}, 0.15f);
            capsule({0.02f, -0.86f}, {-0.2f, -0.66f}, 0.17f);  // thumb
            // The dark box ends at -1.02 and the cuff at -1.05, which leaves a 0.03 seam across
            // the bottom of the palm.
            pic.Box({-0.13f - o / 2, -1.34f - o / 2}, {0.43f + o / 2, -1.02f}, 0.06f, line);
            pic.Box({-0.13f, -1.34f}, {0.43f, -1.05f}, 0.05f, shade);
            pic.Stroke({-0.06f, -1.13f}, {0.36f, -1.13f}, 0.03f, Color::Hex(0xc3ccd6));
            pic.Stroke({-0.04f, -0.12f}, {-0.04f, -0.3f}, 0.04f,
                       Color(1, 1, 1, 0.9f));  // shine on the nail side
        },
        "Hand");
    return p;
}

PictureRef DotPicture() {
    static PictureRef p = Make(
        [](Picture& pic) {
            // A dark edge under the light dot, so it reads on the clouds as well as on the hills.
            pic.Disc({0, 0}, 0.1f, kAimEdge);
            pic.Disc({0, 0}, 0.075f, kWhite);
            pic.Disc({0, 0}, 0.045f, kSpark);
        },
        "Dot");
    return p;
}

}  // namespace art
