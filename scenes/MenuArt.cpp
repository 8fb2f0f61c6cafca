#include "scenes/MenuArt.h"

#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include "scenes/Theme.h"

using namespace eng;

namespace menuart {

namespace {

using theme::ArcPoints;
constexpr float kStroke = theme::kIconStroke;

std::shared_ptr<Picture> Build(MenuIcon icon) {
    auto p = std::make_shared<Picture>();
    const Color w(1, 1, 1);
    switch (icon) {
        case MenuIcon::Gear:
            for (int i = 0; i < 8; ++i) {
                float a = i * 45.0f * kDeg2Rad;
                Vec2 d{std::cos(a), std::sin(a)};
                p->Stroke(d * 0.5f, d * 0.8f, 0.3f, w);
            }
            p->Circle({0, 0}, 0.5f, 0.32f, w);
            break;
        case MenuIcon::Trophy:
            p->Poly({{-0.52f, 0.78f},
                     {0.52f, 0.78f},
                     {0.42f, 0.12f},
                     {0.14f, -0.12f},
                     {-0.14f, -0.12f},
                     {-0.42f, 0.12f}},
                    w);
            p->Strokes(ArcPoints({-0.52f, 0.42f}, 0.26f, 90, 270, 10), 0.15f, w);
            p->Strokes(ArcPoints({0.52f, 0.42f}, 0.26f, 90, -90, 10), 0.15f, w);
            p->Box({-0.1f, -0.5f}, {0.1f, -0.08f}, 0.04f, w);
            p->Box({-0.44f, -0.82f}, {0.44f, -0.5f}, 0.1f, w);
            break;
        case MenuIcon::Podium:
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
        case MenuIcon::Film:
            p->Box({-0.86f, -0.5f}, {0.34f, 0.5f}, 0.16f, w);
            p->Poly({{0.4f, 0}, {0.88f, 0.4f}, {0.88f, -0.4f}}, w);
            p->Poly({{-0.42f, -0.26f}, {0.0f, 0}, {-0.42f, 0.26f}}, theme::kInk, false);
            break;
        case MenuIcon::Grid:
            for (float x : {-0.46f, 0.46f})
                for (float y : {-0.46f, 0.46f})
                    p->Box({x - 0.32f, y - 0.32f}, {x + 0.32f, y + 0.32f}, 0.12f, w);
            break;
        case MenuIcon::ThumbUp: {
            std::vector<Vec2> star;
            for (int i = 0; i < 10; ++i) {
                float a = (90 + 36 * i) * kDeg2Rad, r = i % 2 ? 0.38f : 0.9f;
                star.push_back({r * std::cos(a), r * std::sin(a) - 0.04f});
            }
            star.push_back(star[0]);
            p->Strokes(star, 0.16f, w);
            p->Disc({0, -0.04f}, 0.2f, w);
            break;
        }
        case MenuIcon::Lock:
            p->Strokes(ArcPoints({0, 0.16f}, 0.36f, 0, 180, 14), kStroke, w);
            p->Stroke({-0.36f, 0.16f}, {-0.36f, 0.0f}, kStroke, w);
            p->Stroke({0.36f, 0.16f}, {0.36f, 0.0f}, kStroke, w);
            p->Box({-0.62f, -0.8f}, {0.62f, 0.06f}, 0.14f, w);
            p->Disc({0, -0.3f}, 0.12f, theme::kInk, false);
            p->Stroke({0, -0.3f}, {0, -0.56f}, 0.1f, theme::kInk, false);
            break;
        case MenuIcon::Power:
            p->Strokes(ArcPoints({0, -0.08f}, 0.64f, 125, 415, 26), kStroke, w);
            p->Stroke({0, 0.82f}, {0, 0.02f}, kStroke, w);
            break;
        case MenuIcon::Door:
            p->Strokes(
                {{0.1f, 0.5f}, {0.1f, 0.8f}, {-0.7f, 0.8f}, {-0.7f, -0.8f}, {0.1f, -0.8f}, {0.1f, -0.5f}},
                kStroke, w);
            p->Stroke({-0.3f, 0}, {0.72f, 0}, kStroke, w);
            p->Poly({{0.86f, 0}, {0.5f, 0.32f}, {0.5f, -0.32f}}, w);
            break;
    }
    p->name = "MenuIcon";
    return p;
}

}  // namespace

PictureRef IconPicture(MenuIcon icon) {
    static std::map<MenuIcon, PictureRef> cache;
    auto& slot = cache[icon];
    if (!slot) slot = Build(icon);
    return slot;
}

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
            auto arc = ArcPoints({0, 0}, 0.8f, 22.5f + 45 * i, 22.5f + 45 * (i + 1), 6);
            wedge.insert(wedge.end(), arc.begin(), arc.end());
            p->Poly(wedge, sectors[i], false);
        }
        for (int i = 0; i < 8; ++i) {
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
        auto l = ArcPoints({0, 0}, 1.0f, a - 7, a + 7, 2);
        p->Poly({{0, 0}, l[0], l[1], l[2]}, c.WithAlpha(0.28f), false);
    }
    p->Disc({0, 0}, 0.55f, c.WithAlpha(0.35f), false);
    return p;
}

}  // namespace menuart
