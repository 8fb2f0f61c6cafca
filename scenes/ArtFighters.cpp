// The pictures of a fighter's body: limbs, head and headgear, gear, health bar.
#include "scenes/ArtFighters.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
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

// DefaultLook indexes the accents by the weapon kind's art number, so a new kind without a colour
// must stop the build instead of reading past the array.
static_assert(std::size(kEnemyAccent) == kWeaponKindCount);

FighterLook DefaultLook(Side side, Weapon weapon) {
    FighterLook l;
    l.side = side;
    l.weapon = weapon;
    // The player keeps the skin and accent that FighterLook starts with. The weapon is set before
    // this return because headgear and gear are chosen by it for both sides.
    if (side == Side::Player) return l;  // dark limbs, blue band
    l.skin = kEnemySkin;
    l.accent = kEnemyAccent[KindInfo(weapon).art];
    return l;
}

// The part of a disc between two heights: bands and masks that follow the head's outline.
std::vector<Vec2> DiscBand(Vec2 c, float r, float y0, float y1, int steps = 10) {
    // Returns 2 * (steps + 1) points as a closed outline. For r = 0.55 and heights 0.1 to 0.3 the
    // half width shrinks from about 0.54 to 0.46, following the head.
    std::vector<Vec2> pts;
    // Heights outside the disc are pulled to its edge, since asin beyond 1 is NaN. The hood's mask
    // relies on this: it asks for -0.6 on a radius of 0.58. The radius must be above zero.
    y0 = Clamp(y0, -r, r), y1 = Clamp(y1, -r, r);
    float a0 = std::asin(y0 / r), a1 = std::asin(y1 / r);
    for (int i = 0; i <= steps; ++i) {  // right side, bottom to top
        float a = a0 + (a1 - a0) * i / steps;
        pts.push_back(c + Vec2{std::cos(a) * r, std::sin(a) * r});
    }
    for (int i = 0; i <= steps; ++i) {  // left side, top to bottom
        float a = a1 + (a0 - a1) * i / steps;
        pts.push_back(c + Vec2{-std::cos(a) * r, std::sin(a) * r});
    }
    return pts;
}

// The upper part of a disc from height y0 upwards: caps and helmets.
std::vector<Vec2> DiscCap(Vec2 c, float r, float y0, int steps = 18) {
    std::vector<Vec2> pts;
    // Sweeps from the right end of the chord over the top to the left end, at pi - a0; closing the
    // polygon draws the flat lower edge. A negative y0 takes in more than half the disc: -0.35 on
    // radius 0.6 runs from about -36 to 216 degrees.
    float a0 = std::asin(Clamp(y0 / r, -1, 1));
    for (int i = 0; i <= steps; ++i) {
        float a = a0 + (3.14159265f - 2 * a0) * i / steps;
        pts.push_back(c + Vec2{std::cos(a) * r, std::sin(a) * r});
    }
    return pts;
}

// ---- pictures of the fighter ----

PictureRef TorsoPicture(const FighterLook& look) {
    // A new picture is made on each call, with no cache, because the colours come from the look.
    auto p = std::make_shared<Picture>();
    p->name = "Torso";
    p->Stroke({0, kHip}, {kNeck.x, kNeck.y - 0.05f}, kLimbWidth * 1.15f, look.skin);
    // Belt with a buckle.
    const float b = kHip + 0.12f;
    // With kHip at -0.35 the belt spans y from -0.23 to 0.02. The lighter strip and the buckle are
    // placed from the same b, so they move with it.
    p->Box({-0.28f, b}, {0.32f, b + 0.25f}, 0.08f, look.accent);
    p->Box({-0.28f, b + 0.17f}, {0.32f, b + 0.25f}, 0.05f, Shade(look.accent, 0.25f));
    p->Box({0.08f, b + 0.04f}, {0.24f, b + 0.2f}, 0.03f, Color::Hex(0xf2d16b));
    return p;
}

PictureRef LegPicture(const FighterLook& look, bool front) {
    auto p = std::make_shared<Picture>();
    p->name = front ? "LegFront" : "LegBack";
    // Heights are measured from the hip joint, the leg's origin. Half a limb width is added
    // because the stroke reaches that far below its centre line: -3.12 + 0.35 + 0.18 = -2.59,
    // which puts the underside of the foot on kSole.
    float ankle = kSole - kHip + kLimbWidth / 2, knee = ankle * 0.5f;
    if (front)
        p->Strokes({{0, 0}, {0.46f, knee}, {0.36f, ankle}, {0.68f, ankle}}, kLimbWidth, look.skin);
    else
        p->Strokes({{0, 0}, {-0.3f, knee}, {-0.62f, ankle}, {-0.3f, ankle}}, kLimbWidth,
                   Shade(look.skin, 0.08f));
    return p;
}

PictureRef BonePicture(const FighterLook& look, float length, bool hand, bool back, Vec2 end) {
    auto p = std::make_shared<Picture>();
    // The back arm gets the same slight shade as the back leg, so it stands apart from the limb in
    // front.
    Color c = back ? Shade(look.skin, 0.08f) : look.skin;
    // An end of {0, 0} means none was given, and the bone then runs length along +x. With an end,
    // length is ignored.
    Vec2 tip = end == Vec2{0, 0} ? Vec2{length, 0} : end;
    p->Stroke({0, 0}, tip, kLimbWidth * 0.92f, c);
    // The hand's diameter of 0.4 exceeds the arm's width of about 0.33, so it shows as a knob on
    // the tip.
    if (hand) p->Disc(tip, kHandRadius, c);
    return p;
}

// What a fighter wears on its head tells its kind at a glance.
void AddHeadgear(Picture& p, const FighterLook& look) {
    // The head's centre is the origin, as in HeadPicture, which calls this after drawing face and
    // eye; shapes here cover them. A weapon without a case would leave the head bare.
    const Vec2 c{0, 0};
    const float r = kHeadRadius;
    Color a = look.accent, dark = Shade(look.accent, -0.3f);
    // Two ribbons that start inside the head's edge and stream towards -x, behind a fighter facing
    // +x. They go in before the band, which then hides their roots.
    auto tails = [&](Color col) {
        p.Strokes({{-0.45f, 0.22f}, {-0.78f, 0.2f}, {-1.02f, 0.05f}}, 0.15f, col);
        p.Strokes({{-0.45f, 0.18f}, {-0.74f, 0.02f}, {-0.9f, -0.2f}}, 0.13f, Shade(col, -0.12f));
    };
    switch (look.weapon) {
        case Weapon::Bow:  // headband with flying tails
            tails(a);
            p.Poly(DiscBand(c, r, 0.1f, 0.3f), a);
            p.Poly(DiscBand(c, r, 0.24f, 0.3f), Shade(a, 0.3f));
            p.Disc({-0.47f, 0.2f}, 0.1f, dark);
            break;
        case Weapon::Spear: {  // band with a tall feather
            // The feather is modelled upright at its own origin, then turned 22 degrees backwards
            // and moved to the band. Quill and coloured tip repeat the same turn and offset and
            // must change with it. The quill's top, (0, 1), lands at about (-0.69, 1.23).
            p.Poly(Moved({{0, 0}, {0.12f, 0.35f}, {0.1f, 0.8f}, {0, 1.05f}, {-0.1f, 0.8f}, {-0.12f, 0.35f}},
                         {-0.32f, 0.3f}, 22),
                   Color::Hex(0xfff1d6));
            p.Stroke(Rot({0, 0}, 22) + Vec2{-0.32f, 0.3f}, Rot({0, 1.0f}, 22) + Vec2{-0.32f, 0.3f}, 0.04f,
                     Color::Hex(0xc9a27e));
            p.Poly(Moved({{0, 0.62f}, {0.1f, 0.8f}, {0, 1.05f}, {-0.1f, 0.8f}}, {-0.32f, 0.3f}, 22), a);
            p.Poly(DiscBand(c, r, 0.08f, 0.28f), a);
            for (float x : {-0.25f, 0.0f, 0.25f}) p.Disc({x, 0.18f}, 0.05f, Color::Hex(0xfff1d6));
            break;
        }
        case Weapon::Axe:  // round helmet with horns
            // Both horns go in before the helmet, which covers their roots; the second mirrors the
            // first in x.
            p.Poly({{-0.5f, 0.2f}, {-0.78f, 0.45f}, {-0.84f, 0.78f}, {-0.66f, 0.5f}, {-0.42f, 0.36f}},
                   Color::Hex(0xf4ecd8));
            p.Poly({{0.5f, 0.2f}, {0.78f, 0.45f}, {0.84f, 0.78f}, {0.66f, 0.5f}, {0.42f, 0.36f}},
                   Color::Hex(0xf4ecd8));
            // A radius slightly larger than the head's lets the helmet sit around the skull
            // instead of flush with it.
            p.Poly(DiscCap(c, r + 0.04f, 0.12f), kSteel);
            p.Poly(DiscBand(c, r + 0.04f, 0.06f, 0.2f), kSteelDark);
            p.Stroke({0.0f, 0.55f}, {0.0f, 0.22f}, 0.1f, kSteelDark);
            break;
        case Weapon::Knife:  // bandana knotted at the back
            p.Poly(DiscCap(c, r + 0.02f, 0.02f), a);
            p.Poly(DiscBand(c, r + 0.02f, 0.02f, 0.14f), dark);
            p.Poly({{-0.5f, 0.12f}, {-0.95f, 0.25f}, {-0.86f, -0.02f}}, a);
            p.Poly({{-0.5f, 0.08f}, {-0.9f, -0.25f}, {-0.66f, -0.28f}}, dark);
            // The spots are placed by hand to stay inside the cap and above the dark fold, which
            // ends at 0.14.
            for (Vec2 d : {Vec2{-0.2f, 0.38f}, Vec2{0.12f, 0.42f}, Vec2{0.3f, 0.25f}, Vec2{-0.35f, 0.22f}})
                p.Disc(d, 0.05f, Shade(a, 0.5f));
            break;
        case Weapon::Bomb:  // cap with goggles pushed up
            p.Poly(DiscCap(c, r + 0.02f, 0.18f), Color::Hex(0x5b4636));
            // The peak reaches x = 0.78, well past the head's radius, on the side the fighter
            // faces.
            p.Box({-0.1f, 0.2f}, {0.78f, 0.3f}, 0.05f, Color::Hex(0x5b4636));
            p.Poly(DiscBand(c, r, 0.1f, 0.22f), kCharcoal);
            p.Disc({0.22f, 0.26f}, 0.16f, a);
            p.Disc({0.22f, 0.26f}, 0.1f, Color::Hex(0xa8e0ff));
            p.Disc({0.18f, 0.3f}, 0.035f, kWhite);
            break;
        case Weapon::Shuriken: {  // hood and mask in deep purple, only the eyes show
            // In the skin's own dark the hood vanished and the thrower passed for a bare archer.
            Color hood = Shade(a, -0.45f);
            tails(a);
            // The hood starts at 0.14 and the mask below ends at -0.1. That gap is exactly the
            // height of the eye, radius 0.12 around y = 0.02, so moving either edge or the eye
            // means moving the others.
            p.Poly(DiscCap(c, r + 0.03f, 0.14f), hood);
            p.Poly(DiscBand(c, r + 0.03f, -0.6f, -0.1f), hood);
            p.Poly(DiscBand(c, r + 0.03f, 0.16f, 0.3f), a);
            break;
        }
        case Weapon::Mace:  // knight's helmet with a plume
            p.Poly({{-0.1f, 0.5f}, {-0.55f, 0.85f}, {-1.0f, 0.7f}, {-0.65f, 0.55f}, {-0.35f, 0.35f}}, a);
            p.Poly({{-0.15f, 0.55f}, {-0.6f, 0.95f}, {-0.9f, 0.95f}, {-0.5f, 0.62f}}, Shade(a, 0.3f));
            // Reaches down to -0.35 and so covers the place of the eye; the dark slit drawn next
            // stands in for it, and HeadPicture leaves the eye out for this weapon.
            p.Poly(DiscCap(c, r + 0.05f, -0.35f), kSteel);
            p.Poly(DiscBand(c, r + 0.05f, 0.02f, 0.1f), kNight);
            p.Stroke({0.56f, -0.3f}, {0.56f, 0.4f}, 0.08f, kSteelDark);
            p.Poly(DiscBand(c, r + 0.05f, 0.34f, 0.42f), kSteelDark);
            break;
    }
}

PictureRef HeadPicture(const FighterLook& look) {
    auto p = std::make_shared<Picture>();
    p->name = "Head";
    p->Disc({0, 0}, kHeadRadius, look.skin);
    // The next disc covers most of this one, leaving a crescent of light at the upper left. It
    // stays within the head: its centre is about 0.216 out, and with its radius of 0.33 it reaches
    // 0.546 of 0.55.
    p->Disc({-0.12f, 0.18f}, kHeadRadius * 0.6f, Shade(look.skin, 0.1f));
    p->Disc({0, 0}, kHeadRadius * 0.82f, look.skin);
    bool masked = look.weapon == Weapon::Shuriken;
    bool visor = look.weapon == Weapon::Mace;
    if (!visor) {
        p->Disc({0.27f, 0.02f}, 0.12f, kWhite);
        // The pupil sits 0.04 ahead of the white's centre, so the fighter looks the way it faces.
        p->Disc({0.31f, 0.02f}, 0.06f, masked ? Color::Hex(0xd00000) : Color::Hex(0x111111));
    }
    AddHeadgear(*p, look);
    // Has to follow AddHeadgear, or the edges of hood and mask could cut into the eye.
    if (masked) {  // the eye shows through the mask
        p->Disc({0.27f, 0.02f}, 0.12f, kWhite);
        p->Disc({0.31f, 0.02f}, 0.06f, Color::Hex(0x111111));
    }
    return p;
}

// Equipment on the torso: behind it (back) or over it (front).
void AddGear(Picture& back, Picture& front, const FighterLook& look) {
    // Adds to the pictures it is handed and clears neither. Bow and spear use both, the mace only
    // the back, the other kinds only the front, so the caller must be ready for one of them to
    // gain nothing.
    Color a = look.accent;
    switch (look.weapon) {
        case Weapon::Bow: {  // quiver with fletchings
            const float tilt = -28;
            Vec2 base{-0.25f, 0.45f};
            for (int i = 0; i < 3; ++i) {
                // The parts of the quiver are laid out upright and turned about base by the same
                // tilt, which keeps them aligned. Shafts run from 0.6 to 1.3 and the body, drawn
                // later, ends at 1.15, so only the top 0.15 sticks out.
                Vec2 at = base + Rot({-0.14f + i * 0.14f, 1.3f}, tilt);
                back.Stroke(base + Rot({-0.14f + i * 0.14f, 0.6f}, tilt), at, 0.05f, kRope);
                Color f = i == 1 ? kWhite : a;
                back.Poly(
                    Moved({{-0.07f, -0.05f}, {0.07f, -0.05f}, {0.05f, 0.26f}, {-0.05f, 0.26f}}, at, tilt), f);
            }
            back.Poly(Moved({{-0.24f, 0}, {0.24f, 0}, {0.24f, 1.15f}, {-0.24f, 1.15f}}, base, tilt),
                      kLeather);
            back.Poly(Moved({{-0.26f, 0.95f}, {0.26f, 0.95f}, {0.26f, 1.1f}, {-0.26f, 1.1f}}, base, tilt),
                      Shade(kLeather, -0.3f));
            back.Poly(Moved({{-0.26f, 0.2f}, {0.26f, 0.2f}, {0.26f, 0.3f}, {-0.26f, 0.3f}}, base, tilt), a);
            // The strap goes on the front picture, so the quiver seems slung across the body.
            front.Stroke({-0.2f, 1.4f}, {0.22f, 0.5f}, 0.1f, Shade(kLeather, -0.2f));
            break;
        }
        case Weapon::Spear:  // spare spears on the back
            for (int i = 0; i < 2; ++i) {
                float t = i ? -16.0f : -34.0f;
                Vec2 o{-0.35f, 0.2f};
                back.Stroke(o + Rot({0, -0.5f}, t), o + Rot({0, 2.1f}, t), 0.09f, kWood);
                // The head starts at 2.05 and the shaft ends at 2.1; the overlap avoids a gap at
                // the joint.
                back.Poly(Moved({{0, 2.05f}, {0.12f, 2.25f}, {0, 2.6f}, {-0.12f, 2.25f}}, o, t), kSteel);
            }
            front.Stroke({-0.2f, 1.35f}, {0.25f, 0.45f}, 0.1f, Shade(a, -0.2f));
            break;
        case Weapon::Axe: {  // a spare axe in the belt
            Vec2 o{-0.3f, -0.1f};
            front.Stroke(o + Vec2{0.05f, -0.55f}, o + Vec2{-0.08f, 0.6f}, 0.1f, kWood);
            front.Poly(
                Moved({{0, 0.35f}, {-0.42f, 0.22f}, {-0.5f, 0.55f}, {-0.44f, 0.85f}, {0, 0.68f}}, o, 6),
                kSteel);
            // The bright edge reuses the blade's three outer points with the same offset and turn,
            // so it follows the blade exactly.
            front.Poly(Moved({{-0.42f, 0.22f}, {-0.5f, 0.55f}, {-0.44f, 0.85f}, {-0.38f, 0.55f}}, o, 6),
                       Color::Hex(0xeef2f6));
            break;
        }
        case Weapon::Knife:  // bandolier of knives across the chest
            front.Stroke({-0.22f, 1.35f}, {0.3f, 0.35f}, 0.16f, kLeather);
            for (int i = 0; i < 3; ++i) {
                // Dividing by 2.0f gives 0, 0.5 and 1; whole-number division would put the first
                // two knives in one place. The middle one sits at (0.05, 0.825).
                Vec2 at = Lerp(Vec2{-0.12f, 1.15f}, Vec2{0.22f, 0.5f}, i / 2.0f);
                front.Stroke(at + Vec2{-0.06f, -0.02f}, at + Vec2{0.06f, 0.02f}, 0.08f, kCharcoal);
                front.Poly({at + Vec2{-0.04f, 0.02f}, at + Vec2{0.05f, 0.04f}, at + Vec2{0.0f, 0.36f}},
                           kSteel);
            }
            break;
        case Weapon::Bomb:  // a bomb hanging from the belt
            front.Stroke({0.05f, -0.15f}, {-0.15f, -0.45f}, 0.06f, kLeather);
            front.Disc({-0.22f, -0.67f}, 0.28f, Color::Hex(0x24242c));
            front.Disc({-0.3f, -0.59f}, 0.08f, Color::Hex(0x5a5a66));
            // Straddles the top of the bomb at y = -0.39, and the fuse starts from its upper edge.
            front.Box({-0.3f, -0.45f}, {-0.14f, -0.35f}, 0.02f, kSteelDark);
            front.Strokes({{-0.22f, -0.35f}, {-0.3f, -0.23f}, {-0.42f, -0.21f}}, 0.04f, kRope);
            break;
        case Weapon::Shuriken:  // a sash of stars across the chest
            front.Stroke({-0.24f, 1.35f}, {0.3f, 0.3f}, 0.18f, a);
            for (int i = 0; i < 3; ++i) {
                Vec2 at = Lerp(Vec2{-0.14f, 1.14f}, Vec2{0.2f, 0.5f}, i / 2.0f);
                // Turns of 20, 45 and 70 degrees keep the three stars from looking stamped.
                front.Poly(StarPoints(at, 0.2f, 0.07f, 4, 20.0f + i * 25), kSteel);
                front.Disc(at, 0.045f, kNight);
            }
            break;
        case Weapon::Mace:  // a round shield on the back
            back.Disc({-0.42f, 0.95f}, 0.62f, Shade(a, -0.35f));
            back.Disc({-0.42f, 0.95f}, 0.52f, a);
            back.Disc({-0.42f, 0.95f}, 0.18f, kSteel);
            back.Stroke({-0.42f, 0.45f}, {-0.42f, 1.45f}, 0.1f, Shade(a, -0.35f));
            back.Stroke({-0.92f, 0.95f}, {0.08f, 0.95f}, 0.1f, Shade(a, -0.35f));
            // The cross bars run over the boss, so a smaller disc restores its centre.
            back.Disc({-0.42f, 0.95f}, 0.12f, kSteel);
            break;
    }
}

PictureRef BarBackPicture() {
    auto p = std::make_shared<Picture>();
    p->name = "HealthBarBack";
    // The margin of 0.1 gives half sizes of 1.6 and 0.27. Using the half height as corner radius
    // rounds the ends fully.
    float hw = kBarWidth / 2 + 0.1f, hh = kBarHeight / 2 + 0.1f;
    p->Box({-hw, -hh - 0.04f}, {hw, hh - 0.04f}, hh, Color(0, 0, 0, 0.25f));
    p->Box({-hw, -hh}, {hw, hh}, hh, kOutline.WithAlpha(0.9f));
    p->Box({-kBarWidth / 2, -kBarHeight / 2}, {kBarWidth / 2, kBarHeight / 2}, kBarHeight / 2,
           Color::Hex(0x3a3f52));
    return p;
}

PictureRef BarFillPicture() {
    // Runs from x = 0 to kBarWidth, while the back is centred on the origin, so it must sit at
    // -kBarWidth / 2 to line up. With the left end on the origin, scaling in x shortens the bar
    // from the right.
    auto p = std::make_shared<Picture>();
    p->name = "HealthBarFill";
    // White, so the renderer's colour is the bar's colour; the shading is not tinted.
    p->Box({0, -kBarHeight / 2}, {kBarWidth, kBarHeight / 2}, 0.1f, kWhite);
    p->Box({0.04f, 0.01f}, {kBarWidth - 0.04f, kBarHeight / 2 - 0.04f}, 0.06f, Color(1, 1, 1, 0.35f), false);
    p->Box({0.0f, -kBarHeight / 2}, {kBarWidth, -kBarHeight / 2 + 0.08f}, 0.04f, Color(0, 0, 0, 0.15f),
           false);
    return p;
}

}  // namespace art
