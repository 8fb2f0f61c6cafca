/*
 * Checks drawing from the triangles of a DrawList up to the pixels of a rendered frame. The
 * geometry tests never touch a screen: they add up triangle areas, place centroids and follow the
 * runs of commands. The HeadlessRender tests get a fresh 320 x 240 backend each, render a list
 * into it and read the pixels back, so shapes, text, bitmaps and pictures are judged by what
 * shows. The tests on kept meshes, backdrops and renderers compare a result that may reuse earlier
 * work with one made from scratch. Those depend on the order of frames, since there is nothing to
 * reuse until a similar frame has been drawn.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/Draw.h"
#include "platform/Engine.h"
#include "platform/Render.h"
#include "platform/RenderBackend.h"

namespace eng {
namespace {

constexpr float kPi = 3.14159265f;

// Half the cross product of two edges; `i` is the position of the triangle's first index, not the
// triangle's number. The absolute value makes either winding count as positive: (0,0), (10,0),
// (10,10) gives |100| / 2 = 50.
double TriArea(const DrawList& dl, size_t i) {
    const auto& v = dl.vertices();
    const auto& x = dl.indices();
    Vec2 a = v[x[i]].pos, b = v[x[i + 1]].pos, c = v[x[i + 2]].pos;
    return std::fabs(Cross(b - a, c - a)) / 2;
}

// Each triangle counts in full, so a spot covered twice is added twice and a gap is missed from
// the sum. Comparing the total with the known area of a shape therefore finds both overlaps and
// holes.
double TotalArea(const DrawList& dl) {
    double sum = 0;
    for (size_t i = 0; i + 2 < dl.indices().size(); i += 3) sum += TriArea(dl, i);
    return sum;
}

// Even-odd test: a ray towards +x flips `in` at each edge it crosses. Comparing both ends with the
// same strict `>` counts a shared vertex once, and skips horizontal edges and repeated points,
// which would otherwise divide by zero. The winding makes no difference, and an empty outline
// holds nothing.
bool InsidePolygon(Vec2 p, const std::vector<Vec2>& poly) {
    bool in = false;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        Vec2 a = poly[i], b = poly[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    return in;
}

// Even vertices lie on the outer radius and odd ones on the inner, starting straight up at 90
// degrees. Star(5, 80, 30) gives ten vertices 36 degrees apart, with a dent between every two
// tips.
std::vector<Vec2> Star(int points, float outer, float inner) {
    std::vector<Vec2> s;
    for (int i = 0; i < 2 * points; ++i) {
        float a = kPi / 2 + i * kPi / points, r = i % 2 ? inner : outer;
        s.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return s;
}

// ---- DrawList geometry ----

TEST(DrawList, PolygonCoversItsAreaOnceInAnyWindingAndTransform) {
    // The areas are those of the untransformed outlines; the check scales them by each transform's
    // determinant.
    struct Case {
        const char* name;
        std::vector<Vec2> pts;
        double area;
    };
    // The star's area: ten triangles from the centre, each spanning outer and inner radius.
    double starArea = 10 * 0.5 * 80 * 30 * std::sin(kPi / 5);
    // Areas worked out by hand: the L is 40 x 10 plus 10 x 20, so 600. The notched shape is a 30 x
    // 20 block, 600, less a triangle of base 30 and height 15, 225, which leaves 375.
    const std::vector<Case> cases = {
        {"square", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 100},
        {"L", {{0, 0}, {40, 0}, {40, 10}, {10, 10}, {10, 30}, {0, 30}}, 600},
        {"star", Star(5, 80, 30), starArea},
        // A notch with collinear points along the bottom and a repeated closing point.
        {"notched", {{0, 0}, {10, 0}, {20, 0}, {30, 0}, {30, 20}, {15, 5}, {0, 20}, {0, 0}}, 375},
    };
    // Determinants 1, 4 and -1: unchanged, turned and doubled, and mirrored. The mirror reverses
    // the winding on screen, so together with the reversed outlines each shape arrives in both
    // windings by two different routes.
    const Affine transforms[] = {Affine{}, Affine::TRS({100, 50}, 30, {2, 2}), Affine{-1, 0, 0, 1, 300, 0}};
    for (const Case& c : cases) {
        for (bool reversed : {false, true}) {
            for (const Affine& xf : transforms) {
                SCOPED_TRACE(std::string(c.name) + (reversed ? " reversed" : "") + " det " +
                             std::to_string(xf.Det()));
                std::vector<Vec2> pts = c.pts;
                if (reversed) std::reverse(pts.begin(), pts.end());
                DrawList dl;
                dl.SetTransform(xf);
                dl.Polygon(pts, Color(1, 0, 0));
                // A transform scales area by the size of its determinant, whatever its sign: the
                // square's 100 becomes 400 under the doubling and stays 100 under the mirror. The
                // tolerance is a thousandth of the expected area, so it grows with the shape.
                EXPECT_NEAR(TotalArea(dl), c.area * std::fabs(xf.Det()), 1e-3 * c.area * std::fabs(xf.Det()));
                // Every triangle lies inside the outline (a concave part filled over would fail).
                std::vector<Vec2> screen;
                // The list stores vertices already transformed, so the outline has to go through
                // the same transform before the two can be compared.
                for (Vec2 p : pts) screen.push_back(xf.Apply(p));
                const auto& v = dl.vertices();
                const auto& ix = dl.indices();
                for (size_t i = 0; i + 2 < ix.size(); i += 3) {
                    // Collinear or repeated points may leave triangles with next to no area. Their
                    // centroids lie on the outline itself, where rounding decides whether the
                    // even-odd test says inside, so they are passed over.
                    if (TriArea(dl, i) < 1e-3) continue;
                    Vec2 centroid = (v[ix[i]].pos + v[ix[i + 1]].pos + v[ix[i + 2]].pos) / 3;
                    EXPECT_TRUE(InsidePolygon(centroid, screen)) << "triangle " << i / 3;
                }
            }
        }
    }
}

// Checks straight lines, caps, joins on left and right turns, and a point in the middle of a
// straight run, where a join must add nothing.
TEST(DrawList, StrokesCoverTheirShapeWithoutOverlap) {
    // Triangle areas add up to the stroke's area only if nothing is covered twice, which is what
    // keeps translucent strokes even.
    struct Case {
        // `width` is given before the transform and `area` after it, which is why tripling the
        // scale multiplies the expected area by nine.
        const char* name;
        Affine xf;
        std::vector<Vec2> pts;
        float width;
        bool caps;
        double area;  // in pixels
    };
    // `r` is half the stroke width of 40. `quarter` is the rounded outside of a right-angled
    // corner, about 314.
    const double r = 20, quarter = kPi * r * r / 4;
    const Affine mirror{-1, 0, 0, 1, 500, 0};
    // A 100 x 40 line covers 4000, and two round caps add one full circle of radius 20, about
    // 1257. In a corner the two legs make 8000, share a 20 x 20 square on the inside, 400, and
    // gain the quarter circle on the outside: 8000 - 400 + 314 = 7914. Turning the other way or
    // mirroring swaps the inner and outer sides but leaves the sum alone.
    const std::vector<Case> cases = {
        {"line", Affine{}, {{0, 0}, {100, 0}}, 40, false, 4000},
        {"line with caps", Affine{}, {{0, 0}, {100, 0}}, 40, true, 4000 + kPi * r * r},
        {"scaled line", Affine::TRS({0, 0}, 0, {3, 3}), {{0, 0}, {100, 0}}, 40, false, 9 * 4000},
        {"corner", Affine{}, {{0, 0}, {100, 0}, {100, 100}}, 40, false, 8000 - 400 + quarter},
        {"mirrored corner", mirror, {{0, 0}, {100, 0}, {100, 100}}, 40, false, 8000 - 400 + quarter},
        {"right turn", Affine{}, {{0, 0}, {100, 0}, {100, -100}}, 40, false, 8000 - 400 + quarter},
        {"straight run", Affine{}, {{0, 0}, {50, 0}, {100, 0}}, 40, false, 4000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawList dl;
        dl.SetTransform(c.xf);
        // Two points go through Line and longer runs through Polyline, so the table exercises both
        // calls against the same kind of expected area.
        if (c.pts.size() == 2)
            dl.Line(c.pts[0], c.pts[1], c.width, Color(), c.caps);
        else
            dl.Polyline(c.pts, c.width, Color(), c.caps);
        // Arcs are polygons slightly inside the true circle.
        EXPECT_NEAR(TotalArea(dl), c.area, 0.01 * c.area);
    }
}

// The number of vertices must depend on the radius after the transform: a circle of radius 20
// under a scale of 10 gets as many as one of radius 200 drawn directly. Choosing by the
// untransformed radius would leave enlarged circles with visible corners.
TEST(DrawList, CircleSmoothnessFollowsTheOnScreenRadius) {
    auto circle = [](const Affine& xf, float r) {
        DrawList dl;
        dl.SetTransform(xf);
        dl.Circle({5, 5}, r, Color());
        return dl;
    };
    DrawList tiny = circle(Affine{}, 2), big = circle(Affine{}, 200);
    DrawList scaled = circle(Affine::TRS({0, 0}, 0, {10, 10}), 20);
    EXPECT_LT(tiny.vertices().size() * 4, big.vertices().size());
    EXPECT_EQ(scaled.vertices().size(), big.vertices().size());
    EXPECT_NEAR(TotalArea(big), kPi * 200 * 200, 0.005 * kPi * 200 * 200);
    EXPECT_NEAR(TotalArea(scaled), kPi * 200 * 200, 0.005 * kPi * 200 * 200);
    // A ring is centred on its radius.
    DrawList ring;
    // Radius 100 and width 20 put the edges at 90 and 110, so the area is pi x (12100 - 8100),
    // about 12566.
    ring.Ring({0, 0}, 100, 20, Color());
    EXPECT_NEAR(TotalArea(ring), kPi * (110 * 110 - 90 * 90), 0.01 * kPi * (110 * 110 - 90 * 90));
}

// Shapes under the same clip share one command, while a change of clip or a text starts another.
// The calls below make five: the first rectangle with the circle, the clipped rectangle, the text,
// the rectangle after the text, and the unclipped one. The empty text adds none.
TEST(DrawList, CommandsFollowDrawingOrderAndClipChanges) {
    DrawList dl;
    dl.SetTransform(Affine::TRS({10, 20}, 0, {1, 1}));
    dl.Rect({0, 0}, {5, 5}, Color());
    dl.Circle({0, 0}, 3, Color());  // same clip: joins the first run
    dl.SetClip(0, 0, 50, 40);
    dl.Rect({0, 0}, {5, 5}, Color());
    TextItem t;
    t.text = "hi";
    t.pos = {1, 2};
    dl.Text(t);
    dl.Rect({0, 0}, {5, 5}, Color());
    dl.ClearClip();
    dl.Rect({0, 0}, {5, 5}, Color());
    t.text = "";
    dl.Text(t);  // nothing to draw

    const auto& cmds = dl.commands();
    ASSERT_EQ(cmds.size(), 5u);
    EXPECT_FALSE(cmds[0].isText);
    // A negative clip width marks a command without a clip.
    EXPECT_LT(cmds[0].clip[2], 0);
    EXPECT_EQ(cmds[1].clip[0], 10);  // the clip went through the transform
    EXPECT_EQ(cmds[1].clip[1], 20);
    EXPECT_EQ(cmds[1].clip[2], 50);
    EXPECT_EQ(cmds[1].clip[3], 40);
    EXPECT_TRUE(cmds[2].isText);
    // Text is placed by the transform in force when it is added: (1, 2) moved by (10, 20) gives
    // (11, 22).
    EXPECT_EQ(cmds[2].text.pos, Vec2(11, 22));
    EXPECT_EQ(cmds[2].clip[2], 50);
    EXPECT_EQ(cmds[3].clip[2], 50);
    EXPECT_LT(cmds[4].clip[2], 0);
    // Geometry runs tile the index buffer in order.
    size_t next = 0;
    // A text command uses no indices, so the geometry after it goes on exactly where the geometry
    // before it stopped. A gap or an overlap between runs would lose triangles or draw them twice.
    for (const auto& c : cmds) {
        if (c.isText) continue;
        EXPECT_EQ(c.firstIndex, next);
        next += c.indexCount;
    }
    EXPECT_EQ(next, dl.indices().size());

    // With the earlier move by (10, 20) still in place, the new rectangle would start there
    // instead of at (0, 0).
    dl.Clear();
    EXPECT_TRUE(dl.commands().empty());
    EXPECT_TRUE(dl.vertices().empty());
    dl.Rect({0, 0}, {1, 1}, Color());
    EXPECT_LT(dl.commands()[0].clip[2], 0);
    EXPECT_EQ(dl.vertices()[0].pos, Vec2(0, 0));  // transform reset too
}

// ---- headless backend ----

constexpr Color kClear{0, 0, 0.25f, 1};

// Alpha is left out of the comparison. The default tolerance is three steps of an 8-bit channel,
// enough for rounding in blending but far less than the difference between the test colours.
bool Near(Color a, Color b, float tol = 3 / 255.0f) {
    return std::fabs(a.r - b.r) <= tol && std::fabs(a.g - b.g) <= tol && std::fabs(a.b - b.b) <= tol;
}

std::string Str(Color c) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "(%.3f %.3f %.3f)", c.r, c.g, c.b);
    return buf;
}

// The bounds start inverted so that the first pixel found sets all four. With no ink they stay
// inverted, so a test has to check `count` before it trusts the box.
struct Ink {
    int count = 0, minX = 1 << 30, maxX = -1, minY = 1 << 30, maxY = -1;
    float maxR = 0, maxG = 0;
};

// Every test gets its own backend, so text and pixels kept by one cannot help or hide a failure in
// another. If creation fails, the assertion in SetUp keeps the test body from running on a null
// backend.
class HeadlessRender : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        backend = RenderBackend::Create(true, 320, 240, "test", error);
        ASSERT_TRUE(backend) << error;
    }

    // A failed read is recorded without stopping the test, and the returned -1 channels lie
    // outside the range of real colours, so no comparison with an expected colour passes by
    // accident.
    Color At(int x, int y) {
        Color c(-1, -1, -1);
        EXPECT_TRUE(backend->ReadPixel(x, y, c)) << x << "," << y;
        return c;
    }

    // Pixels that differ from the background colour.
    Ink InkOf(Color background) {
        // The tolerance of 8/255 leaves out the faintest edge pixels, so the box follows the
        // visible strokes. The brightest red and green are kept too, which lets a test read the
        // colour and alpha of a text from its solid parts.
        Ink ink;
        for (int y = 0; y < backend->height(); ++y)
            for (int x = 0; x < backend->width(); ++x) {
                Color c = At(x, y);
                if (Near(c, background, 8 / 255.0f)) continue;
                ++ink.count;
                ink.minX = std::min(ink.minX, x), ink.maxX = std::max(ink.maxX, x);
                ink.minY = std::min(ink.minY, y), ink.maxY = std::max(ink.maxY, y);
                ink.maxR = std::max(ink.maxR, c.r), ink.maxG = std::max(ink.maxG, c.g);
            }
        return ink;
    }

    // Draws the text alone on a plain screen, so that all ink belongs to it. The clear colour is
    // also the background for the count, so the text's colour has to differ from it.
    Ink DrawText(const TextItem& item, Color clear = Color(0, 0, 0)) {
        DrawList dl;
        dl.Text(item);
        backend->Render(dl, clear);
        return InkOf(clear);
    }

    std::unique_ptr<RenderBackend> backend;
};

// The yellow line is drawn through a mirror, which turns its triangles the other way round; it
// would vanish if triangles of one winding were dropped.
TEST_F(HeadlessRender, ShapesLandWherePlacedAlsoUnderAMirror) {
    const Color red(1, 0, 0), green(0, 1, 0), yellow(1, 1, 0);
    DrawList dl;
    dl.Rect({20, 20}, {80, 60}, red);
    dl.Circle({160, 120}, 30, green);
    // x -> 320 - x: the line from x 20..100 lands at 300..220.
    dl.SetTransform(Affine{-1, 0, 0, 1, 320, 0});
    dl.Line({20, 200}, {100, 200}, 8, yellow);
    backend->Render(dl, kClear);
    backend->Present();

    struct Probe {
        int x, y;
        Color want;
    };
    // Probes sit just inside and just outside each edge. The rectangle owns columns 20 to 79 and
    // rows 20 to 59, so (79, 59) is red and (80, 40) is not. The circle reaches 30 pixels: 25 away
    // is green, 35 is clear. The line is 8 wide with round ends of radius 4, so 302 is still
    // yellow and 306 is not. (60, 200) is where the line would be without the mirror.
    const Probe probes[] = {
        {50, 40, red},      {20, 20, red},      {79, 59, red},      {80, 40, kClear},   {50, 60, kClear},
        {10, 10, kClear},   {160, 120, green},  {185, 120, green},  {160, 95, green},   {195, 120, kClear},
        {260, 200, yellow}, {302, 200, yellow}, {218, 200, yellow}, {260, 203, yellow}, {260, 206, kClear},
        {60, 200, kClear},  {306, 200, kClear},
    };
    for (const Probe& p : probes) {
        Color c = At(p.x, p.y);
        EXPECT_TRUE(Near(c, p.want)) << "at " << p.x << "," << p.y << " got " << Str(c) << " want "
                                     << Str(p.want);
    }
    Color c;
    // Column 320 is one past the last, 319. A read outside the screen reports false instead of
    // giving a neighbouring pixel.
    EXPECT_FALSE(backend->ReadPixel(320, 0, c));
    EXPECT_FALSE(backend->ReadPixel(0, -1, c));
}

TEST_F(HeadlessRender, TranslucentShapesBlendOnceAcrossTheirTriangles) {
    // Fans, strips and stroke joins share edges; a pixel covered twice would come out brighter.
    const Color half(1, 1, 1, 0.5f);
    DrawList dl;
    // Half-transparent white over black gives 0.5; a second layer would give 0.75, far beyond the
    // tolerance.
    dl.RoundedRect({10, 10}, {110, 110}, 30, half);
    dl.Polyline({{150, 20}, {250, 20}, {250, 120}, {180, 200}}, 30, half);
    dl.Ring({60, 180}, 40, 30, half);
    backend->Render(dl, Color(0, 0, 0));
    const Color once(0.5f, 0.5f, 0.5f);
    // Counts the wrong pixels of a block, both ends included, so that a bad seam gives one failure
    // with a number rather than one for each pixel.
    auto check = [&](const char* what, int x0, int y0, int x1, int y1) {
        int bad = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                if (!Near(At(x, y), once)) ++bad;
        EXPECT_EQ(bad, 0) << what;
    };
    // The blocks stay clear of the outlines, where edge pixels may be only partly covered. The
    // ring, for example, spans 25 to 55 pixels from its centre, and the farthest pixel of its
    // block is about 51 away.
    check("rounded rect across", 12, 40, 108, 80);
    check("rounded rect along", 40, 12, 80, 108);
    check("rounded rect corner", 20, 20, 30, 30);
    check("first segment", 150, 10, 240, 30);
    check("corner", 238, 10, 258, 30);
    check("second segment", 240, 30, 260, 110);
    check("ring", 50, 212, 70, 230);
    EXPECT_TRUE(Near(At(60, 180), Color(0, 0, 0)));  // the ring's hole
}

TEST_F(HeadlessRender, GradientAndClip) {
    DrawList dl;
    dl.GradientRect({0, 0}, {100, 240}, Color(1, 0, 0), Color(0, 0, 1));
    // The clip covers 150 to 250 across and 50 to 150 up, and the circle's centre is its lower
    // left corner, so just a quarter of the circle may show. The probes at (140, 60) and (160, 40)
    // lie within the circle but outside the clip.
    dl.SetClip(150, 50, 100, 100);
    dl.Circle({150, 50}, 80, Color(0, 1, 0));
    dl.ClearClip();
    dl.Rect({300, 0}, {320, 20}, Color(1, 1, 1));
    backend->Render(dl, Color(0, 0, 0));
    EXPECT_TRUE(Near(At(50, 0), Color(1, 0, 0), 0.02f)) << Str(At(50, 0));
    EXPECT_TRUE(Near(At(50, 239), Color(0, 0, 1), 0.02f)) << Str(At(50, 239));
    // Row 120 is half-way up the 240 rows, so red and blue are mixed evenly there.
    EXPECT_TRUE(Near(At(50, 120), Color(0.5f, 0, 0.5f), 0.02f)) << Str(At(50, 120));
    EXPECT_TRUE(Near(At(160, 60), Color(0, 1, 0)));
    EXPECT_TRUE(Near(At(140, 60), Color(0, 0, 0)));  // left of the clip
    EXPECT_TRUE(Near(At(160, 40), Color(0, 0, 0)));  // below the clip
    EXPECT_TRUE(Near(At(310, 10), Color(1, 1, 1)));  // the clip ended
}

TEST_F(HeadlessRender, TextIsAlignedAroundItsAnchor) {
    struct Case {
        TextAlign align;
        float inkLeft, inkRight;  // expected ink span relative to the anchor, given the width w
    };
    TextItem item;
    item.text = "Hamza";
    item.sizePx = 24;
    item.pos = {160, 120};
    item.color = Color(1, 1, 1);
    float w = backend->MeasureText(item.text, item.sizePx, false);
    // A width near zero would let the three alignments pass without telling them apart.
    ASSERT_GT(w, 40);
    const Case cases[] = {
        {TextAlign::Left, 0, w}, {TextAlign::Center, -w / 2, w / 2}, {TextAlign::Right, -w, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.align));
        item.align = c.align;
        Ink ink = DrawText(item);
        ASSERT_GT(ink.count, 50);
        // Letters do not fill their advance width to the edge, so the ink may fall a few pixels
        // short of the measured span.
        EXPECT_NEAR(ink.minX, 160 + c.inkLeft, 4);
        EXPECT_NEAR(ink.maxX, 160 + c.inkRight, 4);
        // "Hamza" has no descender: its ink sits a little above the line's middle, within a third
        // of the size.
        EXPECT_NEAR((ink.minY + ink.maxY) / 2.0, 120, item.sizePx / 3);
    }
}

// A capital with a mark above (Ä, È, İ) reaches above the font's ascent; the word still stands on
// the same baseline as the word without the mark, in both weights and at several sizes.
TEST_F(HeadlessRender, WordsWithMarksAboveTheirCapitalsStandOnTheSameBaseline) {
    struct Case {
        const char* plain;
        const char* marked;
    };
    const Case cases[] = {{"BOGEN", "B\u00D6GEN"},
                          {"FLECHES", "FL\u00C8CHES"},
                          {"YENI", "YEN\u0130"},
                          {"EGALITE", "\u00C9GALIT\u00C9"}};
    for (const Case& c : cases)
        for (bool bold : {false, true})
            for (float size : {24.0f, 40.0f}) {
                SCOPED_TRACE(std::string(c.marked) + (bold ? " bold " : " regular ") + std::to_string(size));
                TextItem item;
                item.sizePx = size;
                item.pos = {160, 120};
                item.color = Color(1, 1, 1);
                item.bold = bold;
                item.text = c.plain;
                const Ink plain = DrawText(item);
                item.text = c.marked;
                const Ink marked = DrawText(item);
                // Two empty drawings would share the same starting `minY` and pass the baseline
                // check, so there must be ink first.
                ASSERT_GT(plain.count, 50);
                // Read-back rows count up from the bottom: the feet of the letters stay, the mark
                // reaches higher.
                EXPECT_EQ(marked.minY, plain.minY);
                EXPECT_GT(marked.maxY, plain.maxY);
            }
}

TEST_F(HeadlessRender, TextColourAlphaAndBoldAreHonoured) {
    TextItem item;
    item.text = "MMMM";
    item.sizePx = 30;
    item.pos = {160, 120};
    item.color = Color(1, 0, 0, 0.5f);
    Ink ink = DrawText(item);
    ASSERT_GT(ink.count, 50);
    // Solid parts of red at alpha 0.5 over black reach 0.5. Green has to stay exactly 0, which
    // shows that the item's colour is used and not a white glyph.
    EXPECT_NEAR(ink.maxR, 0.5f, 0.03f);
    EXPECT_EQ(ink.maxG, 0);
    item.color = Color(1, 1, 1);
    Ink regular = DrawText(item);
    item.bold = true;
    Ink bold = DrawText(item);
    EXPECT_GT(bold.count, regular.count * 1.1);
    // The game's face keeps one advance width in both weights, so bold measures no narrower.
    EXPECT_GE(backend->MeasureText(item.text, 30, true), backend->MeasureText(item.text, 30, false));
}

// The text measures more than 200 pixels on one line and is broken at 100. The whole block, not
// its first line, has to be centred on the anchor, or longer texts would drift off their place as
// lines are added.
TEST_F(HeadlessRender, WrappedTextStacksLinesAroundTheMiddle) {
    TextItem item;
    item.text = "one two three four five six seven";
    item.sizePx = 20;
    item.pos = {160, 120};
    item.color = Color(1, 1, 1);
    item.maxWidthPx = 100;
    ASSERT_GT(backend->MeasureText(item.text, 20, false), 200);
    Ink ink = DrawText(item);
    EXPECT_LE(ink.maxX - ink.minX, 100);
    EXPECT_GT(ink.maxY - ink.minY, 3 * 20);  // at least three lines
    EXPECT_NEAR((ink.minY + ink.maxY) / 2.0, 120, 10);
    EXPECT_NEAR((ink.minX + ink.maxX) / 2.0, 160, 10);
}

// Letters one by one side by side name one thing (the keys W A S D) and keep to one line, at any
// width the text is broken at, and no line starts with a dash; a letter among words breaks as a
// word does.
TEST_F(HeadlessRender, WrappingKeepsARunOfSingleLettersOnOneLineAndADashBehindItsWord) {
    const std::string text = "aim with W A S D \u2014 space shoots";
    const float full = backend->MeasureText(text, 20, false);
    bool sawBreak = false;
    // Starts one pixel too narrow for the full line and shrinks in steps of 3, so the break passes
    // through many places in the sentence, including those beside the letters and the dash.
    for (float w = full - 1; w > backend->MeasureText("shoots", 20, false); w -= 3) {
        const std::vector<std::string> lines = backend->Lines(text, 20, false, w);
        sawBreak = sawBreak || lines.size() > 1;
        // A run torn apart would be found in no line and give 0, so exactly one line must hold all
        // four letters.
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [](const std::string& l) { return l.find("W A S D") != std::string::npos; }),
                  1)
            << "at " << w << " px: \"" << lines.front() << "\" ...";
        for (const std::string& l : lines)
            EXPECT_NE(l.rfind("\u2014", 0), 0u) << "at " << w << " px: \"" << l << "\"";
    }
    // Without at least one real break, the checks in the loop would have proved nothing.
    EXPECT_TRUE(sawBreak);
    // The limit is exactly the width of "press A", so this also shows that a line which just fits
    // is not broken earlier.
    const std::vector<std::string> lines =
        backend->Lines("press A now", 20, false, backend->MeasureText("press A", 20, false));
    EXPECT_EQ(lines, (std::vector<std::string>{"press A", "now"}));
}

TEST_F(HeadlessRender, ArabicPresentationFormsRender) {
    // "marhaba" already shaped, in display order.
    const std::string word = "\uFE8E\uFE92\uFEA3\uFEAE\uFEE3";
    // The shaped word is the yardstick for the measurements below: a zero-width character must add
    // nothing at all, while digits from the other font must add more than 20 pixels.
    float w = backend->MeasureText(word, 28, false);
    EXPECT_GT(w, 30);
    // Lam-alef shaping leaves zero-width placeholders behind; they must not take room.
    EXPECT_EQ(backend->MeasureText(word + "\uFEFF", 28, false), w);
    // Mixed runs: Latin digits and Arabic in one line, each in its own font.
    EXPECT_GT(backend->MeasureText(word + " 42", 28, false), w + 20);

    TextItem item;
    item.text = word;
    item.sizePx = 28;
    item.pos = {160, 120};
    item.color = Color(1, 1, 1);
    Ink ink = DrawText(item);
    EXPECT_GT(ink.count, 80);
    // Ink as wide as the measurement shows that measuring and drawing treat the shaped letters
    // alike; layout relies on the measured width alone.
    EXPECT_NEAR(ink.maxX - ink.minX, w, 6);
    item.text = word + " Score 42";
    Ink mixed = DrawText(item);
    EXPECT_GT(mixed.count, ink.count + 80);
}

TEST_F(HeadlessRender, ResizeKeepsTextWorkingAndScreenshotsMatchTheScreen) {
    TextItem item;
    item.text = "Resize";
    item.pos = {100, 50};
    item.color = Color(1, 1, 1);
    ASSERT_GT(DrawText(item).count, 50);
    backend->Resize(200, 100);
    EXPECT_EQ(backend->width(), 200);
    EXPECT_EQ(backend->height(), 100);
    // The cached text of the old screen must not be reused on the new one.
    Ink ink = DrawText(item);
    EXPECT_GT(ink.count, 50);
    EXPECT_LT(ink.maxY, 100);
    Color c;
    // (199, 99) is the last pixel of the new size. (200, 50) was valid on the old 320-wide screen
    // and must be refused now.
    EXPECT_TRUE(backend->ReadPixel(199, 99, c));
    EXPECT_FALSE(backend->ReadPixel(200, 50, c));

    // The process number in the name keeps test processes running side by side from overwriting
    // each other's file.
    auto path = std::filesystem::temp_directory_path() / ("draw_test_" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(backend->SaveScreenshot(path.string()));
    std::ifstream in(path, std::ios::binary);
    // A PNG opens with an 8-byte signature whose second to fourth bytes spell its name. The first
    // chunk's length and type take 8 more, then come width at byte 16 and height at byte 20, so 24
    // bytes are enough to read the size.
    std::vector<unsigned char> head(24);
    in.read(reinterpret_cast<char*>(head.data()), 24);
    ASSERT_EQ(in.gcount(), 24);
    EXPECT_EQ(std::string(head.begin() + 1, head.begin() + 4), "PNG");
    // PNG stores its numbers with the highest byte first: the width 200 is the bytes 0, 0, 0, 200.
    auto be32 = [&](int at) {
        return head[at] << 24 | head[at + 1] << 16 | head[at + 2] << 8 | head[at + 3];
    };
    EXPECT_EQ(be32(16), 200);
    EXPECT_EQ(be32(20), 100);
    std::filesystem::remove(path);
}

TEST_F(HeadlessRender, ManyDistinctLabelsCycleThroughTheCache) {
    // More labels than the cache holds: old ones are dropped and made again when needed.
    TextItem item;
    item.pos = {160, 120};
    item.color = Color(1, 1, 1);
    item.sizePx = 12;
    DrawList dl;
    // Six frames of 120 new numbers make 720 different labels. "0" belongs to the first frame and
    // is asked for again after the last, when its cached text is long out of use.
    for (int frame = 0; frame < 6; ++frame) {
        dl.Clear();
        for (int i = 0; i < 120; ++i) {
            item.text = std::to_string(frame * 120 + i);
            dl.Text(item);
        }
        backend->Render(dl, Color(0, 0, 0));
    }
    item.text = "0";
    EXPECT_GT(DrawText(item).count, 10);
}

TEST(RenderBackendFonts, AMissingOrBrokenFontFileIsNamed) {
    // The font paths are shared by all backends, so they are put back at the end; otherwise later
    // tests would fail to create theirs. The checks in the loop do not stop the test, so a failure
    // still reaches the restore.
    const FontPaths saved = RenderBackend::fontPaths();
    auto junk =
        std::filesystem::temp_directory_path() / ("not_a_font_" + std::to_string(::getpid()) + ".ttf");
    std::ofstream(junk) << "this is not a font";
    // Slots 0 to 3 each replace one of the four paths with a file that does not exist. Slot 4 uses
    // the Arabic path again, this time with a file that exists but holds no font. The error has to
    // name the bad path each time, so a user can tell which file to replace.
    for (int slot = 0; slot < 5; ++slot) {
        FontPaths p = saved;
        std::string bad = "/nonexistent/Missing-" + std::to_string(slot) + ".ttf";
        std::string* target[] = {&p.latin, &p.latinBold, &p.arabic, &p.arabicBold, &p.arabic};
        if (slot == 4) bad = junk.string();
        *target[slot] = bad;
        RenderBackend::SetFontPaths(p);
        std::string error;
        auto b = RenderBackend::Create(true, 64, 64, "t", error);
        EXPECT_EQ(b, nullptr) << bad;
        EXPECT_NE(error.find(bad), std::string::npos) << error;
    }
    RenderBackend::SetFontPaths(saved);
    std::filesystem::remove(junk);
    std::string error;
    // Shows that a failed creation leaves nothing behind that stops a later one with good paths.
    EXPECT_NE(RenderBackend::Create(true, 64, 64, "t", error), nullptr) << error;
}

TEST_F(HeadlessRender, ABitmapPictureIsDrawnWhereItsPictureStandsAndAShortOneNotAtAll) {
    // Two pixels, red then blue, top row first; the picture's 100 pixels per unit make it 0.02
    // units wide, drawn here through a scale that stretches it over 160 x 80 screen pixels.
    std::vector<unsigned char> px{255, 0, 0, 255, 0, 0, 255, 255};
    auto bitmap = std::make_shared<Bitmap>(2, 1, px);
    auto pic = Picture::FromBitmap(bitmap);
    EXPECT_FLOAT_EQ(pic->extent.x, 0.02f);
    DrawList dl;
    // The scale of 8000 turns 0.02 x 0.01 units into 160 x 80 pixels around (160, 120): columns 80
    // to 240, rows 80 to 160. The seam between red and blue falls on column 160.
    dl.SetTransform(Affine::TRS({160, 120}, 0, {8000, 8000}));
    pic->Draw(dl, Color(1, 1, 1));
    // Pixels that do not fill their stated size make an empty bitmap, which draws nothing.
    dl.SetTransform(Affine{});
    // A 4 x 4 bitmap needs 64 bytes and gets 8. Its place covers (10, 10), which therefore has to
    // stay black.
    dl.Image(std::make_shared<Bitmap>(4, 4, px), {0, 0}, {50, 50}, Color(1, 1, 1));
    backend->Render(dl, Color(0, 0, 0));
    // The left and right probes are 60 pixels from the seam, where the two colours cannot mix.
    // (160, 170) lies 10 pixels above the picture's upper edge.
    Color left = At(100, 120), right = At(220, 120), outside = At(160, 170), corner = At(10, 10);
    EXPECT_GT(left.r, 0.9f) << Str(left);
    EXPECT_LT(left.b, 0.1f) << Str(left);
    EXPECT_GT(right.b, 0.9f) << Str(right);
    EXPECT_LT(right.r, 0.1f) << Str(right);
    EXPECT_TRUE(Near(outside, Color(0, 0, 0), 0.02f)) << Str(outside);
    EXPECT_TRUE(Near(corner, Color(0, 0, 0), 0.02f)) << Str(corner);
}

// A picture with every kind of shape, untinted parts and a concave outline.
Picture EveryShape() {
    Picture p;
    // The point (0, 0.2) pulls the top edge down into a dent, which a simple fan from one corner
    // could fill over.
    p.Poly({{-1, -1}, {1, -1}, {1, 1}, {0, 0.2f}, {-1, 1}}, Color(0.9f, 0.3f, 0.2f));
    p.Disc({0.4f, 0.5f}, 0.35f, Color(0.2f, 0.7f, 0.3f, 0.8f));
    p.Circle({-0.5f, -0.3f}, 0.3f, 0.08f, Color(0.1f, 0.2f, 0.9f), false);
    p.Stroke({-1, 0.8f}, {0.9f, -0.7f}, 0.1f, Color(1, 1, 0.2f));
    p.Strokes({{-0.9f, -0.9f}, {-0.2f, -0.4f}, {0.3f, -0.9f}, {0.9f, -0.2f}}, 0.07f, Color(0.8f, 0.2f, 0.8f));
    p.Box({0.3f, -0.6f}, {0.9f, -0.1f}, 0.12f, Color(0.3f, 0.9f, 0.9f, 0.6f));
    return p;
}

// Pixels of the screen that differ by more than tolerance in any channel.
int Differing(const std::vector<Color>& a, const std::vector<Color>& b, float tolerance) {
    // Pairs pixels by position, so both lists must come from screens of the same size read with
    // the same step.
    int n = 0;
    for (size_t i = 0; i < a.size(); ++i) n += !Near(a[i], b[i], tolerance);
    return n;
}

TEST_F(HeadlessRender, KeptMeshesDrawWhatTessellatingEveryFrameDraws) {
    const Picture pic = EveryShape();
    // Draws one frame by either route and samples every second pixel in both directions, 160 x 120
    // = 19200 samples, which keeps the many single reads affordable.
    auto frame = [&](const Affine& xf, Color tint, bool kept) {
        DrawList dl;
        dl.SetTransform(xf);
        kept ? pic.Draw(dl, tint) : pic.DrawTessellated(dl, tint);
        backend->Render(dl, Color(0.1f, 0.1f, 0.1f));
        std::vector<Color> px;
        for (int y = 0; y < backend->height(); y += 2)
            for (int x = 0; x < backend->width(); x += 2) px.push_back(At(x, y));
        return px;
    };
    struct Case {
        const char* what;
        Affine xf;
        Color tint;
    };
    const Case cases[] = {
        {"moved and scaled", Affine::TRS({160, 120}, 0, {90, 90}), Color(1, 1, 1)},
        {"turned, tinted, translucent", Affine::TRS({150, 110}, 33, {70, 70}), Color(0.5f, 1, 0.8f, 0.7f)},
        {"mirrored", Affine::TRS({170, 125}, -20, {-80, 80}), Color(1, 1, 1)},
        {"small", Affine::TRS({60, 60}, 10, {9, 9}), Color(1, 1, 1)},
        {"stretched", Affine::TRS({160, 120}, 0, {120, 40}), Color(1, 1, 1)},
    };
    for (const Case& c : cases) {
        // Drawn twice from its meshes: the second time they come from the cache.
        frame(c.xf, c.tint, true);
        // The allowance is one sample in 200, so 96 of the 19200. A missing or misplaced shape
        // would change far more than that.
        std::vector<Color> kept = frame(c.xf, c.tint, true), direct = frame(c.xf, c.tint, false);
        // Curves may come out a little finer from a mesh made for the top of the scale's level of
        // detail: only pixels whose centres lie on an edge may change.
        EXPECT_LE(Differing(kept, direct, 0.02f), static_cast<int>(kept.size() / 200)) << c.what;
    }
}

TEST_F(HeadlessRender, ACopiedPictureDrawsItsOwnShapesNotTheOriginalsMeshes) {
    // The original is drawn before it is copied so that it already has meshes. If the copy took
    // them over, the changes to its shapes would not show.
    Picture original;
    original.Box({-1, -1}, {1, 1}, 0, Color(1, 0, 0));
    DrawList dl;
    dl.SetTransform(Affine::TRS({160, 120}, 0, {40, 40}));
    original.Draw(dl, Color(1, 1, 1));
    Picture copy = original;
    copy.shapes[0].color = Color(0, 0, 1);
    copy.shapes[0].points = {{-2, -1}, {2, 1}};
    // Clear also resets the transform, so it is set again before the copy is drawn.
    dl.Clear();
    dl.SetTransform(Affine::TRS({160, 120}, 0, {40, 40}));
    copy.Draw(dl, Color(1, 1, 1));
    backend->Render(dl, Color(0, 0, 0));
    // The copy's box reaches 2 units, 80 pixels, to each side, the original's just 40. Column 230
    // is therefore blue only if the copy was tessellated from its own points.
    Color centre = At(160, 120), wide = At(160 + 70, 120);
    EXPECT_GT(centre.b, 0.9f) << Str(centre);
    EXPECT_LT(centre.r, 0.1f) << Str(centre);
    EXPECT_GT(wide.b, 0.9f) << Str(wide);
}

// The headless screen keeps the pixels of a backdrop that stays the same from frame to frame; what
// it shows must be what drawing everything again shows, also when the backdrop changes a little.
TEST_F(HeadlessRender, AKeptBackdropShowsWhatDrawingItAgainShows) {
    // Draws from back to front with the steady things first: sky, hills and sun, then the number
    // and the hero that move. A backdrop can be kept only as far as the list's start stays the
    // same, so this order is what gives the test something to keep.
    auto frame = [](float sunX, Color sky, float heroX) {
        DrawList dl;
        dl.GradientRect({0, 0}, {320, 240}, sky, Color(0.9f, 0.9f, 1));
        for (int i = 0; i < 40; ++i)
            dl.Circle({8.0f * i, 60 + 3.0f * (i % 5)}, 14, Color(0.2f, 0.6f, 0.2f, 0.8f));
        dl.Circle({sunX, 200}, 25, Color(1, 0.9f, 0.4f, 0.7f));
        dl.Text({"7", {heroX - 60, 220}, 20, Color(1, 1, 1)});  // moves with the hero
        dl.Rect({heroX, 80}, {heroX + 30, 150}, Color(0.8f, 0.1f, 0.1f));
        return dl;
    };
    auto pixels = [](RenderBackend& b) {
        std::vector<Color> px;
        for (int y = 0; y < b.height(); ++y)
            for (int x = 0; x < b.width(); ++x) {
                Color c;
                b.ReadPixel(x, y, c);
                px.push_back(c);
            }
        return px;
    };
    const Color sky(0.3f, 0.5f, 0.9f);
    struct Case {
        const char* what;
        DrawList list;
    };
    // The cases run in turn on one backend, so each is a change from the frame before it. The
    // sun's half pixel and the sky's slightly weaker blue are small on purpose: a careless
    // comparison would take them for the same backdrop.
    const Case cases[] = {
        {"the same backdrop, the hero moved", frame(250, sky, 120)},
        {"the same backdrop again", frame(250, sky, 140)},
        {"the sun moved a little", frame(250.5f, sky, 140)},
        {"another sky", frame(250.5f, Color(0.3f, 0.5f, 0.8f), 140)},
    };
    // Two frames first, so the backdrop is kept from the second on.
    backend->Render(frame(250, sky, 100), Color(0, 0, 0));
    backend->Render(frame(250, sky, 110), Color(0, 0, 0));
    for (const Case& c : cases) {
        backend->Render(c.list, Color(0, 0, 0));
        std::string error;
        // A new backend has no earlier frame to keep, so it has to draw the whole list and serves
        // as the reference.
        auto fresh = RenderBackend::Create(true, backend->width(), backend->height(), "fresh", error);
        ASSERT_TRUE(fresh) << error;
        fresh->Render(c.list, Color(0, 0, 0));
        // 0.002 is less than one step of an 8-bit channel, about 0.004, so the two screens must
        // agree exactly.
        EXPECT_EQ(Differing(pixels(*backend), pixels(*fresh), 0.002f), 0) << c.what;
    }
}

// A small world for the frame-to-frame keeping of drawn renderers: a sky drawn by code, hills and
// a sun as pictures, and a hero in front. Stage says how it stands; Apply puts that on the objects.
struct Stage {
    Color sky{0.3f, 0.5f, 0.9f};
    Vec3 hillsAt{0, -2, 0};
    Color hillsTint{1, 1, 1};
    // Not owned: the material has to outlive every World that uses it.
    const Material* hillsMaterial = nullptr;
    bool otherHills = false;  // the same number of shapes, another picture
    bool noHills = false;
    bool sunShown = true, sunEnabled = true;
    // Between the hills at -6 and the hero in front; -7 puts the sun behind the hills but still
    // before the sky at -10.
    int sunOrder = -5;
    float sunTurn = 0;
    Vec3 cameraAt{0, 0, -10};
    float heroX = 0;
};

// The colour changes nothing about the number or places of the discs, so two of these pictures
// have equally many vertices and only their contents tell them apart.
PictureRef Hills(Color c) {
    auto p = std::make_shared<Picture>();
    for (int i = 0; i < 30; ++i) p->Disc({-8 + 0.55f * i, 0.4f * (i % 4)}, 1, c);
    return p;
}

// An engine with one scene that can be brought to any Stage, either step by step or from the
// start. The scene's functions hold `this`, so a World has to stay where it was built and must not
// be moved.
struct World {
    Stage stage;
    std::unique_ptr<Engine> engine;
    Object *camera = nullptr, *hills = nullptr, *sun = nullptr, *hero = nullptr;
    PictureRef hillsA = Hills(Color(0.2f, 0.6f, 0.2f)), hillsB = Hills(Color(0.3f, 0.5f, 0.2f));

    explicit World(const Stage& s) : stage(s) {
        Engine::Options o;
        o.width = 320, o.height = 240;
        engine = std::make_unique<Engine>(o);
        // The object pointers are null until this function has run. The constructor therefore
        // loads the scene and applies the pending load before it calls Apply, which uses them all.
        engine->RegisterScene("S", [this](Engine& e) {
            camera = e.CreateObject("Camera");
            camera->Add<Camera>();
            auto* sky = e.CreateObject("Sky")->Add<CustomRenderer>();
            sky->sortingOrder = -10;
            // Reads the stage whenever the sky is drawn, so a new sky colour takes effect without
            // Apply. No setter announces the change; it can be noticed only from what the function
            // draws.
            sky->draw = [this](DrawList& dl) {
                dl.GradientRect({-20, -8}, {20, 8}, stage.sky, Color(1, 1, 1));
            };
            hills = e.CreateObject("Hills");
            hills->Add<PictureRenderer>()->sortingOrder = -6;
            sun = e.CreateObject("Sun");
            auto* sr = sun->Add<PictureRenderer>();
            auto disc = std::make_shared<Picture>();
            disc->Disc({0, 0}, 1.5f, Color(1, 0.9f, 0.4f, 0.7f))
                .Box({-1, -0.2f}, {1, 0.2f}, 0.1f, Color(1, 1, 1));
            sr->picture = disc;
            hero = e.CreateObject("Hero");
            auto* hr = hero->Add<PictureRenderer>();
            // The hero shares the sun's picture and differs by colour and place, so what is kept
            // for one renderer must not be taken for the other.
            hr->picture = disc;
            hr->color = Color(0.8f, 0.1f, 0.1f);
        });
        engine->LoadScene("S");
        engine->ApplyPendingScene();
        Apply();
    }
    // Sets every property each time, also those that have not changed. Setting an equal value must
    // not count as a change, or nothing would be kept from frame to frame.
    void Apply() {
        camera->SetPosition(stage.cameraAt);
        hills->SetPosition(stage.hillsAt);
        auto* hr = hills->Get<PictureRenderer>();
        // A missing picture takes precedence over the choice between the two hills.
        hr->picture = stage.noHills ? nullptr : stage.otherHills ? hillsB : hillsA;
        hr->color = stage.hillsTint;
        hr->material = stage.hillsMaterial;
        sun->SetActive(stage.sunShown);
        sun->Get<PictureRenderer>()->SetEnabled(stage.sunEnabled);
        sun->Get<PictureRenderer>()->sortingOrder = stage.sunOrder;
        sun->SetPosition({3, 3, 0});
        sun->SetRotation(stage.sunTurn);
        hero->SetPosition({stage.heroX, -1, 0});
    }
    // Returns the engine's own list and not a copy, so the World has to live as long as the
    // reference is used.
    const DrawList& Build() {
        engine->BuildDrawList();
        return *engine->lastDrawList();
    }
};

// The sizes are compared first because the loop and the byte comparison run over both lists with
// the length of the first. Vertices must match bit for bit, with no tolerance; commands are
// compared by kind and number of indices.
bool SameList(const DrawList& a, const DrawList& b) {
    if (a.vertices().size() != b.vertices().size() || a.indices() != b.indices() ||
        a.commands().size() != b.commands().size())
        return false;
    for (size_t i = 0; i < a.commands().size(); ++i)
        if (a.commands()[i].indexCount != b.commands()[i].indexCount ||
            a.commands()[i].isText != b.commands()[i].isText)
            return false;
    return std::memcmp(a.vertices().data(), b.vertices().data(), a.vertices().size() * sizeof(Vertex)) == 0;
}

// Whatever changed since last frame, the list that keeps last frame's triangles is the one built
// from nothing.
TEST(KeptRenderers, AFrameBuiltOnTheLastOneIsTheFrameBuiltAfresh) {
    // Static, so that the case's function can point to it without a capture and it outlives each
    // World.
    static const Material warm{"warm", Color(1, 0.8f, 0.6f)};
    struct Case {
        const char* what;
        std::function<void(Stage&)> change;
    };
    const Case cases[] = {
        {"nothing but the hero", [](Stage& s) { s.heroX = 1; }},
        {"the sky's colour", [](Stage& s) { s.sky = Color(0.3f, 0.5f, 0.8f); }},
        {"hills moved a little", [](Stage& s) { s.hillsAt.x += 0.01f; }},
        {"hills tinted", [](Stage& s) { s.hillsTint = Color(1, 1, 1, 0.5f); }},
        {"hills given a material", [](Stage& s) { s.hillsMaterial = &warm; }},
        {"hills swapped for a picture of as many shapes", [](Stage& s) { s.otherHills = true; }},
        {"hills' picture taken away", [](Stage& s) { s.noHills = true; }},
        {"sun hidden", [](Stage& s) { s.sunShown = false; }},
        {"sun's renderer switched off", [](Stage& s) { s.sunEnabled = false; }},
        {"sun drawn before the hills", [](Stage& s) { s.sunOrder = -7; }},
        {"sun turned", [](Stage& s) { s.sunTurn = 10; }},
        {"camera moved", [](Stage& s) { s.cameraAt.y = 0.5f; }},
    };
    for (const Case& c : cases) {
        World kept{Stage{}};
        // The first frame has nothing before it. Only the second can find its start unchanged, so
        // two are built before the change.
        kept.Build();
        const DrawList& before = kept.Build();
        ASSERT_GT(before.unchangedIndices(), 0u) << "the backdrop is kept from frame to frame";
        // The change starts from a default Stage, the state `kept` was built with. One world gets
        // it as a change between frames, the other is built with it, and both have to end in the
        // same list.
        Stage changed;
        c.change(changed);
        kept.stage = changed;
        kept.Apply();
        const DrawList& after = kept.Build();
        World fresh{changed};
        EXPECT_TRUE(SameList(after, fresh.Build())) << c.what;
        if (std::string(c.what) == "nothing but the hero") {
            EXPECT_EQ(after.unchangedIndices(), before.unchangedIndices()) << "sky, hills and sun are kept";
        }
    }
}

// The headless screen trusts a list's word that its start is unchanged: the pixels must still be
// those of drawing the whole list, whatever changed behind the hero.
TEST_F(HeadlessRender, AKeptBackdropTrustedFromTheEngineShowsTheFrame) {
    auto pixels = [](RenderBackend& b) {
        std::vector<Color> px;
        for (int y = 0; y < b.height(); y += 2)
            for (int x = 0; x < b.width(); x += 2) {
                Color c;
                b.ReadPixel(x, y, c);
                px.push_back(c);
            }
        return px;
    };
    World w{Stage{}};
    const Color clear(0, 0, 0);
    // Three frames in which only the hero moves, from 0 to 1, let the backend settle on a kept
    // backdrop before the cases disturb it.
    for (int f = 0; f < 3; ++f) {
        w.stage.heroX = 0.5f * f;
        w.Apply();
        backend->Render(w.Build(), clear);
    }
    struct Case {
        const char* what;
        std::function<void(Stage&)> change;
    };
    // Each change is made to the stage the last case left, so they add up: the hero goes from 1 to
    // 1.5 and then 2. "The same again" changes nothing, a frame that could be kept entirely.
    const Case cases[] = {
        {"the hero moved", [](Stage& s) { s.heroX += 0.5f; }},
        {"the hero moved again", [](Stage& s) { s.heroX += 0.5f; }},
        {"the sun moved half a pixel", [](Stage& s) { s.sunTurn = 0.5f; }},
        {"the hills moved", [](Stage& s) { s.hillsAt.x += 0.05f; }},
        {"the same again", [](Stage&) {}},
        {"another sky", [](Stage& s) { s.sky = Color(0.4f, 0.5f, 0.9f); }},
    };
    for (const Case& c : cases) {
        c.change(w.stage);
        w.Apply();
        const DrawList& list = w.Build();
        backend->Render(list, clear);
        std::string error;
        auto fresh = RenderBackend::Create(true, backend->width(), backend->height(), "fresh", error);
        ASSERT_TRUE(fresh) << error;
        // The list may say that its start is unchanged, but this backend has never drawn it. It
        // has to draw everything all the same, which makes it the reference for the one that kept
        // its backdrop.
        fresh->Render(list, clear);
        EXPECT_EQ(Differing(pixels(*backend), pixels(*fresh), 0.002f), 0) << c.what;
    }
}

}  // namespace
}  // namespace eng
