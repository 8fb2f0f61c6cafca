// Platforms and the obstacle between the fighters: stone blocks with a cap of grass.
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

// Fills the rectangle with courses of stones of uneven width. Each stone's width and tint come
// from Hash on the seed, its row and its place in the row, so the same arguments give the same
// wall. It needs at least one row, and a positive blockW, because x must move on for the inner
// loop to end.
void StoneBlocks(Picture& p, Vec2 mn, Vec2 mx, int rows, float blockW, int seed, Color stone) {
    float rh = (mx.y - mn.y) / rows;
    for (int r = 0; r < rows; ++r) {
        float y0 = mn.y + r * rh, y1 = y0 + rh;
        // Odd rows start half a block early so that joints do not line up from row to row. A stone
        // is at least 0.75 blocks wide, so the first one still shows at least a quarter block.
        float x = mn.x - (r % 2 ? blockW * 0.5f : 0);
        int i = 0;
        while (x < mx.x) {
            float w = blockW * (0.75f + 0.5f * Hash(seed + r * 31 + i));
            float a = std::max(x, mn.x), b = std::min(x + w, mx.x);
            // The joints take 0.025 from each side, 0.05 in all, so a narrower sliver at either
            // end is left out.
            if (b - a > 0.06f) {
                Color c = Shade(stone, (Hash(seed + r * 17 + i * 3) - 0.5f) * 0.12f);
                p.Box({a + 0.025f, y0 + 0.025f}, {b - 0.025f, y1 - 0.025f}, 0.05f, c);
                p.Box({a + 0.05f, y1 - 0.07f}, {b - 0.05f, y1 - 0.04f}, 0.015f, Shade(c, 0.25f));
            }
            x += w;
            ++i;
        }
    }
}

}  // namespace

PictureRef PlatformPicture(Vec2 size) {
    return Make(
        [size](Picture& p) {
            Vec2 h = size * 0.5f;
            // Drawn first: the slab then covers all of this shadow but a strip 0.06 high below its
            // bottom edge.
            p.Box({-h.x + 0.04f, -h.y - 0.06f}, {h.x - 0.04f, h.y - 0.1f}, 0.12f, Color(0, 0, 0, 0.18f),
                  false);
            // This dark slab shows between the stones as mortar.
            p.Box({-h.x, -h.y}, {h.x, h.y}, 0.12f, kStoneDark);
            // The stones stop 0.1 below the top edge, and the grass starts 0.13 below it, so no
            // mortar shows between them.
            StoneBlocks(p, {-h.x + 0.04f, -h.y + 0.04f}, {h.x - 0.04f, h.y - 0.1f}, 2, 0.7f,
                        static_cast<int>(size.x * 10), kStone);
            // Grass on top, with tufts and a few hanging strands.
            p.Box({-h.x, h.y - 0.13f}, {h.x, h.y + 0.04f}, 0.08f, Color::Hex(0x4f9a3a));
            p.Box({-h.x + 0.02f, h.y - 0.06f}, {h.x - 0.02f, h.y + 0.06f}, 0.06f, kMoss);
            int tufts = static_cast<int>(size.x * 4);
            for (int i = 0; i < tufts; ++i) {
                // Each tuft stays in the left half of its own slot, so tufts keep their order and
                // never share a place. A platform 3 wide has 12 tufts in slots of 0.23.
                float x = -h.x + 0.12f + (size.x - 0.24f) * (i + 0.5f * Hash(i * 7)) / tufts;
                float t = 0.06f + 0.06f * Hash(i * 13);
                p.Poly({{x - 0.05f, h.y + 0.03f}, {x + 0.01f, h.y + 0.03f + t}, {x + 0.05f, h.y + 0.03f}},
                       Color::Hex(0x86d160));
            }
            // At 1.5 strands per unit a platform 3 wide gets 4. One narrower than two thirds gets
            // none, which also keeps size.x - 0.5 positive below.
            for (int i = 0; i < static_cast<int>(size.x * 1.5f); ++i) {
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
            // A height of 4 gives 9.52, rounded to 10 rows. The minimum of 2 keeps a low obstacle
            // from passing zero rows, by which StoneBlocks would divide.
            int rows = std::max(2, static_cast<int>(std::round(size.y / 0.42f)));
            StoneBlocks(p, {-h.x + 0.04f, -h.y + 0.04f}, {h.x - 0.04f, h.y - 0.04f}, rows, size.x * 0.7f, 77,
                        Color::Hex(0x9d98a8));
            // Moss patches and a crack make it an old ruin rather than a wall of tiles.
            p.Poly(Ellipse({-h.x + 0.12f, h.y * 0.35f}, {0.1f, 0.28f}, 14), kMoss.WithAlpha(0.9f));
            p.Poly(Ellipse({h.x - 0.1f, -h.y * 0.5f}, {0.08f, 0.2f}, 14), kMoss.WithAlpha(0.9f));
            p.Strokes(
                {{0.05f, h.y * 0.2f}, {-0.04f, h.y * 0.08f}, {0.06f, -h.y * 0.06f}, {0.0f, -h.y * 0.16f}},
                0.03f, Color::Hex(0x4a4756));
            // The pale cap and dark foot come last so that they cover the stones' ends.
            p.Box({-h.x, h.y - 0.12f}, {h.x, h.y}, 0.05f, Color::Hex(0xb7b2c2));
            p.Box({-h.x, -h.y}, {h.x, -h.y + 0.1f}, 0.05f, Color::Hex(0x4a4756));
        },
        "Obstacle");
}

}  // namespace art
