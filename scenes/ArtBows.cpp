// The bows of the shop catalogue, drawn in the fighter's units with the grip at the origin.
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

// A bow limb from the grip to the top tip; the bottom limb is its mirror.
void Limbs(Picture& p, const std::vector<Vec2>& topPath, float w0, float w1, Color c) {
    auto top = Taper(topPath, w0, w1);
    p.Poly(top, c);
    p.Poly(Mirrored(top), c);
}

void Grip(Picture& p, Color wrap, Color band) {
    p.Box({-0.13f, -0.36f}, {0.13f, 0.36f}, 0.1f, wrap);
    for (float y : {-0.2f, 0.0f, 0.2f}) p.Box({-0.13f, y - 0.035f}, {0.13f, y + 0.035f}, 0.02f, band);
    p.Poly({{0.13f, 0.1f}, {0.2f, 0.16f}, {0.13f, 0.24f}}, band);  // arrow rest
}

void Nocks(Picture& p, Color c) {
    p.Disc(kStringTop, 0.08f, c);
    p.Disc(kStringBottom, 0.08f, c);
}

// Plain wood; the grip's wrap tells whose bow it is.
void Longbow(Picture& p, Color wrap, Color band) {
    auto path = Curve({0, 0.3f}, {0.06f, 1.05f}, kStringTop, 14);
    Limbs(p, path, 0.26f, 0.1f, kWoodDark);
    Limbs(p, path, 0.17f, 0.05f, kWood);
    Grip(p, wrap, band);
    Nocks(p, kWoodDark);
}

// ---- bows, one drawing per bow of the catalogue ----

void Hunter(Picture& p) {  // hunter's longbow: plain wood, blue grip
    Longbow(p, kPlayerBlue, kPlayerBlueDark);
}

void Recurve(Picture& p) {  // dark purple limbs, tips curling forward, gold caps
    auto path = Concat(Curve({0, 0.3f}, {-0.05f, 1.0f}, kStringTop, 10),
                       Curve({-0.6f, 1.52f}, {-0.48f, 1.72f}, {-0.24f, 1.8f}, 6));
    Limbs(p, path, 0.28f, 0.1f, Color::Hex(0x3c1f5c));
    Limbs(p, path, 0.17f, 0.05f, Color::Hex(0x8e44ad));
    Limbs(p, Curve({0, 0.4f}, {-0.02f, 0.9f}, {-0.35f, 1.3f}, 8), 0.05f, 0.02f, Color::Hex(0xd7b4f0));
    p.Disc({-0.24f, 1.8f}, 0.08f, kBrass);
    p.Disc({-0.24f, -1.8f}, 0.08f, kBrass);
    Grip(p, Color::Hex(0x2a1540), kBrass);
    Nocks(p, kBrass);
}

void Elven(Picture& p) {  // slender green limbs with leaves, silver grip
    auto path = Curve({0, 0.3f}, {0.16f, 1.1f}, kStringTop, 16);
    Limbs(p, path, 0.2f, 0.07f, kLeafDark);
    Limbs(p, path, 0.12f, 0.04f, kLeaf);
    for (float t : {0.3f, 0.6f}) {
        Vec2 at = Bezier({0, 0.3f}, {0.16f, 1.1f}, kStringTop, t);
        for (float s : {1.0f, -1.0f}) {
            Vec2 c{at.x, at.y * s};
            auto leaf = Ellipse(c + Vec2{0.14f, 0.06f * s}, {0.16f, 0.06f}, 12, 30 * s);
            p.Poly(leaf, Color::Hex(0x9be564));
            p.Stroke(c, c + Vec2{0.26f, 0.14f * s}, 0.02f, kLeafDark);
        }
    }
    p.Poly(StarPoints(kStringTop, 0.12f, 0.05f, 4, 45), kSteelLight);
    p.Poly(StarPoints(kStringBottom, 0.12f, 0.05f, 4, 45), kSteelLight);
    Grip(p, kSteel, kSteelDark);
}

void Compound(Picture& p) {  // angular red limbs and black cams
    std::vector<Vec2> path{{0, 0.3f}, {0.04f, 0.75f}, {-0.28f, 1.2f}, {-0.56f, 1.4f}};
    Limbs(p, path, 0.3f, 0.2f, Color::Hex(0x7a0f1c));
    Limbs(p, path, 0.2f, 0.12f, kCrimson);
    p.Stroke({0.12f, 0.45f}, {0.12f, -0.45f}, 0.06f, kCharcoal);  // stabiliser bar
    p.Stroke({0.12f, 0}, {0.5f, 0}, 0.08f, kCharcoal);
    p.Disc({0.5f, 0}, 0.08f, kCharcoal);
    for (float s : {1.0f, -1.0f}) {
        Vec2 c{kStringTop.x, kStringTop.y * s};
        p.Disc(c, 0.17f, Color::Hex(0x1b1b1f));
        p.Disc(c, 0.08f, kSteel);
    }
    Grip(p, Color::Hex(0x1b1b1f), kCrimson);
}

void Sunbow(Picture& p) {  // golden, glowing, with a sun at the grip
    auto path = Curve({0, 0.3f}, {0.24f, 1.0f}, kStringTop, 16);
    auto glow = Taper(path, 0.5f, 0.2f);
    p.Poly(glow, kSpark.WithAlpha(0.35f), false);
    p.Poly(Mirrored(glow), kSpark.WithAlpha(0.35f), false);
    Limbs(p, path, 0.3f, 0.1f, Color::Hex(0xb7791f));
    Limbs(p, path, 0.2f, 0.06f, kBrass);
    Limbs(p, Curve({0.03f, 0.45f}, {0.17f, 0.95f}, {-0.3f, 1.33f}, 8), 0.05f, 0.02f, kGlowCream);
    p.Poly(StarPoints({0.08f, 0}, 0.42f, 0.24f, 10, 0), kFlame);
    p.Disc({0.08f, 0}, 0.24f, kBrass);
    p.Disc({0.08f, 0}, 0.15f, kGlowCream);
    p.Poly(StarPoints(kStringTop, 0.14f, 0.06f, 4, 0), kGlowCream);
    p.Poly(StarPoints(kStringBottom, 0.14f, 0.06f, 4, 0), kGlowCream);
}

// Indexed like the catalogue's bows.
void (*const kBowArt[])(Picture&) = {Hunter, Recurve, Elven, Compound, Sunbow};
static_assert(std::size(kBowArt) == kBowCount, "a picture for every bow of the catalogue");

}  // namespace

PictureRef BowPicture(int index) {
    static std::map<int, PictureRef> cache;
    index = std::clamp(index, 0, kBowCount - 1);
    auto& p = cache[index];
    if (!p) p = Make(kBowArt[index], "Bow" + std::to_string(index));
    return p;
}

PictureRef EnemyBowPicture() {
    static const PictureRef p = Make([](Picture& p) { Longbow(p, kLeather, kEnemyAccent[0]); }, "EnemyBow");
    return p;
}

}  // namespace art
