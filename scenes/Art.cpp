// Every picture of the duel that is not part of a fighter's body: bows, arrows, thrown weapons,
// platforms, power-ups, effects, the tutorial hint and the backdrop. Clean vector shapes in a
// small palette; pictures are built once and shared.
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/Engine.h"
#include "scenes/Rig.h"

namespace art {

using namespace eng;

// Walks counter-clockwise in steps of 180 / points degrees, taking the outer and inner radius in
// turn and starting with a spike at rotDeg. With points = 5 and rotDeg = 90 it gives ten corners
// at 90, 126, 162 degrees and so on, the first spike pointing straight up. The outline is not
// closed by a repeated point.
std::vector<Vec2> StarPoints(Vec2 c, float outer, float inner, int points, float rotDeg) {
    std::vector<Vec2> pts;
    for (int i = 0; i < points * 2; ++i) {
        float a = (rotDeg + 180.0f * i / points) * kDeg2Rad;
        float r = i % 2 ? inner : outer;
        pts.push_back(c + Vec2{std::cos(a) * r, std::sin(a) * r});
    }
    return pts;
}

namespace {

constexpr float kPi = 3.14159265f;

// The size of f is the share of the way to black or white, so -0.35 goes 35 percent toward black.
// Both targets carry the alpha of c, which keeps a translucent colour as translucent as it was.
Color Shade(Color c, float f) {  // f < 0 darkens toward black, f > 0 lightens toward white
    return f < 0 ? Lerp(c, Color(0, 0, 0, c.a), -f) : Lerp(c, Color(1, 1, 1, c.a), f);
}

// Turns counter-clockwise about the origin: {1, 0} by 90 degrees becomes {0, 1}. A shape with
// another centre has to be turned as an offset first and moved afterwards, as Ellipse and Moved
// do.
Vec2 Rot(Vec2 v, float deg) {
    float a = deg * kDeg2Rad, cs = std::cos(a), sn = std::sin(a);
    return {v.x * cs - v.y * sn, v.x * sn + v.y * cs};
}

// The order is scale, turn, move. Scale and turn therefore act about the shape's own origin, and
// by is neither scaled nor turned.
std::vector<Vec2> Moved(std::vector<Vec2> pts, Vec2 by, float rotDeg = 0, Vec2 scale = {1, 1}) {
    for (auto& p : pts) p = Rot({p.x * scale.x, p.y * scale.y}, rotDeg) + by;
    return pts;
}

// Reflection alone would turn a counter-clockwise outline into a clockwise one; reading the points
// backwards restores the direction.
std::vector<Vec2> Mirrored(std::vector<Vec2> pts) {  // about the x axis, order kept valid
    std::vector<Vec2> out(pts.rbegin(), pts.rend());
    for (auto& p : out) p.y = -p.y;
    return out;
}

// Gives n corners starting at angle 0, without repeating the first. The tilt is applied to the
// offset before c is added, so the ellipse turns about its own centre.
std::vector<Vec2> Ellipse(Vec2 c, Vec2 r, int n = 24, float rotDeg = 0) {
    std::vector<Vec2> pts;
    for (int i = 0; i < n; ++i) {
        float a = 2 * kPi * i / n;
        pts.push_back(c + Rot({std::cos(a) * r.x, std::sin(a) * r.y}, rotDeg));
    }
    return pts;
}

// A quadratic curve: t = 0 gives a and t = 1 gives c, while b only pulls the line toward itself.
// Halfway the weights are 1/4, 1/2 and 1/4.
Vec2 Bezier(Vec2 a, Vec2 b, Vec2 c, float t) {
    float u = 1 - t;
    return a * (u * u) + b * (2 * u * t) + c * (t * t);
}

// n counts the steps, so n + 1 points come back and both ends are exact. n must be at least 1,
// because 0 would divide zero by zero.
std::vector<Vec2> Curve(Vec2 a, Vec2 b, Vec2 c, int n = 12) {
    std::vector<Vec2> pts;
    for (int i = 0; i <= n; ++i) pts.push_back(Bezier(a, b, c, static_cast<float>(i) / n));
    return pts;
}

// A band of varying width along a path: bow limbs, blades, tapering shapes.
std::vector<Vec2> Taper(const std::vector<Vec2>& path, float w0, float w1) {
    std::vector<Vec2> left, right;
    size_t n = path.size();
    for (size_t i = 0; i < n; ++i) {
        // The direction at a point runs from its previous to its next neighbour, which smooths the
        // band around bends. At either end the missing neighbour is replaced by the point itself,
        // so the direction is that of the single segment there.
        Vec2 d = (path[std::min(i + 1, n - 1)] - path[i > 0 ? i - 1 : 0]).Normalized();
        Vec2 nrm{-d.y, d.x};
        // w0 and w1 are full widths, hence the half. Width follows the point's index, not the
        // distance along the path: from 0.26 to 0.1 over 15 points, the eighth has 0.18 and lies
        // 0.09 off the path on each side. The test of n keeps a single point from dividing by
        // zero.
        float w = Lerp(w0, w1, n > 1 ? static_cast<float>(i) / (n - 1) : 0) / 2;
        left.push_back(path[i] + nrm * w);
        right.push_back(path[i] - nrm * w);
    }
    std::vector<Vec2> out = left;
    // The right side is added backwards so that the outline goes out along one side and returns
    // along the other. In forward order the two sides would cross.
    out.insert(out.end(), right.rbegin(), right.rend());
    return out;
}

// Joins the lists as they are: a shared end point would appear twice, so a second piece should
// start a little past the first.
std::vector<Vec2> Concat(std::vector<Vec2> a, const std::vector<Vec2>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Soft glow: translucent discs growing outwards.
void Glow(Picture& p, Vec2 c, float r, Color col, int rings = 4) {
    // Each disc carries only its share of the alpha, and the overlap builds the total toward the
    // middle. With four rings the radii run from r down to 0.6625 r, so the core gets four layers
    // and the rim one.
    for (int i = rings; i >= 1; --i)
        p.Disc(c, r * (0.55f + 0.45f * i / rings), col.WithAlpha(col.a / rings), false);
}

// build runs here, before Make returns, and is not kept. That is why callers may capture locals
// and parameters by reference in it.
PictureRef Make(std::function<void(Picture&)> build, const std::string& name) {
    auto p = std::make_shared<Picture>();
    p->name = name;
    build(*p);
    return p;
}

// ---- palette ----
const Color kInk = Color::Hex(0x1d2233);
const Color kWhite = Color::Hex(0xffffff);
const Color kSteel = Color::Hex(0xc9d1da);
const Color kSteelLight = Color::Hex(0xf1f5f9);
const Color kSteelDark = Color::Hex(0x6f7b88);
const Color kWood = Color::Hex(0xa8733f);
const Color kWoodDark = Color::Hex(0x6e4624);
const Color kGold = Color::Hex(0xf2c230);
const Color kStone = Color::Hex(0xa3a7b1);
const Color kStoneDark = Color::Hex(0x6f7380);
const Color kMoss = Color::Hex(0x6dbb4d);

// String ends shared by every bow, matching the bow node's string reference nodes.
constexpr Vec2 kTipTop{-0.62f, 1.45f};
// Has to stay the mirror of kTipTop: Limbs gets the lower limb by mirroring, so a different value
// would set the string end beside the limb's tip.
constexpr Vec2 kTipBottom{-0.62f, -1.45f};

// A bow limb from the grip to the top tip; the bottom limb is its mirror.
void Limbs(Picture& p, const std::vector<Vec2>& topPath, float w0, float w1, Color c) {
    // Bows call this twice on one path, first wide and dark, then narrower and lighter. What still
    // shows of the first is the outline: widths 0.26 and 0.17 leave 0.045 on each side at the
    // grip.
    auto top = Taper(topPath, w0, w1);
    p.Poly(top, c);
    p.Poly(Mirrored(top), c);
}

// The limbs start at y = 0.3 above and below, so a grip reaching 0.36 closes the gap between them
// and hides their square roots. It has to be drawn after them.
void Grip(Picture& p, Color wrap, Color band) {
    p.Box({-0.13f, -0.36f}, {0.13f, 0.36f}, 0.1f, wrap);
    for (float y : {-0.2f, 0.0f, 0.2f}) p.Box({-0.13f, y - 0.035f}, {0.13f, y + 0.035f}, 0.02f, band);
    p.Poly({{0.13f, 0.1f}, {0.2f, 0.16f}, {0.13f, 0.24f}}, band);  // arrow rest
}

void Nocks(Picture& p, Color c) {
    p.Disc(kTipTop, 0.08f, c);
    p.Disc(kTipBottom, 0.08f, c);
}

// ---- bows ----

PictureRef MakeBow(int index) {
    // Shapes cover those added before them, so each bow goes from the back to the front. An index
    // outside 0 to 4 would draw the longbow under its own number; BowPicture clamps first, so that
    // does not arise from there.
    return Make(
        [index](Picture& p) {
            switch (index) {
                default:
                case 0: {  // hunter's longbow: plain wood, blue grip
                    // The control point pushes the limb slightly forward before it bends back to
                    // the string end: the middle of the curve lies at about (-0.125, 0.96).
                    auto path = Curve({0, 0.3f}, {0.06f, 1.05f}, kTipTop, 14);
                    Limbs(p, path, 0.26f, 0.1f, kWoodDark);
                    Limbs(p, path, 0.17f, 0.05f, kWood);
                    Grip(p, Color::Hex(0x3a86ff), Color::Hex(0x1f5fc4));
                    Nocks(p, kWoodDark);
                    break;
                }
                case 1: {  // recurve: dark purple limbs, tips curling forward, gold caps
                    // The first curve ends at the string end and the second carries the limb on
                    // past it. The second starts at a nearby point rather than the same one, so no
                    // point is doubled. The gold discs below sit on its last point and on the
                    // mirror of that.
                    auto path = Concat(Curve({0, 0.3f}, {-0.05f, 1.0f}, kTipTop, 10),
                                       Curve({-0.6f, 1.52f}, {-0.48f, 1.72f}, {-0.24f, 1.8f}, 6));
                    Limbs(p, path, 0.28f, 0.1f, Color::Hex(0x3c1f5c));
                    Limbs(p, path, 0.17f, 0.05f, Color::Hex(0x8e44ad));
                    Limbs(p, Curve({0, 0.4f}, {-0.02f, 0.9f}, {-0.35f, 1.3f}, 8), 0.05f, 0.02f,
                          Color::Hex(0xd7b4f0));
                    p.Disc({-0.24f, 1.8f}, 0.08f, kGold);
                    p.Disc({-0.24f, -1.8f}, 0.08f, kGold);
                    Grip(p, Color::Hex(0x2a1540), kGold);
                    Nocks(p, kGold);
                    break;
                }
                case 2: {  // elven bow: slender green limbs with leaves, silver grip
                    auto path = Curve({0, 0.3f}, {0.16f, 1.1f}, kTipTop, 16);
                    Limbs(p, path, 0.2f, 0.07f, Color::Hex(0x1f6b45));
                    Limbs(p, path, 0.12f, 0.04f, Color::Hex(0x43aa8b));
                    for (float t : {0.3f, 0.6f}) {
                        // Uses the same three control points as the limb path, so the leaves grow
                        // out of the limb; change one and the other has to follow. At t = 0.3 the
                        // leaf root is at about (0.01, 0.74).
                        Vec2 at = Bezier({0, 0.3f}, {0.16f, 1.1f}, kTipTop, t);
                        // s mirrors the leaf to the lower limb. The tilt takes the sign as well as
                        // the height, since a mirrored shape leans the opposite way.
                        for (float s : {1.0f, -1.0f}) {
                            Vec2 c{at.x, at.y * s};
                            auto leaf = Ellipse(c + Vec2{0.14f, 0.06f * s}, {0.16f, 0.06f}, 12, 30 * s);
                            p.Poly(leaf, Color::Hex(0x9be564));
                            p.Stroke(c, c + Vec2{0.26f, 0.14f * s}, 0.02f, Color::Hex(0x1f6b45));
                        }
                    }
                    p.Poly(StarPoints(kTipTop, 0.12f, 0.05f, 4, 45), kSteelLight);
                    p.Poly(StarPoints(kTipBottom, 0.12f, 0.05f, 4, 45), kSteelLight);
                    Grip(p, kSteel, kSteelDark);
                    break;
                }
                case 3: {  // compound bow: angular red limbs and black cams
                    // Straight pieces instead of a curve give the angular look. The path stops
                    // about 0.08 short of the string end, where the cam disc of radius 0.17 covers
                    // the gap; the cams also replace the nocks here.
                    std::vector<Vec2> path{{0, 0.3f}, {0.04f, 0.75f}, {-0.28f, 1.2f}, {-0.56f, 1.4f}};
                    Limbs(p, path, 0.3f, 0.2f, Color::Hex(0x7a0f1c));
                    Limbs(p, path, 0.2f, 0.12f, Color::Hex(0xe63946));
                    p.Stroke({0.12f, 0.45f}, {0.12f, -0.45f}, 0.06f, Color::Hex(0x2b2b2b));  // stabiliser bar
                    p.Stroke({0.12f, 0}, {0.5f, 0}, 0.08f, Color::Hex(0x2b2b2b));
                    p.Disc({0.5f, 0}, 0.08f, Color::Hex(0x2b2b2b));
                    for (float s : {1.0f, -1.0f}) {
                        Vec2 c{kTipTop.x, kTipTop.y * s};
                        p.Disc(c, 0.17f, Color::Hex(0x1b1b1f));
                        p.Disc(c, 0.08f, kSteel);
                    }
                    Grip(p, Color::Hex(0x1b1b1f), Color::Hex(0xe63946));
                    break;
                }
                case 4: {  // sun bow: golden, glowing, with a sun at the grip
                    auto path = Curve({0, 0.3f}, {0.24f, 1.0f}, kTipTop, 16);
                    // Wider than the limbs, 0.5 against 0.3 at the root, and added before them, so
                    // only a soft margin of light shows around the wood.
                    auto glow = Taper(path, 0.5f, 0.2f);
                    p.Poly(glow, Color::Hex(0xffe27a, 0.35f), false);
                    p.Poly(Mirrored(glow), Color::Hex(0xffe27a, 0.35f), false);
                    Limbs(p, path, 0.3f, 0.1f, Color::Hex(0xb7791f));
                    Limbs(p, path, 0.2f, 0.06f, kGold);
                    Limbs(p, Curve({0.03f, 0.45f}, {0.17f, 0.95f}, {-0.3f, 1.33f}, 8), 0.05f, 0.02f,
                          Color::Hex(0xfff3c4));
                    // The sun takes the place of the grip and fills the space between the two limb
                    // roots, so this bow calls neither Grip nor Nocks.
                    p.Poly(StarPoints({0.08f, 0}, 0.42f, 0.24f, 10, 0), Color::Hex(0xff9f1c));
                    p.Disc({0.08f, 0}, 0.24f, kGold);
                    p.Disc({0.08f, 0}, 0.15f, Color::Hex(0xfff3c4));
                    p.Poly(StarPoints(kTipTop, 0.14f, 0.06f, 4, 0), Color::Hex(0xfff3c4));
                    p.Poly(StarPoints(kTipBottom, 0.14f, 0.06f, 4, 0), Color::Hex(0xfff3c4));
                    break;
                }
            }
        },
        "Bow" + std::to_string(index));
}

// ---- arrows (nock at the origin, tip at +length) ----

struct ArrowStyle {
    // Filled by position in the tables below, so the order of these fields must not change without
    // reordering every row.
    Color shaft, head, headDark, fletch, fletchDark;
    int headKind;  // 0 plain, 1 barbed, 2 leaf, 3 broadhead, 4 diamond
    // The defaults let a row end after headKind. To set glow, a row has to spell out bands first.
    bool bands = false, glow = false;
};

void DrawArrow(Picture& p, const ArrowStyle& s, float len) {
    const float shaftW = 0.045f;
    // The head takes the last 0.17 of the length and the fletching a fixed stretch at the nock, so
    // a different len stretches only the bare shaft between them.
    float headStart = len - 0.17f;
    // Comes first so that the light lies behind the shaft and head.
    if (s.glow) {
        p.Stroke({0.05f, 0}, {len - 0.02f, 0}, 0.14f, s.head.WithAlpha(0.25f), false);
        p.Disc({len - 0.08f, 0}, 0.14f, s.head.WithAlpha(0.3f), false);
    }
    // Fletching: two vanes, one above and one below the shaft.
    std::vector<Vec2> vane{{0.02f, 0.01f}, {0.2f, 0.01f}, {0.15f, 0.08f}, {0.0f, 0.085f}};
    p.Poly(vane, s.fletch);
    p.Poly(Mirrored(vane), s.fletchDark);
    // The shaft runs 0.02 into the head, which is drawn over it, so no seam opens between the two.
    p.Stroke({0.02f, 0}, {headStart + 0.02f, 0}, shaftW, s.shaft);
    if (s.bands)
        for (float x : {0.26f, 0.32f}) p.Stroke({x, 0}, {x + 0.03f, 0}, shaftW + 0.01f, s.fletch);
    p.Poly({{-0.02f, 0.03f}, {0.04f, 0.03f}, {0.04f, -0.03f}, {-0.02f, -0.03f}}, s.fletchDark);  // nock
    switch (s.headKind) {
        case 0:
            // The whole head in the light colour, then its lower half again in the dark one. The
            // other kinds shade their lower side in a similar way or mark the middle, to give the
            // flat shape some volume.
            p.Poly({{headStart, 0.06f}, {len, 0}, {headStart, -0.06f}}, s.head);
            p.Poly({{headStart, 0}, {len, 0}, {headStart, -0.06f}}, s.headDark);
            break;
        case 1:
            // The barbs lie 0.03 behind the start of the head and the notch between them 0.02
            // ahead of it, which makes the hooks point backwards.
            p.Poly({{headStart - 0.03f, 0.08f},
                    {headStart + 0.04f, 0.02f},
                    {len, 0},
                    {headStart + 0.04f, -0.02f},
                    {headStart - 0.03f, -0.08f},
                    {headStart + 0.02f, 0}},
                   s.head);
            p.Poly({{headStart + 0.04f, -0.02f}, {len, 0}, {headStart + 0.02f, 0}}, s.headDark);
            break;
        case 2:
            p.Poly(Ellipse({headStart + 0.09f, 0}, {0.1f, 0.055f}, 16), s.head);
            p.Stroke({headStart, 0}, {len - 0.02f, 0}, 0.012f, s.headDark);
            break;
        case 3:
            // The widest of the heads, 0.095 to each side; ArrowExtent takes its height from here.
            p.Poly(
                {{headStart - 0.02f, 0.095f}, {len, 0}, {headStart - 0.02f, -0.095f}, {headStart + 0.03f, 0}},
                s.head);
            p.Poly({{headStart + 0.03f, 0}, {len, 0}, {headStart - 0.02f, -0.095f}}, s.headDark);
            break;
        case 4:
            p.Poly({{headStart, 0}, {headStart + 0.08f, 0.065f}, {len, 0}, {headStart + 0.08f, -0.065f}},
                   s.head);
            p.Poly({{headStart + 0.08f, 0.065f}, {len, 0}, {headStart + 0.08f, 0}}, kWhite);
            break;
    }
}

const ArrowStyle kArrowStyles[5] = {
    {Color::Hex(0xb5834e), kSteel, kSteelDark, Color::Hex(0x3a86ff), Color::Hex(0x1f5fc4), 0},
    {Color::Hex(0x3b2d4f), Color::Hex(0xc7a6e8), Color::Hex(0x6a3d9a), Color::Hex(0x9b59d0),
     Color::Hex(0x5e2d8c), 1},
    {Color::Hex(0xd2a56d), Color::Hex(0x43aa8b), Color::Hex(0x1f6b45), Color::Hex(0x7bd389),
     Color::Hex(0x2f8f5b), 2},
    {Color::Hex(0x2b2b2b), Color::Hex(0xe63946), Color::Hex(0x8f1d2c), Color::Hex(0xe63946),
     Color::Hex(0x2b2b2b), 3, true},
    {kGold, Color::Hex(0xfff3c4), Color::Hex(0xf2c230), Color::Hex(0xff9f1c), Color::Hex(0xd9730d), 4, false,
     true},
};

// ---- enemy projectiles (tip at -x) ----

Picture Flipped(Picture p) {
    // Negating x makes a shape drawn with its tip at +x point to -x. The points are reversed for
    // the same reason as in Mirrored: the outline keeps its turning direction.
    for (auto& s : p.shapes) {
        std::reverse(s.points.begin(), s.points.end());
        for (auto& q : s.points) q.x = -q.x;
    }
    return p;
}

// Reaches from the butt cap at -0.84 to the tip at 0.8, with the tassel 0.14 off the shaft. Once
// flipped, this is the box that EnemyProjectileExtent gives for the spear, so change both
// together.
void DrawSpear(Picture& p) {  // drawn tip at +x, centred on the grip; flipped by the caller
    p.Stroke({-0.8f, 0}, {0.58f, 0}, 0.055f, kWood);
    p.Stroke({-0.8f, -0.012f}, {0.58f, -0.012f}, 0.02f, kWoodDark);
    p.Box({-0.84f, -0.04f}, {-0.74f, 0.04f}, 0.02f, kSteelDark);  // butt cap
    for (float x : {-0.12f, -0.04f, 0.04f}) p.Stroke({x, 0}, {x + 0.04f, 0}, 0.075f, Color::Hex(0x7a4a2a));
    p.Poly({{0.55f, 0.02f}, {0.62f, 0.075f}, {0.8f, 0}, {0.62f, -0.075f}, {0.55f, -0.02f}}, kSteel);
    p.Poly({{0.55f, -0.02f}, {0.8f, 0}, {0.62f, -0.075f}}, kSteelDark);
    p.Poly({{0.52f, 0.03f}, {0.58f, 0.03f}, {0.52f, 0.14f}, {0.46f, 0.1f}}, Color::Hex(0xe63946));  // tassel
    p.Poly({{0.52f, -0.03f}, {0.46f, -0.1f}, {0.52f, -0.14f}, {0.58f, -0.03f}}, Color::Hex(0xb71c2c));
}

void DrawAxe(Picture& p) {  // grip at the origin, head at +x
    p.Stroke({-0.26f, 0}, {0.26f, 0}, 0.075f, kWood);
    p.Stroke({-0.26f, -0.015f}, {0.26f, -0.015f}, 0.025f, kWoodDark);
    p.Disc({-0.27f, 0}, 0.045f, kWoodDark);
    // A bearded blade: narrow at the eye, flaring to a curved edge.
    std::vector<Vec2> blade{{0.16f, 0.05f}, {0.22f, 0.07f}, {0.26f, 0.15f}, {0.3f, 0.23f}};
    for (int i = 0; i <= 10; ++i) {
        // Eleven points sweep from 40 down to -40 degrees on a circle of radius 0.25 around (0.13,
        // 0). The foremost is at x = 0.38, the reach that the axe's extent repeats.
        float a = 40 - 80.0f * i / 10;
        blade.push_back(Vec2{0.13f, 0} + Rot({0.25f, 0}, a) * 1.0f);
    }
    // The lower side is the upper one mirrored and in reverse order, which brings the outline back
    // to the eye of the blade.
    blade.insert(blade.end(), {{0.3f, -0.23f}, {0.26f, -0.15f}, {0.22f, -0.07f}, {0.16f, -0.05f}});
    p.Poly(blade, kSteel);
    std::vector<Vec2> edge;
    // Repeats the arc of the blade so that the bright line lies exactly on the cutting edge; both
    // loops need the same centre, radius and angles.
    for (int i = 0; i <= 10; ++i) edge.push_back(Vec2{0.13f, 0} + Rot({0.25f, 0}, 40 - 80.0f * i / 10));
    p.Strokes(edge, 0.035f, kSteelLight);
    p.Box({0.12f, -0.065f}, {0.2f, 0.065f}, 0.02f, kSteelDark);
    p.Poly({{0.12f, 0.035f}, {0.04f, 0.02f}, {0.04f, -0.02f}, {0.12f, -0.035f}}, kSteelDark);  // back spike
}

void DrawKnife(Picture& p) {  // grip at the origin, blade at +x
    p.Box({-0.2f, -0.045f}, {0.0f, 0.045f}, 0.04f, Color::Hex(0x3b2a20));
    for (float x : {-0.14f, -0.07f}) p.Stroke({x, 0.04f}, {x, -0.04f}, 0.018f, Color::Hex(0x6b4c3a));
    p.Disc({-0.21f, 0}, 0.05f, kGold);
    p.Box({0.0f, -0.085f}, {0.04f, 0.085f}, 0.018f, kGold);
    // The point at 0.36, the pommel's end at -0.26 and the guard's 0.085 to each side are the
    // numbers behind the knife's extent.
    p.Poly({{0.04f, 0.05f}, {0.27f, 0.045f}, {0.36f, 0.0f}, {0.27f, -0.03f}, {0.04f, -0.045f}}, kSteel);
    p.Poly({{0.04f, 0.0f}, {0.36f, 0.0f}, {0.27f, -0.03f}, {0.04f, -0.045f}}, kSteelDark);
}

void DrawBomb(Picture& p) {  // fuse up and back (+x)
    p.Disc({0, 0}, 0.2f, Color::Hex(0x23232b));
    p.Disc({-0.05f, 0.05f}, 0.13f, Color::Hex(0x34343f));
    p.Disc({-0.07f, 0.08f}, 0.045f, Color::Hex(0x8a8a99));
    // The collar is turned by -35 degrees about the middle of its base, then moved to a spot 0.18
    // from the centre in that same direction, about (0.10, 0.15). Offset and turn must use one
    // angle, or the collar would sit askew on the ball.
    p.Poly(Moved({{-0.05f, 0}, {0.05f, 0}, {0.05f, 0.07f}, {-0.05f, 0.07f}}, Rot({0, 0.18f}, -35), -35),
           kSteelDark);
    // Starts at distance 0.24 on the collar's own axis, just inside its outer end at 0.25, and
    // finishes under the spark.
    p.Strokes(Curve(Rot({0, 0.24f}, -35), {0.2f, 0.34f}, {0.26f, 0.28f}, 6), 0.025f, Color::Hex(0xd9b48a));
    p.Poly(StarPoints({0.27f, 0.28f}, 0.08f, 0.03f, 6, 10), Color::Hex(0xff9f1c));
    p.Disc({0.27f, 0.28f}, 0.025f, Color::Hex(0xfff3c4));
}

void DrawShuriken(Picture& p) {
    p.Poly(StarPoints({0, 0}, 0.22f, 0.07f, 4, 15), kSteel);
    for (int i = 0; i < 4; ++i) {
        float a = 15 + 90.0f * i;
        // Spikes stand at 15, 105, 195 and 285 degrees, with the inner corners 45 degrees between
        // them. Each triangle joins the corner before a spike, the spike and the centre, so one
        // half of every blade is dark.
        p.Poly({Rot({0.07f, 0}, a - 45), Rot({0.22f, 0}, a), {0, 0}}, kSteelDark);
    }
    p.Disc({0, 0}, 0.05f, Color::Hex(0x1b1b24));
    p.Circle({0, 0}, 0.085f, 0.02f, kSteelLight);
}

void DrawMace(Picture& p) {  // grip at the origin, ball at +x
    p.Stroke({-0.3f, 0}, {0.16f, 0}, 0.07f, kWood);
    p.Stroke({-0.3f, -0.014f}, {0.16f, -0.014f}, 0.022f, kWoodDark);
    for (float x : {-0.26f, -0.2f}) p.Stroke({x, 0}, {x + 0.02f, 0}, 0.085f, Color::Hex(0x7a4a2a));
    Vec2 c{0.28f, 0};
    // The disc after it has radius 0.14 and hides the inner corners at 0.12, so only the ends of
    // the eight spikes stick out of the ball.
    p.Poly(StarPoints(c, 0.23f, 0.12f, 8, 0), kSteelDark);
    p.Disc(c, 0.14f, Color::Hex(0x8f9aa6));
    p.Disc(c + Vec2{-0.04f, 0.04f}, 0.06f, kSteel);
}

// ---- stone ----

// Deterministic "random" numbers for block widths and tufts: the same picture every run.
float Hash(int i) {
    // Unsigned arithmetic wraps on overflow where signed would be undefined, and a negative i is
    // acceptable too.
    unsigned x = static_cast<unsigned>(i) * 2654435761u + 0x9e3779b9u;
    x ^= x >> 15, x *= 2246822519u, x ^= x >> 13;
    // The low 16 bits give a value from 0 to 1 with both ends possible, so a caller must not use
    // it directly as an index fraction below 1.
    return (x & 0xffff) / 65535.0f;
}

void StoneBlocks(Picture& p, Vec2 mn, Vec2 mx, int rows, float blockW, int seed, Color stone) {
    float rh = (mx.y - mn.y) / rows;
    for (int r = 0; r < rows; ++r) {
        float y0 = mn.y + r * rh, y1 = y0 + rh;
        // Every second row starts half a block further left, so the joints do not line up from row
        // to row.
        float x = mn.x - (r % 2 ? blockW * 0.5f : 0);
        int i = 0;
        // Ends only because each width is at least 0.75 * blockW; blockW must be above zero.
        while (x < mx.x) {
            // Between 0.75 and 1.25 times blockW: with 0.7 a block is 0.525 to 0.875 wide. The
            // seed, row and index choose the value, so equal arguments lay equal stones.
            float w = blockW * (0.75f + 0.5f * Hash(seed + r * 31 + i));
            // Blocks that stick out at either end are cut to the rectangle. The walk itself goes
            // on with the uncut width, so cutting does not shift the later joints.
            float a = std::max(x, mn.x), b = std::min(x + w, mx.x);
            // The mortar takes 0.025 from each side, so a piece of 0.06 or less would be a sliver
            // about 0.01 wide or nothing at all.
            if (b - a > 0.06f) {
                // Moves each stone by at most 6 percent toward black or white.
                Color c = Shade(stone, (Hash(seed + r * 17 + i * 3) - 0.5f) * 0.12f);
                p.Box({a + 0.025f, y0 + 0.025f}, {b - 0.025f, y1 - 0.025f}, 0.05f, c);
                p.Box({a + 0.05f, y1 - 0.07f}, {b - 0.05f, y1 - 0.04f}, 0.015f, Shade(c, 0.25f));
            }
            x += w;
            ++i;
        }
    }
}

// ---- collectables ----

void Heart(Picture& p, Vec2 c, float s, Color col) {
    std::vector<Vec2> pts;
    for (int i = 0; i < 40; ++i) {
        float t = 2 * kPi * i / 40;
        // The classic heart curve. Its lowest point is at y = -17, so dividing by 17 makes s the
        // distance from c to the lower tip. The notch lies at y = 5: with s = 0.23 that is about
        // 0.07 above c.
        float x = 16 * std::pow(std::sin(t), 3);
        float y = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
        pts.push_back(c + Vec2{x, y} * (s / 17));
    }
    p.Poly(pts, col);
}

void ShieldIcon(Picture& p, Vec2 c, float s, Color col, Color inner) {
    // Outline in units of s, with y from -0.95 to 1. It is used at full size for the border and at
    // 0.72 for the field inside.
    std::vector<Vec2> outline{{0, 1},      {0.8f, 0.78f},    {0.8f, 0.1f},  {0.55f, -0.45f},
                              {0, -0.95f}, {-0.55f, -0.45f}, {-0.8f, 0.1f}, {-0.8f, 0.78f}};
    p.Poly(Moved(outline, c, 0, {s, s}), col);
    p.Poly(Moved(outline, c + Vec2{0, 0.03f * s}, 0, {s * 0.72f, s * 0.72f}), inner);
    // The right half of the field once more, a little darker, so the shield seems to have a ridge
    // down the middle. Its points must stay the right-hand points of outline.
    p.Poly(Moved({{0, 1}, {0.8f, 0.78f}, {0.8f, 0.1f}, {0.55f, -0.45f}, {0, -0.95f}}, c + Vec2{0, 0.03f * s},
                 0, {s * 0.72f, s * 0.72f}),
           Shade(inner, -0.15f));
}

void Snowflake(Picture& p, Vec2 c, float r, float w, Color col) {
    for (int i = 0; i < 6; ++i) {
        // Six arms, 60 degrees apart, the first pointing up. Each has two twigs, 45 degrees to
        // either side of it, at 0.55 of its length.
        float a = 90 + 60.0f * i;
        Vec2 d = Rot({r, 0}, a);
        p.Stroke(c, c + d, w, col);
        for (float f : {0.55f}) {
            Vec2 m = c + d * f;
            p.Stroke(m, m + Rot({r * 0.32f, 0}, a + 45), w * 0.8f, col);
            p.Stroke(m, m + Rot({r * 0.32f, 0}, a - 45), w * 0.8f, col);
        }
    }
    p.Disc(c, w * 0.9f, col);
}

}  // namespace

// A bow is built on the first request for its index and the same shared picture is returned from
// then on, so a change made through one reference would show everywhere. The map has no lock, so
// calls belong on one thread. Indexes below 0 or above 4 share the entry of the nearest bow.
PictureRef BowPicture(int index) {
    static std::map<int, PictureRef> cache;
    index = std::clamp(index, 0, 4);
    auto& p = cache[index];
    if (!p) p = MakeBow(index);
    return p;
}

PictureRef ArrowPicture(int index) {
    static std::map<int, PictureRef> cache;
    // Also keeps the lookup in the five-row style table within bounds.
    index = std::clamp(index, 0, 4);
    auto& p = cache[index];
    if (!p)
        p = Make([index](Picture& pic) { DrawArrow(pic, kArrowStyles[index], kArrowLength); },
                 "Arrow" + std::to_string(index));
    return p;
}

Extent ArrowExtent() {
    // Covers the solid arrow: the nock reaches 0.02 behind the origin and the broadhead 0.095 to
    // each side. One box serves the five styles, and the soft glow of the last one is not counted.
    return {{-0.02f, -0.095f}, {kArrowLength, 0.095f}};
}

PictureRef EnemyProjectilePicture(Weapon kind) {
    static std::map<Weapon, PictureRef> cache;
    // Makes an empty entry for a new kind and refers to it; the assignment at the end fills that
    // entry. A kind seen before returns at once.
    auto& p = cache[kind];
    if (p) return p;
    Picture pic;
    switch (kind) {
        case Weapon::Bow:
            // An own set of colours with the plain head instead of a row of kArrowStyles, so that
            // an enemy's arrow differs from the player's.
            DrawArrow(pic,
                      {Color::Hex(0x7a5230), Color::Hex(0x5c6670), Color::Hex(0x39414a), Color::Hex(0xe63946),
                       Color::Hex(0x9e1f2c), 0},
                      kArrowLength);
            break;
        case Weapon::Spear:
            DrawSpear(pic);
            break;
        case Weapon::Axe:
            DrawAxe(pic);
            break;
        case Weapon::Knife:
            DrawKnife(pic);
            break;
        case Weapon::Bomb:
            DrawBomb(pic);
            break;
        case Weapon::Shuriken:
            DrawShuriken(pic);
            break;
        case Weapon::Mace:
            DrawMace(pic);
            break;
    }
    // The drawing functions above build with the tip or head at +x, and this one step turns the
    // result round. They must not be flipped on their own as well.
    auto flipped = std::make_shared<Picture>(Flipped(std::move(pic)));
    // Indexed by the value of kind, so the names have to follow the order of the Weapon enum. A
    // new weapon needs a name here, a case above and an extent below.
    const char* names[] = {"EnemyArrow", "Spear", "Axe", "Knife", "Bomb", "Shuriken", "Mace"};
    flipped->name = names[static_cast<int>(kind)];
    p = flipped;
    return p;
}

Extent EnemyProjectileExtent(Weapon kind) {
    switch (kind) {
        case Weapon::Bow:
            // ArrowExtent with x negated: the tip is now the minimum and the nock's 0.02 the
            // maximum.
            return {{-kArrowLength, -0.095f}, {0.02f, 0.095f}};
        case Weapon::Spear:
            return {{-0.8f, -0.14f}, {0.84f, 0.14f}};
        case Weapon::Axe:
            return {{-0.38f, -0.24f}, {0.31f, 0.24f}};
        case Weapon::Knife:
            return {{-0.36f, -0.085f}, {0.26f, 0.085f}};
        case Weapon::Bomb:
            return {{-0.2f, -0.2f}, {0.35f, 0.36f}};
        case Weapon::Shuriken:
            return {{-0.22f, -0.22f}, {0.22f, 0.22f}};
        case Weapon::Mace:
            // The ball's centre at 0.28 plus spikes of 0.23 gives 0.51, and the handle's end gives
            // 0.3.
            return {{-0.51f, -0.23f}, {0.3f, 0.23f}};
    }
    return {};
}

std::vector<Color> WeaponColors() {
    // In the order of the bows and arrows, index 0 to 4: blue, purple, green, red, gold.
    return {Color::Hex(0x3a86ff), Color::Hex(0x9b59d0), Color::Hex(0x43c46b), Color::Hex(0xe63946),
            Color::Hex(0xf2c230)};
}

PictureRef PlatformPicture(Vec2 size) {
    // Not cached, since the size varies: each call builds a new picture, so the caller should keep
    // the result.
    return Make(
        [size](Picture& p) {
            Vec2 h = size * 0.5f;
            // Reaches 0.06 below the platform and comes first, so only a thin shadow shows under
            // the stone.
            p.Box({-h.x + 0.04f, -h.y - 0.06f}, {h.x - 0.04f, h.y - 0.1f}, 0.12f, Color(0, 0, 0, 0.18f),
                  false);
            p.Box({-h.x, -h.y}, {h.x, h.y}, 0.12f, kStoneDark);
            // Two rows of stones that leave 0.1 free for the grass. The seed comes from the width,
            // 2.5 giving 25, so platforms of different widths differ while the same width looks
            // alike each time.
            StoneBlocks(p, {-h.x + 0.04f, -h.y + 0.04f}, {h.x - 0.04f, h.y - 0.1f}, 2, 0.7f,
                        static_cast<int>(size.x * 10), kStone);
            // Grass on top, with tufts and a few hanging strands.
            p.Box({-h.x, h.y - 0.13f}, {h.x, h.y + 0.04f}, 0.08f, Color::Hex(0x4f9a3a));
            // The grass rises 0.06 above the given size and the tufts up to 0.15, so the picture
            // is taller than the size passed in.
            p.Box({-h.x + 0.02f, h.y - 0.06f}, {h.x - 0.02f, h.y + 0.06f}, 0.06f, kMoss);
            int tufts = static_cast<int>(size.x * 4);
            for (int i = 0; i < tufts; ++i) {
                // Each tuft has its own slot and moves by up to half of it, which looks irregular
                // without leaving bare stretches. A width of 3 gives 12 tufts in slots of 0.23.
                // Below a width of 0.25 there are none, so the division never meets a zero.
                float x = -h.x + 0.12f + (size.x - 0.24f) * (i + 0.5f * Hash(i * 7)) / tufts;
                float t = 0.06f + 0.06f * Hash(i * 13);
                p.Poly({{x - 0.05f, h.y + 0.03f}, {x + 0.01f, h.y + 0.03f + t}, {x + 0.05f, h.y + 0.03f}},
                       Color::Hex(0x86d160));
            }
            for (int i = 0; i < static_cast<int>(size.x * 1.5f); ++i) {
                // Strands are placed freely, without slots, so some may hang close together. The
                // first appears at a width of about 0.67, which keeps the span of size.x - 0.5
                // positive.
                float x = -h.x + 0.25f + (size.x - 0.5f) * Hash(i * 5 + 3);
                float l = 0.08f + 0.12f * Hash(i * 11 + 1);
                p.Stroke({x, h.y - 0.1f}, {x + 0.01f, h.y - 0.1f - l}, 0.04f, Color::Hex(0x5aa842));
            }
        },
        "Platform");
}

PictureRef ObstaclePicture(Vec2 size) {
    return Make(
        [size](Picture& p) {
            Vec2 h = size * 0.5f;
            p.Box({-h.x, -h.y}, {h.x, h.y}, 0.1f, Color::Hex(0x5f5b6b));
            // Rows are about 0.42 high, but never fewer than two: a height of 2.1 gives 5.
            int rows = std::max(2, static_cast<int>(std::round(size.y / 0.42f)));
            // The block width follows the obstacle's, so a row holds one or two stones at any
            // size. With a fixed seed, obstacles of equal size are identical.
            StoneBlocks(p, {-h.x + 0.04f, -h.y + 0.04f}, {h.x - 0.04f, h.y - 0.04f}, rows, size.x * 0.7f, 77,
                        Color::Hex(0x9d98a8));
            // Moss patches and a crack make it an old ruin rather than a wall of tiles.
            p.Poly(Ellipse({-h.x + 0.12f, h.y * 0.35f}, {0.1f, 0.28f}, 14), Color::Hex(0x6dbb4d, 0.9f));
            p.Poly(Ellipse({h.x - 0.1f, -h.y * 0.5f}, {0.08f, 0.2f}, 14), Color::Hex(0x6dbb4d, 0.9f));
            p.Strokes(
                {{0.05f, h.y * 0.2f}, {-0.04f, h.y * 0.08f}, {0.06f, -h.y * 0.06f}, {0.0f, -h.y * 0.16f}},
                0.03f, Color::Hex(0x4a4756));
            // The light cap and the dark foot are added last and cover the outer edges of the top
            // and bottom rows.
            p.Box({-h.x, h.y - 0.12f}, {h.x, h.y}, 0.05f, Color::Hex(0xb7b2c2));
            p.Box({-h.x, -h.y}, {h.x, -h.y + 0.1f}, 0.05f, Color::Hex(0x4a4756));
        },
        "Obstacle");
}

PictureRef CollectablePicture(const std::string& kind) {
    static std::map<std::string, PictureRef> cache;
    auto& p = cache[kind];
    if (p) return p;
    // Only "Health" and "Shield" are told apart. Any other text gets the light blue colour and the
    // snowflake, and is cached under its own name.
    Color c = kind == "Health"   ? Color::Hex(0xff4d5e)
              : kind == "Shield" ? Color::Hex(0x3a86ff)
                                 : Color::Hex(0x33c6f0);
    p = Make(
        [&](Picture& pic) {
            const float r = kCollectableRadius;
            Glow(pic, {0, 0}, r * 1.45f, c.WithAlpha(0.5f), 5);
            pic.Disc({0, -0.03f}, r, Shade(c, -0.35f));
            pic.Disc({0, 0}, r, c);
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
            // Runs along the outer arc from 100 to 160 degrees and then back along the inner one,
            // which closes a curved strip. Its radii, 0.84 r to 0.93 r, keep it on the coloured
            // rim outside the pale face.
            for (int i = 0; i <= 10; ++i) gloss.push_back(Rot({r * 0.93f, 0}, 100 + 60.0f * i / 10));
            for (int i = 10; i >= 0; --i) gloss.push_back(Rot({r * 0.84f, 0}, 100 + 60.0f * i / 10));
            pic.Poly(gloss, Color(1, 1, 1, 0.6f), false);
        },
        kind + "Collectable");
    return p;
}

PictureRef ShieldPicture() {
    // A function-local static: the picture is built at the first call and shared afterwards.
    static PictureRef p = Make(
        [](Picture& pic) {
            const float hw = kShieldSize.x / 2, hh = kShieldSize.y / 2;
            // A lens of light bulging toward the enemy.
            auto lens = [&](float grow) {
                std::vector<Vec2> pts;
                for (int i = 0; i <= 24; ++i) {
                    float t = -1 + 2.0f * i / 24;
                    // The right side, bottom to top: x is 0.2 hw at the ends and hw + grow in the
                    // middle. The max keeps a rounding error at t = 1 or -1 from giving sqrt a
                    // negative number, which would put a NaN in the outline.
                    pts.push_back({hw * 0.2f + (hw * 0.8f + grow) * std::sqrt(std::max(0.0f, 1 - t * t)),
                                   t * (hh + grow)});
                }
                for (int i = 24; i >= 0; --i) {
                    float t = -1 + 2.0f * i / 24;
                    // The left side, back from top to bottom and flatter: without grow, x goes
                    // from -0.2 hw at the ends to -0.6 hw in the middle.
                    pts.push_back(
                        {-hw * 0.6f - grow * 0.5f + hw * 0.4f * (1 - std::sqrt(std::max(0.0f, 1 - t * t))),
                         t * (hh + grow)});
                }
                return pts;
            };
            Color blue = Color::Hex(0x4cc9f0);
            // Three lenses, largest and faintest first, so the light fades outwards instead of
            // stopping at a hard edge.
            pic.Poly(lens(0.1f), blue.WithAlpha(0.12f));
            pic.Poly(lens(0.04f), blue.WithAlpha(0.18f));
            pic.Poly(lens(0), Color::Hex(0x90e0ff, 0.3f));
            // Hexagon cells, faint.
            for (int row = -7; row <= 7; ++row)
                for (int col = 0; col < 2; ++col) {
                    // The second column is raised by 0.1, half of the 0.2 between rows, which
                    // gives the honeycomb pattern.
                    Vec2 c{-0.08f + col * 0.17f, row * 0.2f + (col ? 0.1f : 0)};
                    float t = c.y / hh, bulge = std::sqrt(std::max(0.0f, 1 - t * t));
                    // The two edges of the lens at this cell's height, from the same formulas as
                    // lens with grow 0. A cell whose 0.1 radius comes within 0.02 of an edge is
                    // left out rather than cut, so a change to the lens must be made here too.
                    float xr = hw * 0.2f + hw * 0.8f * bulge, xl = -hw * 0.6f + hw * 0.4f * (1 - bulge);
                    if (c.x - 0.1f < xl + 0.02f || c.x + 0.1f > xr - 0.02f) continue;
                    std::vector<Vec2> hex;
                    for (int k = 0; k < 6; ++k) hex.push_back(c + Rot({0.1f, 0}, 60.0f * k));
                    // Strokes follows the points it is given, so the first is repeated to draw the
                    // sixth side.
                    hex.push_back(hex.front());
                    pic.Strokes(hex, 0.015f, Color(1, 1, 1, 0.3f));
                }
            // Bright rim on the outer edge.
            std::vector<Vec2> rim;
            for (int i = 0; i <= 24; ++i) {
                float t = -1 + 2.0f * i / 24;
                // The right side of lens(0) again. A wide pale line and a thin white one on the
                // same points make the edge look lit.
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
            // Shrinks the block toward the origin and moves it slightly up and right, so the
            // lighter core does not sit evenly inside the outline.
            for (Vec2 v : block) inner.push_back(v * 0.82f + Vec2{0.03f, 0.05f});
            pic.Poly(inner, Color::Hex(0xd8f4ff, 0.25f));
            std::vector<Vec2> rim = block;
            rim.push_back(block.front());
            pic.Strokes(rim, 0.05f, Color::Hex(0xf0fbff, 0.9f));
            // Facets and shine.
            pic.Strokes({{-0.6f, 1.0f}, {-0.2f, 0.6f}, {0.1f, 0.9f}}, 0.025f, Color(1, 1, 1, 0.55f));
            pic.Strokes({{0.5f, -0.9f}, {0.2f, -0.4f}, {0.55f, 0.1f}}, 0.025f, Color(1, 1, 1, 0.45f));
            pic.Poly({{-0.7f, 0.6f}, {-0.55f, 0.7f}, {-0.05f, -0.5f}, {-0.2f, -0.6f}}, Color(1, 1, 1, 0.35f));
            pic.Poly({{-0.45f, 0.9f}, {-0.38f, 0.95f}, {0.05f, 0.0f}, {-0.02f, -0.05f}},
                     Color(1, 1, 1, 0.35f));
            // Icicles under the top edge and frost on the ground.
            for (int i = 0; i < 6; ++i) {
                // Six icicles from x = -0.7 to 0.7, each 0.15 to 0.3 long. Length and top use
                // separate ranges of Hash, so long ones are not tied to high ones.
                float x = -0.7f + i * 0.28f, l = 0.15f + 0.15f * Hash(i + 40);
                float top = 1.28f + 0.08f * Hash(i + 50);
                pic.Poly({{x - 0.06f, top}, {x + 0.06f, top}, {x + 0.01f, top - l}},
                         Color::Hex(0xf0fbff, 0.85f));
            }
            pic.Box({-1.0f, -1.4f}, {1.0f, -1.22f}, 0.09f, Color::Hex(0xf0fbff, 0.9f));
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
                // Seven steps of 51.4 degrees go once round the circle. Distance and radius vary a
                // little, so the puffs do not form a regular ring.
                Vec2 c = Rot({0.62f + 0.1f * Hash(i), 0}, i * 51.4f + 10);
                pic.Disc(c, 0.26f + 0.08f * Hash(i + 9), Color::Hex(0x8a8072, 0.5f));
            }
            // Three stars, each smaller and brighter than the one before. Their spike counts of
            // 12, 10 and 8 and their different turns keep the spikes from lining up.
            pic.Poly(StarPoints({0, 0}, 0.9f, 0.55f, 12, 8), Color::Hex(0xe8461e));
            pic.Poly(StarPoints({0, 0}, 0.72f, 0.44f, 10, 0), Color::Hex(0xff9f1c));
            pic.Poly(StarPoints({0, 0}, 0.5f, 0.32f, 8, 20), Color::Hex(0xffd23f));
            pic.Disc({0, 0}, 0.26f, Color::Hex(0xfff3c4));
            for (int i = 0; i < 8; ++i) {  // sparks flying out
                Vec2 d = Rot({1, 0}, i * 45.0f + 22);
                // Sparks begin at 0.95, just outside the largest star's 0.9, so they look detached
                // from the burst.
                pic.Stroke(d * 0.95f, d * 1.12f, 0.06f, Color::Hex(0xffd23f));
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
            const Color glove = kWhite, shade = Color::Hex(0xdde3ea), line = kInk;
            // The line adds this to a stroke's full width, so it shows 0.035 on each side. Boxes
            // grow by half of it per side to match.
            const float o = 0.07f;
            auto indexAndPalm = [&](float grow, Color c) {
                pic.Stroke({0, -0.06f}, {0, -0.6f}, 0.2f + grow, c);
                pic.Box({-0.13f - grow / 2, -1.06f - grow / 2}, {0.43f + grow / 2, -0.5f + grow / 2},
                        0.17f + grow / 2, c);
            };
            // Finger and palm are both laid down in the line colour before either is filled.
            // Finishing one part at a time would leave a line across the joint.
            indexAndPalm(o, line);
            indexAndPalm(0, glove);
            pic.Box({-0.08f, -1.0f}, {0.38f, -0.86f}, 0.07f, shade);
            auto capsule = [&](Vec2 a, Vec2 b, float w) {
                pic.Stroke(a, b, w + o, line);
                pic.Stroke(a, b, w, glove);
            };
            // Each capsule draws its line and fill together, so the next one covers part of the
            // last and the fingers stay separate. The order of these calls decides which lies in
            // front.
            capsule({0.17f, -0.56f}, {0.17f, -0.64f}, 0.19f);  // folded fingers, front to back
            capsule({0.29f, -0.6f}, {0.29f, -0.68f}, 0.17f);
            capsule({0.39f, -0.66f}, {0.39f, -0.73f}, 0.15f);
            capsule({0.02f, -0.86f}, {-0.2f, -0.66f}, 0.17f);  // thumb
            // The dark box ends 0.03 above the pale one, which leaves a line between cuff and
            // palm.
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
            // Slightly larger and lower than the white disc, so a thin shadow shows beneath it.
            pic.Disc({0, -0.012f}, 0.085f, Color(0, 0, 0, 0.2f), false);
            pic.Disc({0, 0}, 0.08f, kWhite);
            pic.Disc({0, 0}, 0.05f, Color::Hex(0xffe27a));
        },
        "Dot");
    return p;
}

// ---- backdrop ----

namespace {

// A skyline: y of a layer of hills at x, made of a few gentle waves.
float HillY(float x, float base, float amp, float phase) {
    // The three weights add up to 1, so the result stays within amp of base: -1.0 and 0.7 give
    // heights from -1.7 to -0.3. It depends only on its arguments, so whatever stands on a hill
    // can find the ground by passing the same ones.
    return base + amp * (0.55f * std::sin(x * 0.33f + phase) + 0.3f * std::sin(x * 0.71f + phase * 1.7f) +
                         0.15f * std::sin(x * 1.37f + phase * 2.3f));
}

std::vector<Vec2> HillPoly(float x0, float x1, float bottom, float base, float amp, float phase) {
    std::vector<Vec2> pts{{x0, bottom}};
    // The small allowance admits a last sample that rounding has pushed just past x1. If the width
    // is no multiple of 0.25 the last sample falls short of x1 and the outline slopes to the
    // corner from there; BuildBackdrop's margin keeps that off the screen.
    for (float x = x0; x <= x1 + 1e-3f; x += 0.25f) pts.push_back({x, HillY(x, base, amp, phase)});
    pts.push_back({x1, bottom});
    return pts;
}

void Cloud(Picture& p, Vec2 c, float s) {
    Color shade = Color::Hex(0xdcecf7), white = Color::Hex(0xffffff, 0.95f);
    p.Box(c + Vec2{-1.1f, -0.32f} * s, c + Vec2{1.1f, 0.05f} * s, 0.3f * s, shade);
    // The shaded puffs are the white ones below moved down by 0.06, so a grey underside remains
    // visible. Both lists must hold the same puffs.
    for (auto [o, r] :
         {std::pair{Vec2{-0.6f, 0.05f}, 0.42f}, {Vec2{0.05f, 0.3f}, 0.6f}, {Vec2{0.7f, 0.0f}, 0.42f}})
        p.Disc(c + Vec2{o.x, o.y - 0.06f} * s, r * s, shade);
    p.Box(c + Vec2{-1.1f, -0.25f} * s, c + Vec2{1.1f, 0.1f} * s, 0.3f * s, white);
    for (auto [o, r] :
         {std::pair{Vec2{-0.6f, 0.05f}, 0.42f}, {Vec2{0.05f, 0.3f}, 0.6f}, {Vec2{0.7f, 0.0f}, 0.42f}})
        p.Disc(c + o * s, r * s, white);
}

void Castle(Picture& p, Vec2 base, float s, Color c, Color roof) {
    auto tower = [&](float x, float w, float h, bool cone) {
        // Tower measures are in castle units from the foot of the tower; s is applied to each
        // offset, never to base, so the castle can be scaled without moving.
        Vec2 b = base + Vec2{x, 0} * s;
        p.Box(b + Vec2{-w / 2, 0} * s, b + Vec2{w / 2, h} * s, 0, c);
        if (cone) {
            // The roof overhangs by 0.08 on each side and is 1.1 times as high as the tower is
            // wide. Pole and flag start from that same peak.
            p.Poly({b + Vec2{-w / 2 - 0.08f, h} * s, b + Vec2{w / 2 + 0.08f, h} * s,
                    b + Vec2{0, h + w * 1.1f} * s},
                   roof);
            p.Stroke(b + Vec2{0, h + w * 1.1f} * s, b + Vec2{0, h + w * 1.1f + 0.35f} * s, 0.04f * s, c);
            p.Poly({b + Vec2{0, h + w * 1.1f + 0.35f} * s, b + Vec2{0.3f, h + w * 1.1f + 0.27f} * s,
                    b + Vec2{0, h + w * 1.1f + 0.19f} * s},
                   Color::Hex(0xe07a7a));
        } else {
            for (int i = 0; i < 3; ++i) {
                // Splits the top into thirds with a merlon a fifth of the width in the middle of
                // each: for a width of 0.45 the centres are -0.15, 0 and 0.15.
                float cx = -w / 2 + w * (i + 0.5f) / 3;
                p.Box(b + Vec2{cx - w / 10, h} * s, b + Vec2{cx + w / 10, h + 0.14f} * s, 0, c);
            }
        }
        p.Box(b + Vec2{-0.05f, h * 0.6f} * s, b + Vec2{0.05f, h * 0.6f + 0.18f} * s, 0.05f * s,
              Shade(c, -0.25f));
    };
    p.Box(base + Vec2{-1.3f, 0} * s, base + Vec2{1.3f, 1.0f} * s, 0, c);  // curtain wall
    for (int i = 0; i < 7; ++i) {
        // The same spacing as on the towers, with seven parts over the wall's width of 2.6.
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
            // Each tier starts 0.3 higher and is 0.1 narrower on each side. Tiers are 0.55 high,
            // so they overlap by 0.25 and no trunk shows between them.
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
    // The layers share one parent and overlap, so this number settles what lies in front: the sky
    // has -100, the ground -90.
    r->sortingOrder = order;
    return o;
}

}  // namespace

void BuildBackdrop(Engine& e, float worldHeight, float aspect) {
    // Drawn a little wider than the screen on every side, so no edge shows at any landscape size.
    const float hh = worldHeight / 2 + 0.5f;
    // A portrait aspect counts as square. With a height of 10 and an aspect of 2, view is 10, hw
    // 11 and hh 5.5.
    const float hw = worldHeight * std::max(aspect, 1.0f) / 2 + 1.0f;
    // Landmarks are placed by fractions of view, so they stay on the screen at any aspect; fills
    // use hw and hh to reach past it.
    const float view = worldHeight * std::max(aspect, 1.0f) / 2;  // visible half width
    Object* root = e.CreateObject("Backdrop");

    Object* sky = e.CreateObject("Sky", root);
    auto* sr = sky->Add<CustomRenderer>();
    sr->sortingOrder = -100;
    // Captures by value because the renderer keeps this function and calls it after BuildBackdrop
    // has returned. The picture callbacks below run at once and may use references.
    sr->draw = [hw, hh](DrawList& dl) {
        Color top = Color::Hex(0x3d8fd6), mid = Color::Hex(0x86c8ef), low = Color::Hex(0xe3f4fb);
        // The two gradients meet at y = 0.5 in the same colour, so no seam shows.
        dl.GradientRect({-hw, 0.5f}, {hw, hh}, mid, top);
        dl.GradientRect({-hw, -hh}, {hw, 0.5f}, low, mid);
    };

    AddLayer(e, root, "Sun", -99,
             Make(
                 [&](Picture& p) {
                     Vec2 c{-view * 0.45f, 3.3f};
                     Glow(p, c, 2.4f, Color::Hex(0xfff6c9, 0.55f), 16);
                     p.Disc(c, 0.78f, Color::Hex(0xffe9a0));
                     p.Disc(c, 0.66f, Color::Hex(0xfff5cf));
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
                     for (int i = 0; i <= peaks * 2; ++i) {
                         float x = -hw + 2 * hw * i / (peaks * 2);
                         // Odd steps are peaks from 0.9 to 2.0, even ones valleys from -0.1 to
                         // 0.4, so two neighbours never swap roles.
                         float y = i % 2 ? 0.9f + 1.1f * Hash(i + 100) : -0.1f + 0.5f * Hash(i + 200);
                         ridge.push_back({x, y});
                     }
                     ridge.push_back({hw, -hh});
                     p.Poly(ridge, Color::Hex(0xa9c6df));
                     for (int i = 1; i <= peaks * 2; i += 2) {
                         // ridge begins with the bottom corner, so step i is stored at i + 1 and
                         // its two valleys at i and i + 2. The last peak is step 17, whose right
                         // valley, step 18, still exists.
                         Vec2 top = ridge[i + 1];
                         Vec2 l = ridge[i], r = ridge[i + 2];
                         float f = 0.28f;
                         // The snow reaches 28 percent down each slope, but its middle corner only
                         // 18 percent down, which makes a notch in the lower edge.
                         p.Poly(
                             {top, Lerp(top, r, f), top + (Lerp(l, r, 0.5f) - top) * 0.18f, Lerp(top, l, f)},
                             Color::Hex(0xeef6fb));
                     }
                 },
                 "Mountains"));

    AddLayer(e, root, "FarHills", -96,
             Make(
                 [&](Picture& p) {
                     // The castle's height comes from HillY with these same base, amp and phase
                     // values; change them together or it will float or sink.
                     p.Poly(HillPoly(-hw, hw, -hh, -1.0f, 0.7f, 0.4f), Color::Hex(0x9fcf9a));
                     // A castle on a knoll; the knoll is drawn over the foot of the walls.
                     float cx = view * 0.42f, cy = HillY(cx, -1.0f, 0.7f, 0.4f) + 0.45f;
                     Castle(p, {cx, cy - 0.1f}, 0.5f, Color::Hex(0xb9c3d3), Color::Hex(0x6f86a8));
                     // The knoll's top is at cy + 0.05 and the castle's foot at cy - 0.1, so 0.15
                     // of the foot is hidden. It has the hill's colour and merges with it.
                     p.Poly(Ellipse({cx, cy - 0.55f}, {2.3f, 0.6f}, 32), Color::Hex(0x9fcf9a));
                 },
                 "FarHills"));

    AddLayer(e, root, "Trees", -95,
             Make(
                 [&](Picture& p) {
                     Color leaf = Color::Hex(0x5fae62), trunk = Color::Hex(0x6b5a45);
                     for (int i = 0; i < 26; ++i) {
                         // One tree to each of 26 slots, shifted by at most 0.6 of a slot, so the
                         // row is uneven but has no large gaps.
                         float x = -hw + 2 * hw * (i + Hash(i + 300) * 0.6f) / 26;
                         // Follows the first ridge of NearHills, with the same three values. The
                         // foot is set 0.1 below the skyline, and that layer, being in front,
                         // hides it.
                         float y = HillY(x, -2.1f, 0.55f, 2.1f) - 0.1f;
                         Tree(p, {x, y}, 0.55f + 0.25f * Hash(i + 400),
                              i % 3 == 0 ? Shade(leaf, -0.1f) : leaf, trunk, i % 4 == 1);
                     }
                 },
                 "Trees"));

    AddLayer(e, root, "NearHills", -94,
             Make(
                 [&](Picture& p) {
                     // The higher ridge is farther away, so the lower and darker one is drawn over
                     // it.
                     p.Poly(HillPoly(-hw, hw, -hh, -2.1f, 0.55f, 2.1f), Color::Hex(0x7cc46a));
                     p.Poly(HillPoly(-hw, hw, -hh, -3.6f, 0.45f, 4.0f), Color::Hex(0x63b157));
                 },
                 "NearHills"));

    AddLayer(
        e, root, "Ground", -90,
        Make(
            [&](Picture& p) {
                // A fixed height, while hh follows worldHeight. The ground has a body only if hh
                // is above 5.15, that is for a worldHeight above 9.3.
                float top = -5.15f;
                p.Box({-hw, -hh}, {hw, top}, 0, Color::Hex(0x4e9a45));
                p.Box({-hw, top - 0.12f}, {hw, top}, 0, Color::Hex(0x79c35f));
                for (int i = 0; i < static_cast<int>(hw * 3); ++i) {
                    // The flower count grows with hw, 33 for an hw of 11. Separate starting
                    // numbers for x and y keep the two from repeating each other's values.
                    float x = -hw + 2 * hw * Hash(i + 500);
                    float y = top - 0.25f - 0.5f * Hash(i + 600);
                    Color f = i % 3 == 0 ? Color::Hex(0xfff3c4) : i % 3 == 1 ? Color::Hex(0xffb4c2) : kWhite;
                    p.Disc({x, y}, 0.05f, f);
                }
                for (int i = 0; i < static_cast<int>(hw * 5); ++i) {
                    float x = -hw + 2 * hw * Hash(i + 700);
                    // Blades start just below the top edge and rise 0.12 to 0.2 above it, which
                    // breaks up the straight line of the ground.
                    p.Poly({{x - 0.06f, top - 0.02f},
                            {x, top + 0.12f + 0.08f * Hash(i)},
                            {x + 0.06f, top - 0.02f}},
                           Color::Hex(0x79c35f));
                }
            },
            "Ground"));
}

}  // namespace art
