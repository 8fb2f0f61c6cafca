// Colour contrast read from the palette, by the relative luminance of sRGB colours: a button's
// caption against both tones of its face, and every aim aid against every colour of the duel's
// backdrop. 3:1 is the least that large text and marks need to read.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

#include "scenes/Palette.h"
#include "scenes/Theme.h"

using eng::Color;

namespace {

constexpr double kLeast = 3;

double Channel(float c) {
    return c <= 0.04045f ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
double Luminance(Color c) {
    return 0.2126 * Channel(c.r) + 0.7152 * Channel(c.g) + 0.0722 * Channel(c.b);
}
double Contrast(Color a, Color b) {
    double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
// A colour drawn with its alpha over an opaque one.
Color Over(Color top, Color under) {
    float a = top.a;
    return {top.r * a + under.r * (1 - a), top.g * a + under.g * (1 - a), top.b * a + under.b * (1 - a), 1};
}
// A translucent backdrop colour (the sun's glow) lies on the sky's middle.
Color Opaque(Color backdrop) {
    return Over(backdrop, palette::kSkyMid);
}

}  // namespace

TEST(Contrast, EveryButtonCaptionReadsOnBothTonesOfItsFace) {
    using namespace theme;
    struct Case {
        const char* name;
        ButtonStyle style;
    };
    const Case cases[] = {
        {"green", Green()}, {"orange", Orange()}, {"blue", Blue()}, {"red", Red()}, {"light", Light()}};
    for (const Case& c : cases) {
        EXPECT_GE(Contrast(c.style.iconColor, c.style.face), kLeast) << c.name << " face";
        EXPECT_GE(Contrast(c.style.iconColor, c.style.faceTop), kLeast) << c.name << " upper band";
    }
    // The cream titles of the cards' ribbons and the counters on the HUD.
    for (Color ribbon : {kOrange, kOrangeTop, kGreen, kGreenTop, kBlue, kBlueTop, kRed, kRedTop, kHudPill})
        EXPECT_GE(Contrast(kCream, ribbon), kLeast) << ribbon.r << "," << ribbon.g << "," << ribbon.b;
    // The shop's rows carry cream names, damage and shot power over both tones of their face.
    for (size_t i = 0; i < std::size(palette::kShopCard); ++i) {
        EXPECT_GE(Contrast(kCream, palette::kShopCard[i].face), kLeast) << "shop row " << i << " face";
        EXPECT_GE(Contrast(kCream, palette::kShopCard[i].top), kLeast) << "shop row " << i << " upper band";
    }
}

TEST(Contrast, EveryAimAidReadsOnEveryColourOfTheBackdrop) {
    using namespace palette;
    // A mark is its light core over a dark edge; it reads where the edge band or the core stands
    // out from the backdrop around it.
    struct Aid {
        const char* name;
        Color core;
    };
    const Aid aids[] = {
        {"flight preview dot", kWhite},
        {"hint pull line", kHint},
        {"hint ring", kHintRing},
        {"left drag line", kAimLeft.WithAlpha(kAimLineOpacity)},
        {"right drag line", kAimRight.WithAlpha(kAimLineOpacity)},
    };
    for (const Aid& aid : aids)
        for (Color c : kBackdropColors) {
            const Color bg = Opaque(c);
            const Color edge = Over(kAimEdge, bg);
            const Color core = Over(aid.core, edge);
            EXPECT_GE(std::max(Contrast(edge, bg), Contrast(core, bg)), kLeast)
                << aid.name << " on " << c.r << "," << c.g << "," << c.b;
        }
}

TEST(Contrast, TodaysDayLabelReadsOnItsLitTileAsBodyText) {
    // Running text needs 4.5:1; the lit tile pulses between its two tones.
    for (Color tile : {palette::kTodayTile, palette::kTodayTileBright})
        EXPECT_GE(Contrast(palette::kTodayLabel, tile), 4.5) << tile.r << "," << tile.g << "," << tile.b;
}
