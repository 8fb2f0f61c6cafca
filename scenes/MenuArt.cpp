/*
 * Draws small vector pictures in code from discs, polygons and rounded boxes, laid down from back
 * to front so that later shapes cover earlier ones. The badge, the player picture and the two tab
 * faces are built on first use and kept in statics, so every caller shares one picture and a
 * change to it would show everywhere. The ray burst depends on its colour and is built anew on
 * each call.
 */
#include "scenes/MenuArt.h"

#include <cmath>
#include <memory>
#include <vector>

#include "scenes/Theme.h"

using namespace eng;

namespace menuart {

namespace {
using theme::ArcPoints;
}  // namespace

PictureRef WheelBadge() {
    static PictureRef pic = [] {
        auto p = std::make_shared<Picture>();
        const Color rim = Color::Hex(0x7a3b12), gold = theme::kGold;
        const Color sectors[] = {theme::kRed,          theme::kGold,   theme::kBlue, theme::kGreen,
                                 Color::Hex(0x9b59d0), theme::kOrange, theme::kIce,  Color::Hex(0xff7eb6)};
        p->Disc({0, -0.05f}, 0.95f, Color(0, 0, 0, 0.25f), false);
        p->Disc({0, 0}, 0.94f, rim, false);
        for (int i = 0; i < 8; ++i) {
            std::vector<Vec2> wedge{{0, 0}};
            // The 22.5 degree offset centres a sector under the pointer: wedge 1 runs from 67.5 to
            // 112.5 degrees, with its middle at 90.
            auto arc = ArcPoints({0, 0}, 0.8f, 22.5f + 45 * i, 22.5f + 45 * (i + 1), 6);
            wedge.insert(wedge.end(), arc.begin(), arc.end());
            p->Poly(wedge, sectors[i], false);
        }
        for (int i = 0; i < 8; ++i) {
            // Studs sit on the sector boundaries, within the rim: 0.87 ± 0.06 stays between the
            // wedges' 0.8 and the rim's 0.94.
            float a = (22.5f + 45 * i) * kDeg2Rad;
            p->Disc({0.87f * std::cos(a), 0.87f * std::sin(a)}, 0.06f, gold, false);
        }
        p->Disc({0, 0}, 0.2f, gold, false);
        p->Disc({0, 0}, 0.1f, palette::kGlowCream, false);
        // The pointer at the top.
        p->Poly({{-0.18f, 1.0f}, {0.18f, 1.0f}, {0, 0.64f}}, theme::kCream, false);
        return p;
    }();
    return pic;
}

PictureRef DefaultPlayerPicture() {
    static PictureRef pic = [] {
        auto p = std::make_shared<Picture>();
        p->Disc({0, 0}, 1.0f, Color::Hex(0x9fb3c8), false);
        p->Disc({0, 0.26f}, 0.36f, Color::Hex(0xeef3f8), false);
        p->Poly(ArcPoints({0, -0.9f}, 0.74f, 0, 180, 18), Color::Hex(0xeef3f8), false);
        return p;
    }();
    return pic;
}

PictureRef TabPicture(bool active) {
    static PictureRef pics[2];
    // A reference, so the picture built below lands in the cache for its state.
    PictureRef& slot = pics[active ? 1 : 0];
    if (!slot) {
        auto p = std::make_shared<Picture>();
        // Drawn in a 4 x 1 box: a tab with rounded upper corners.
        Color face = active ? theme::kCream : theme::kCardTop;
        Color edge = active ? theme::kGold : theme::kCardEdge;
        p->Box({-2.0f, -0.5f}, {2.0f, 0.5f}, 0.3f, edge, false);
        p->Box({-1.94f, -0.44f}, {1.94f, 0.44f}, 0.26f, face, false);
        if (active) p->Box({-1.8f, 0.06f}, {1.8f, 0.36f}, 0.14f, Color(1, 1, 1, 0.45f), false);
        slot = p;
    }
    return slot;
}

PictureRef Glow(Color c) {
    auto p = std::make_shared<Picture>();
    for (int i = 0; i < 12; ++i) {
        float a = i * 30.0f;
        // Each ray is 14 degrees wide in a 30 degree step, leaving 16 degree gaps; two segments
        // give the three points used below.
        auto l = ArcPoints({0, 0}, 1.0f, a - 7, a + 7, 2);
        p->Poly({{0, 0}, l[0], l[1], l[2]}, c.WithAlpha(0.28f), false);
    }
    p->Disc({0, 0}, 0.55f, c.WithAlpha(0.35f), false);
    return p;
}

}  // namespace menuart
