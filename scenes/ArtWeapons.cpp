// Arrows and the enemies' thrown weapons.
#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>

#include "economy/Catalogue.h"
#include "platform/Engine.h"
#include "scenes/Art.h"
#include "scenes/ArtShapes.h"
#include "scenes/Palette.h"

namespace art {

using namespace eng;
using namespace palette;

namespace {

// ---- arrows (nock at the origin, tip at +length) ----

struct ArrowStyle {
    palette::ArrowColors colors;
    // Picks the case in DrawArrow's switch; another value would draw an arrow without a head.
    int headKind;  // 0 plain, 1 barbed, 2 leaf, 3 broadhead, 4 diamond
    bool bands = false, glow = false;
};

// Paints from back to front: glow, vanes, shaft, bands, nock, head. Later parts hide the joins of
// earlier ones, so the order of the calls matters.
void DrawArrow(Picture& p, const ArrowStyle& s, float len) {
    const float shaftW = 0.045f;
    float headStart = len - 0.17f;
    if (s.glow) {
        p.Stroke({0.05f, 0}, {len - 0.02f, 0}, 0.14f, s.colors.head.WithAlpha(0.25f), false);
        p.Disc({len - 0.08f, 0}, 0.14f, s.colors.head.WithAlpha(0.3f), false);
    }
    // Fletching: two vanes, one above and one below the shaft.
    std::vector<Vec2> vane{{0.02f, 0.01f}, {0.2f, 0.01f}, {0.15f, 0.08f}, {0.0f, 0.085f}};
    // The vane's lower edge at 0.01 lies under the shaft, whose half width is 0.0225, so no gap
    // shows between them.
    p.Poly(vane, s.colors.fletch);
    p.Poly(Mirrored(vane), s.colors.fletchDark);
    // The shaft runs 0.02 past headStart so that it ends under the head.
    p.Stroke({0.02f, 0}, {headStart + 0.02f, 0}, shaftW, s.colors.shaft);
    if (s.bands)
        for (float x : {0.26f, 0.32f}) p.Stroke({x, 0}, {x + 0.03f, 0}, shaftW + 0.01f, s.colors.fletch);
    p.Poly({{-0.02f, 0.03f}, {0.04f, 0.03f}, {0.04f, -0.03f}, {-0.02f, -0.03f}},
           s.colors.fletchDark);  // nock
    switch (s.headKind) {
        case 0:
            p.Poly({{headStart, 0.06f}, {len, 0}, {headStart, -0.06f}}, s.colors.head);
            // Painted over the lower half of the head to shade it; the barbed head and the
            // broadhead do the same.
            p.Poly({{headStart, 0}, {len, 0}, {headStart, -0.06f}}, s.colors.headDark);
            break;
        case 1:
            p.Poly({{headStart - 0.03f, 0.08f},
                    {headStart + 0.04f, 0.02f},
                    {len, 0},
                    {headStart + 0.04f, -0.02f},
                    {headStart - 0.03f, -0.08f},
                    {headStart + 0.02f, 0}},
                   s.colors.head);
            p.Poly({{headStart + 0.04f, -0.02f}, {len, 0}, {headStart + 0.02f, 0}}, s.colors.headDark);
            break;
        case 2:
            p.Poly(Ellipse({headStart + 0.09f, 0}, {0.1f, 0.055f}, 16), s.colors.head);
            p.Stroke({headStart, 0}, {len - 0.02f, 0}, 0.012f, s.colors.headDark);
            break;
        case 3:
            // The back edge is notched: its middle lies 0.05 ahead of the two rear corners.
            p.Poly(
                {{headStart - 0.02f, 0.095f}, {len, 0}, {headStart - 0.02f, -0.095f}, {headStart + 0.03f, 0}},
                s.colors.head);
            p.Poly({{headStart + 0.03f, 0}, {len, 0}, {headStart - 0.02f, -0.095f}}, s.colors.headDark);
            break;
        case 4:
            p.Poly({{headStart, 0}, {headStart + 0.08f, 0.065f}, {len, 0}, {headStart + 0.08f, -0.065f}},
                   s.colors.head);
            // This head has a white facet on its upper front where others have a dark lower half.
            p.Poly({{headStart + 0.08f, 0.065f}, {len, 0}, {headStart + 0.08f, 0}}, kWhite);
            break;
    }
}

// Indexed like the catalogue's arrows.
const ArrowStyle kArrowStyles[] = {
    {kArrowColors[0], 0},
    {kArrowColors[1], 1},
    {kArrowColors[2], 2},
    {kArrowColors[3], 3, true},
    {kArrowColors[4], 4, false, true},
};
// ArrowPicture clamps its index to kArrowCount, so a shorter table would be read past its end.
static_assert(std::size(kArrowStyles) == kArrowCount, "a picture for every arrow of the catalogue");

// ---- enemy projectiles (tip at -x) ----

Picture Flipped(Picture p) {
    for (auto& s : p.shapes) {
        // Mirroring in x reverses the direction of an outline, and reversing the points restores
        // it. Only x changes sign, so the top of a weapon stays its top.
        std::reverse(s.points.begin(), s.points.end());
        for (auto& q : s.points) q.x = -q.x;
    }
    return p;
}

void DrawSpear(Picture& p) {  // drawn tip at +x, centred on the grip; flipped by the caller
    p.Stroke({-0.8f, 0}, {0.58f, 0}, 0.055f, kWood);
    // A thin dark line just below the middle shades the underside of the round shaft. The axe and
    // the mace do the same.
    p.Stroke({-0.8f, -0.012f}, {0.58f, -0.012f}, 0.02f, kWoodDark);
    p.Box({-0.84f, -0.04f}, {-0.74f, 0.04f}, 0.02f, kSteelDark);  // butt cap
    for (float x : {-0.12f, -0.04f, 0.04f}) p.Stroke({x, 0}, {x + 0.04f, 0}, 0.075f, kLeather);
    p.Poly({{0.55f, 0.02f}, {0.62f, 0.075f}, {0.8f, 0}, {0.62f, -0.075f}, {0.55f, -0.02f}}, kSteel);
    p.Poly({{0.55f, -0.02f}, {0.8f, 0}, {0.62f, -0.075f}}, kSteelDark);
    p.Poly({{0.52f, 0.03f}, {0.58f, 0.03f}, {0.52f, 0.14f}, {0.46f, 0.1f}}, kCrimson);  // tassel
    p.Poly({{0.52f, -0.03f}, {0.46f, -0.1f}, {0.52f, -0.14f}, {0.58f, -0.03f}}, Color::Hex(0xb71c2c));
}

void DrawAxe(Picture& p) {  // grip at the origin, head at +x
    p.Stroke({-0.26f, 0}, {0.26f, 0}, 0.075f, kWood);
    p.Stroke({-0.26f, -0.015f}, {0.26f, -0.015f}, 0.025f, kWoodDark);
    p.Disc({-0.27f, 0}, 0.045f, kWoodDark);
    // A bearded blade: narrow at the eye, flaring to a curved edge.
    std::vector<Vec2> blade{{0.16f, 0.05f}, {0.22f, 0.07f}, {0.26f, 0.15f}, {0.3f, 0.23f}};
    for (int i = 0; i <= 10; ++i) {
        // The edge is an arc of radius 0.25 about {0.13, 0}, from 40 down to -40 degrees in steps
        // of 8. Its foremost point is at x = 0.38.
        float a = 40 - 80.0f * i / 10;
        blade.push_back(Vec2{0.13f, 0} + Rot({0.25f, 0}, a) * 1.0f);
    }
    // The upper neck points again, mirrored and in reverse order, so that the outline closes
    // without crossing itself.
    blade.insert(blade.end(), {{0.3f, -0.23f}, {0.26f, -0.15f}, {0.22f, -0.07f}, {0.16f, -0.05f}});
    p.Poly(blade, kSteel);
    // The same arc without the neck points, so that only the cutting edge gets the bright line.
    // Change both loops together.
    std::vector<Vec2> edge;
    for (int i = 0; i <= 10; ++i) edge.push_back(Vec2{0.13f, 0} + Rot({0.25f, 0}, 40 - 80.0f * i / 10));
    p.Strokes(edge, 0.035f, kSteelLight);
    p.Box({0.12f, -0.065f}, {0.2f, 0.065f}, 0.02f, kSteelDark);
    p.Poly({{0.12f, 0.035f}, {0.04f, 0.02f}, {0.04f, -0.02f}, {0.12f, -0.035f}}, kSteelDark);  // back spike
}

void DrawKnife(Picture& p) {  // grip at the origin, blade at +x
    // A broad blade with a clipped point and a dark rim, so that even a few pixels long it reads
    // as a blade and not as a stick against the sky or the hills.
    p.Poly({{0.02f, 0.095f}, {0.3f, 0.1f}, {0.5f, 0.0f}, {0.34f, -0.075f}, {0.02f, -0.085f}}, kOutline);
    // The blade again, a little smaller, which leaves the dark shape beneath showing as the rim.
    p.Poly({{0.05f, 0.07f}, {0.3f, 0.075f}, {0.45f, 0.0f}, {0.33f, -0.05f}, {0.05f, -0.06f}}, kSteelLight);
    p.Poly({{0.05f, 0.0f}, {0.45f, 0.0f}, {0.33f, -0.05f}, {0.05f, -0.06f}}, kSteel);
    p.Stroke({0.07f, 0.045f}, {0.28f, 0.05f}, 0.018f, kSteelDark);  // fuller
    // Cross guard and grip.
    p.Box({-0.02f, -0.125f}, {0.06f, 0.125f}, 0.03f, kOutline);
    // Guard, grip and pommel are each drawn twice, dark and then slightly smaller in colour, to
    // carry the blade's rim round the whole knife.
    p.Box({0.0f, -0.105f}, {0.04f, 0.105f}, 0.018f, kBrass);
    p.Box({-0.24f, -0.06f}, {0.0f, 0.06f}, 0.05f, kOutline);
    p.Box({-0.22f, -0.04f}, {0.0f, 0.04f}, 0.035f, Color::Hex(0x6b4c3a));
    for (float x : {-0.16f, -0.09f}) p.Stroke({x, 0.04f}, {x, -0.04f}, 0.02f, Color::Hex(0x3b2a20));
    p.Disc({-0.25f, 0}, 0.065f, kOutline);
    p.Disc({-0.25f, 0}, 0.045f, kBrass);
}

void DrawBomb(Picture& p) {  // fuse up and back (+x)
    p.Disc({0, 0}, 0.2f, Color::Hex(0x23232b));
    p.Disc({-0.05f, 0.05f}, 0.13f, Color::Hex(0x34343f));
    p.Disc({-0.07f, 0.08f}, 0.045f, Color::Hex(0x8a8a99));
    // The collar is shaped about its own origin, then turned by -35 degrees and set 0.18 out in
    // that same direction, at about {0.10, 0.15}.
    p.Poly(Moved({{-0.05f, 0}, {0.05f, 0}, {0.05f, 0.07f}, {-0.05f, 0.07f}}, Rot({0, 0.18f}, -35), -35),
           kSteelDark);
    // The fuse starts 0.24 out along the collar's direction. The collar reaches 0.25, so the two
    // overlap slightly.
    p.Strokes(Curve(Rot({0, 0.24f}, -35), {0.2f, 0.34f}, {0.26f, 0.28f}, 6), 0.025f, kRope);
    p.Poly(StarPoints({0.27f, 0.28f}, 0.08f, 0.03f, 6, 10), kFlame);
    p.Disc({0.27f, 0.28f}, 0.025f, kGlowCream);
}

void DrawShuriken(Picture& p) {
    p.Poly(StarPoints({0, 0}, 0.22f, 0.07f, 4, 15), kSteel);
    for (int i = 0; i < 4; ++i) {
        float a = 15 + 90.0f * i;
        // Darkens one side of each blade: the triangle runs from the notch 45 degrees before the
        // tip to the tip and the centre. The angles must match the star's 4 points and 15 degree
        // turn.
        p.Poly({Rot({0.07f, 0}, a - 45), Rot({0.22f, 0}, a), {0, 0}}, kSteelDark);
    }
    // Covers the middle, where the four dark facets meet.
    p.Disc({0, 0}, 0.05f, kNight);
    p.Circle({0, 0}, 0.085f, 0.02f, kSteelLight);
}

void DrawMace(Picture& p) {  // grip at the origin, ball at +x
    p.Stroke({-0.3f, 0}, {0.16f, 0}, 0.07f, kWood);
    p.Stroke({-0.3f, -0.014f}, {0.16f, -0.014f}, 0.022f, kWoodDark);
    for (float x : {-0.26f, -0.2f}) p.Stroke({x, 0}, {x + 0.02f, 0}, 0.085f, kLeather);
    Vec2 c{0.28f, 0};
    p.Poly(StarPoints(c, 0.23f, 0.12f, 8, 0), kSteelDark);
    // The ball's radius of 0.14 hides the star's inner corners at 0.12, so only separate spikes
    // stick out.
    p.Disc(c, 0.14f, Color::Hex(0x8f9aa6));
    p.Disc(c + Vec2{-0.04f, 0.04f}, 0.06f, kSteel);
}

}  // namespace

PictureRef ArrowPicture(int index) {
    // Lives for the whole run, so every caller asking for the same arrow shares one picture.
    static std::map<int, PictureRef> cache;
    // Clamped before the lookup, so that -1 and 0 share an entry and the style table is never read
    // out of range.
    index = std::clamp(index, 0, kArrowCount - 1);
    // A first request inserts an empty entry, and the reference lets the code below fill it in
    // place.
    auto& p = cache[index];
    if (!p)
        p = Make([index](Picture& pic) { DrawArrow(pic, kArrowStyles[index], kArrowLength); },
                 "Arrow" + std::to_string(index));
    return p;
}

Extent ArrowExtent() {
    // One box serves all arrow styles: -0.02 is the back of the nock and 0.095 the half width of
    // the broadhead, the widest part.
    return {{-0.02f, -0.095f}, {kArrowLength, 0.095f}};
}

namespace {

void DrawEnemyArrow(Picture& p) {
    // Gives DrawArrow the one-argument form that the table of thrown art needs, with the plain
    // head and neither bands nor glow.
    DrawArrow(p, {kEnemyArrowColors, 0}, kArrowLength);
}

// The enemies' projectiles by art id (duel/WeaponKinds.h): drawn tip at +x and flipped, and the
// box they cover once flipped.
struct ThrownArt {
    const char* name;
    void (*draw)(Picture&);
    // Typed in by hand and not measured, so a changed drawing needs a new box. The spear is drawn
    // from -0.84 to 0.8, which becomes -0.8 to 0.84 once flipped.
    Extent extent;
};
// Rows are found by position, through the art id in KindInfo, so their order must follow those
// ids.
const ThrownArt kThrownArt[] = {
    {"EnemyArrow", DrawEnemyArrow, {{-kArrowLength, -0.095f}, {0.02f, 0.095f}}},
    {"Spear", DrawSpear, {{-0.8f, -0.14f}, {0.84f, 0.14f}}},
    {"Axe", DrawAxe, {{-0.38f, -0.24f}, {0.31f, 0.24f}}},
    {"Knife", DrawKnife, {{-0.5f, -0.125f}, {0.32f, 0.125f}}},
    {"Bomb", DrawBomb, {{-0.2f, -0.2f}, {0.35f, 0.36f}}},
    {"Shuriken", DrawShuriken, {{-0.22f, -0.22f}, {0.22f, 0.22f}}},
    {"Mace", DrawMace, {{-0.51f, -0.23f}, {0.3f, 0.23f}}},
};
// Catches a missing or extra row, but not two rows in the wrong order.
static_assert(std::size(kThrownArt) == kWeaponKindCount);

const ThrownArt& ThrownArtOf(Weapon kind) {
    return kThrownArt[KindInfo(kind).art];
}

}  // namespace

PictureRef EnemyProjectilePicture(Weapon kind) {
    static std::map<Weapon, PictureRef> cache;
    auto& p = cache[kind];
    // Each kind is drawn and flipped only on its first request; later ones share that picture.
    if (p) return p;
    const ThrownArt& art = ThrownArtOf(kind);
    Picture pic;
    art.draw(pic);
    // Flipping needs the finished shapes, so the weapon is drawn into a local picture first. The
    // name is set afterwards, on the picture that is kept.
    auto flipped = std::make_shared<Picture>(Flipped(std::move(pic)));
    flipped->name = art.name;
    p = flipped;
    return p;
}

Extent EnemyProjectileExtent(Weapon kind) {
    // Read straight from the table, so asking for the box does not build the picture.
    return ThrownArtOf(kind).extent;
}

std::vector<Color> WeaponColors() {
    // Returns a new vector each time, so a caller can change its copy without touching the
    // palette.
    return {std::begin(kWeaponTint), std::end(kWeaponTint)};
}

}  // namespace art
