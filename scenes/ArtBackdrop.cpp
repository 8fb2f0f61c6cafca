// The background: sky gradient, clouds, far hills with castles and trees, the ground.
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

// A skyline: y of a layer of hills at x, made of a few gentle waves.
float HillY(float x, float base, float amp, float phase) {
    // The three weights add up to 1, so the result never leaves base - amp .. base + amp. With
    // base -1 and amp 0.7 the hills stay between -1.7 and -0.3.
    return base + amp * (0.55f * std::sin(x * 0.33f + phase) + 0.3f * std::sin(x * 0.71f + phase * 1.7f) +
                         0.15f * std::sin(x * 1.37f + phase * 2.3f));
}

// Closed outline: bottom left corner, the skyline sampled every 0.25, bottom right corner. The
// 1e-3 slack keeps a last sample that rounding pushes just past x1. When the width is no multiple
// of 0.25, the right edge slants over the last fraction of a step; BuildBackdrop's extra width of
// 1 keeps that off the screen.
std::vector<Vec2> HillPoly(float x0, float x1, float bottom, float base, float amp, float phase) {
    std::vector<Vec2> pts{{x0, bottom}};
    for (float x = x0; x <= x1 + 1e-3f; x += 0.25f) pts.push_back({x, HillY(x, base, amp, phase)});
    pts.push_back({x1, bottom});
    return pts;
}

// Paints the same silhouette twice, first in shade and slightly lower, then in white, so that only
// a thin shaded rim shows along the underside. Keep the two lists of puffs equal, or shade will
// show elsewhere.
void Cloud(Picture& p, Vec2 c, float s) {
    Color shade = kCloudShade, white = kCloud;
    p.Box(c + Vec2{-1.1f, -0.32f} * s, c + Vec2{1.1f, 0.05f} * s, 0.3f * s, shade);
    for (auto [o, r] :
         {std::pair{Vec2{-0.6f, 0.05f}, 0.42f}, {Vec2{0.05f, 0.3f}, 0.6f}, {Vec2{0.7f, 0.0f}, 0.42f}})
        p.Disc(c + Vec2{o.x, o.y - 0.06f} * s, r * s, shade);
    p.Box(c + Vec2{-1.1f, -0.25f} * s, c + Vec2{1.1f, 0.1f} * s, 0.3f * s, white);
    for (auto [o, r] :
         {std::pair{Vec2{-0.6f, 0.05f}, 0.42f}, {Vec2{0.05f, 0.3f}, 0.6f}, {Vec2{0.7f, 0.0f}, 0.42f}})
        p.Disc(c + o * s, r * s, white);
}

// All measures are in castle units, multiplied by s around the middle of the foot. The flagpole of
// the tallest tower ends at 2.3 + 0.75 * 1.1 + 0.35 = 3.475 units, about 1.74 in the world at s =
// 0.5.
void Castle(Picture& p, Vec2 base, float s, Color c, Color roof) {
    auto tower = [&](float x, float w, float h, bool cone) {
        Vec2 b = base + Vec2{x, 0} * s;
        p.Box(b + Vec2{-w / 2, 0} * s, b + Vec2{w / 2, h} * s, 0, c);
        if (cone) {
            // The roof overhangs the wall by 0.08 on both sides and rises 1.1 times the tower's
            // width, so wider towers get taller roofs.
            p.Poly({b + Vec2{-w / 2 - 0.08f, h} * s, b + Vec2{w / 2 + 0.08f, h} * s,
                    b + Vec2{0, h + w * 1.1f} * s},
                   roof);
            p.Stroke(b + Vec2{0, h + w * 1.1f} * s, b + Vec2{0, h + w * 1.1f + 0.35f} * s, 0.04f * s, c);
            p.Poly({b + Vec2{0, h + w * 1.1f + 0.35f} * s, b + Vec2{0.3f, h + w * 1.1f + 0.27f} * s,
                    b + Vec2{0, h + w * 1.1f + 0.19f} * s},
                   kCastleFlag);
        } else {
            for (int i = 0; i < 3; ++i) {
                // Centres of the three merlons: -w/3, 0 and w/3. Each is w/5 wide, so at w = 0.45
                // they are 0.09 wide and 0.15 apart, and the outer ones stay inside the wall.
                float cx = -w / 2 + w * (i + 0.5f) / 3;
                p.Box(b + Vec2{cx - w / 10, h} * s, b + Vec2{cx + w / 10, h + 0.14f} * s, 0, c);
            }
        }
        p.Box(b + Vec2{-0.05f, h * 0.6f} * s, b + Vec2{0.05f, h * 0.6f + 0.18f} * s, 0.05f * s,
              Shade(c, -0.25f));
    };
    p.Box(base + Vec2{-1.3f, 0} * s, base + Vec2{1.3f, 1.0f} * s, 0, c);  // curtain wall
    for (int i = 0; i < 7; ++i) {
        float x = -1.3f + 2.6f * (i + 0.5f) / 7;
        p.Box(base + Vec2{x - 0.1f, 1.0f} * s, base + Vec2{x + 0.1f, 1.15f} * s, 0, c);
    }
    p.Box(base + Vec2{-0.22f, 0} * s, base + Vec2{0.22f, 0.55f} * s, 0.2f * s, Shade(c, -0.25f));  // gate
    tower(-1.35f, 0.55f, 1.7f, true);
    tower(1.35f, 0.55f, 1.5f, true);
    tower(0.0f, 0.75f, 2.3f, true);
    tower(-0.65f, 0.45f, 1.3f, false);
}

void Tree(Picture& p, Vec2 base, float s, Color leaf, Color trunk, bool pine) {
    if (pine) {
        p.Stroke(base, base + Vec2{0, 0.3f} * s, 0.1f * s, trunk);
        for (int i = 0; i < 3; ++i) {
            // Tiers start at 0.2, 0.5 and 0.8 and are 0.55 tall, so each one starts 0.25 below the
            // tip of the tier under it and no trunk shows between them.
            float y = 0.2f + i * 0.3f, w = 0.42f - i * 0.1f;
            p.Poly({base + Vec2{-w, y} * s, base + Vec2{w, y} * s, base + Vec2{0, y + 0.55f} * s},
                   Shade(leaf, -0.05f * i));
        }
    } else {
        p.Stroke(base, base + Vec2{0, 0.5f} * s, 0.12f * s, trunk);
        p.Disc(base + Vec2{0, 0.75f} * s, 0.38f * s, leaf);
        p.Disc(base + Vec2{-0.22f, 0.6f} * s, 0.26f * s, leaf);
        p.Disc(base + Vec2{0.24f, 0.62f} * s, 0.27f * s, leaf);
        p.Disc(base + Vec2{-0.08f, 0.86f} * s, 0.2f * s, Shade(leaf, 0.12f));
    }
}

Object* AddLayer(Engine& e, Object* parent, const std::string& name, int order, PictureRef pic) {
    Object* o = e.CreateObject(name, parent);
    auto* r = o->Add<PictureRenderer>();
    r->picture = std::move(pic);
    r->sortingOrder = order;
    return o;
}

}  // namespace

void BuildBackdrop(Engine& e, float worldHeight, float aspect) {
    // Drawn a little wider than the screen on every side, so no edge shows at any landscape size.
    const float hh = worldHeight / 2 + 0.5f;
    // An aspect below 1 counts as 1. For example, height 12 and aspect 2 give view = 12 and hw =
    // 13. Shapes that must fill the width use hw, while single landmarks sit at fractions of view.
    // Heights are plain world units and don't follow worldHeight.
    const float hw = worldHeight * std::max(aspect, 1.0f) / 2 + 1.0f;
    const float view = worldHeight * std::max(aspect, 1.0f) / 2;  // visible half width
    Object* root = e.CreateObject("Backdrop");

    Object* sky = e.CreateObject("Sky", root);
    auto* sr = sky->Add<CustomRenderer>();
    sr->sortingOrder = -100;
    // Captured by value because the renderer keeps this function and draws with it after
    // BuildBackdrop has returned. The picture builders below capture by reference, so they must
    // have run before then.
    sr->draw = [hw, hh](DrawList& dl) {
        Color top = kSkyTop, mid = kSkyMid, low = kSkyLow;
        // Both bands have the middle colour at y = 0.5, so no seam shows where they meet.
        dl.GradientRect({-hw, 0.5f}, {hw, hh}, mid, top);
        dl.GradientRect({-hw, -hh}, {hw, 0.5f}, low, mid);
    };

    AddLayer(e, root, "Sun", -99,
             Make(
                 [&](Picture& p) {
                     Vec2 c{-view * 0.45f, 3.3f};
                     Glow(p, c, 2.4f, kSunGlow, 16);
                     p.Disc(c, 0.78f, kSunRim);
                     p.Disc(c, 0.66f, kSunFace);
                 },
                 "Sun"));

    AddLayer(e, root, "Clouds", -98,
             Make(
                 [&](Picture& p) {
                     Cloud(p, {-view * 0.78f, 4.3f}, 0.9f);
                     Cloud(p, {-view * 0.12f, 4.9f}, 0.7f);
                     Cloud(p, {view * 0.35f, 3.7f}, 1.0f);
                     Cloud(p, {view * 0.85f, 4.8f}, 0.75f);
                 },
                 "Clouds"));

    AddLayer(e, root, "Mountains", -97,
             Make(
                 [&](Picture& p) {
                     // Far blue ridge with snowy peaks.
                     std::vector<Vec2> ridge{{-hw, -hh}};
                     int peaks = 9;
                     // Odd points are peaks and even ones valleys, so the ridge starts and ends in
                     // a valley. A hash of 0.5 gives a peak at 1.45 and a valley at 0.15.
                     for (int i = 0; i <= peaks * 2; ++i) {
                         float x = -hw + 2 * hw * i / (peaks * 2);
                         float y = i % 2 ? 0.9f + 1.1f * Hash(i + 100) : -0.1f + 0.5f * Hash(i + 200);
                         ridge.push_back({x, y});
                     }
                     ridge.push_back({hw, -hh});
                     p.Poly(ridge, kRidge);
                     // The bottom left corner is ridge[0], so point i of the loop above is ridge[i
                     // + 1]. Odd i picks the peaks, with a valley on either side; the last, i =
                     // 17, reads up to ridge[19], still before the closing corner.
                     for (int i = 1; i <= peaks * 2; i += 2) {
                         Vec2 top = ridge[i + 1];
                         Vec2 l = ridge[i], r = ridge[i + 2];
                         // The cap runs 28% down both slopes but only 18% down the middle, which
                         // notches its lower edge. For a peak at 1.45 between valleys at 0.15, the
                         // sides end at 1.086 and the notch at 1.216.
                         float f = 0.28f;
                         p.Poly(
                             {top, Lerp(top, r, f), top + (Lerp(l, r, 0.5f) - top) * 0.18f, Lerp(top, l, f)},
                             kSnow);
                     }
                 },
                 "Mountains"));

    AddLayer(e, root, "FarHills", -96,
             Make(
                 [&](Picture& p) {
                     // The castle's HillY call below repeats this base, amplitude and phase;
                     // change them together, or the castle leaves its hill.
                     p.Poly(HillPoly(-hw, hw, -hh, -1.0f, 0.7f, 0.4f), kFarHill);
                     // A castle on a knoll; the knoll is drawn over the foot of the walls.
                     float cx = view * 0.42f, cy = HillY(cx, -1.0f, 0.7f, 0.4f) + 0.45f;
                     // The walls start 0.35 above the hill line and the knoll's top is 0.5 above
                     // it, so the knoll hides the lowest 0.15 at the centre.
                     Castle(p, {cx, cy - 0.1f}, 0.5f, kCastleWall, kCastleRoof);
                     p.Poly(Ellipse({cx, cy - 0.55f}, {2.3f, 0.6f}, 32), kFarHill);
                 },
                 "FarHills"));

    AddLayer(e, root, "Trees", -95,
             Make(
                 [&](Picture& p) {
                     Color leaf = kTreeLeaf, trunk = kTreeTrunk;
                     for (int i = 0; i < 26; ++i) {
                         // One tree per slot of 1/26 of the width, shifted within it by the hash,
                         // which looks scattered without large gaps.
                         float x = -hw + 2 * hw * (i + Hash(i + 300) * 0.6f) / 26;
                         // Same curve as the upper near hill. The foot is sunk by 0.1, and
                         // NearHills, one order further forward, covers it.
                         float y = HillY(x, -2.1f, 0.55f, 2.1f) - 0.1f;
                         Tree(p, {x, y}, 0.55f + 0.25f * Hash(i + 400),
                              i % 3 == 0 ? Shade(leaf, -0.1f) : leaf, trunk, i % 4 == 1);
                     }
                 },
                 "Trees"));

    AddLayer(e, root, "NearHills", -94,
             Make(
                 [&](Picture& p) {
                     // The crest of this hill stays above -2.65 and the lower one below -3.15, so
                     // a band of it shows everywhere.
                     p.Poly(HillPoly(-hw, hw, -hh, -2.1f, 0.55f, 2.1f), kNearHill);
                     p.Poly(HillPoly(-hw, hw, -hh, -3.6f, 0.45f, 4.0f), kNearHillLow);
                 },
                 "NearHills"));

    AddLayer(e, root, "Ground", -90,
             Make(
                 [&](Picture& p) {
                     float top = -5.15f;
                     p.Box({-hw, -hh}, {hw, top}, 0, kGround);
                     p.Box({-hw, top - 0.12f}, {hw, top}, 0, kGrass);
                     // The count grows with the width to keep the density even: hw = 13 gives 39
                     // flowers and, below, 65 blades of grass.
                     for (int i = 0; i < static_cast<int>(hw * 3); ++i) {
                         float x = -hw + 2 * hw * Hash(i + 500);
                         float y = top - 0.25f - 0.5f * Hash(i + 600);
                         Color f = i % 3 == 0 ? kGlowCream : i % 3 == 1 ? kFlowerPink : kWhite;
                         p.Disc({x, y}, 0.05f, f);
                     }
                     for (int i = 0; i < static_cast<int>(hw * 5); ++i) {
                         float x = -hw + 2 * hw * Hash(i + 700);
                         // Blades start 0.02 below the top of the grass strip, so they grow out of
                         // it without a gap.
                         p.Poly({{x - 0.06f, top - 0.02f},
                                 {x, top + 0.12f + 0.08f * Hash(i)},
                                 {x + 0.06f, top - 0.02f}},
                                kGrass);
                     }
                 },
                 "Ground"));
}

}  // namespace art
