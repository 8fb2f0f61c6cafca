// Screens as drawn: the pixels a panel's dim leaves of a white screen behind it, and the way the
// splash's bar fills in each reading direction.
#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "support/EveryScreen.h"

using eng::Color;
using eng::Object;
using eng::Rect;
using every::Case;

namespace {

float Brightest(const Color& c) {
    return std::max({c.r, c.g, c.b});
}

class ScreenPixelsTest : public every::ScreenTest, public testing::WithParamInterface<size_t> {
protected:
    const every::Screen& screen() const { return every::Screens()[GetParam()]; }

    bool Under(const Object* o, const Object* root) {
        for (; o; o = o->parent())
            if (o == root) return true;
        return false;
    }

    // Everything drawn behind the panel gives way to a plain white screen; what the panel draws
    // (its dim, its card) stays as it is.
    void WhiteBehind(const Object* root) {
        const std::vector<eng::UIGraphic*> order = every::DrawingOrder(*engine);
        for (eng::UIGraphic* g : order) {
            if (Under(&g->object(), root)) break;
            g->SetEnabled(false);
        }
        Object* canvas = engine->CreateObject("WhiteBehind");
        canvas->Add<eng::Canvas>()->sortOrder = INT_MIN / 2;
        Object* white = engine->CreateObject("White", canvas);
        white->Add<eng::UIRect>()->Stretch();
        auto* p = white->Add<eng::UIPanel>();
        p->cornerRadius = 0;
        p->color = Color(1, 1, 1, 1);
    }

    // Whether a screen point is clear of everything the panel draws over its dim, with room for
    // the outlines and shadows drawn around a rectangle.
    static bool BehindTheDimOnly(eng::Vec2 p, const std::vector<Rect>& drawn, float room) {
        for (const Rect& r : drawn)
            if (p.x >= r.x - room && p.x <= r.x + r.w + room && p.y >= r.y - room && p.y <= r.y + r.h + room)
                return false;
        return true;
    }
};

}  // namespace

// White behind a panel comes out at no more than 30 % in any channel, wherever the dim alone
// covers it: every corner and edge of the screen included.
TEST_P(ScreenPixelsTest, APanelsDimLeavesAtMostThirtyPercentOfAWhiteScreenBehindIt) {
    if (!screen().modal) GTEST_SKIP() << "no panel";
    ForEachCase(screen(),
                [&](const Case& c) {
                    auto* dim = c.root->Get<eng::UIPanel>();
                    ASSERT_TRUE(dim) << c.Name();
                    WhiteBehind(c.root);
                    std::vector<Rect> drawn;
                    for (Object* o : every::Elements(c.root))
                        if (o != c.root) drawn.push_back(every::Drawn(o));
                    const float room = 0.03f * static_cast<float>(std::min(c.size.w, c.size.h));
                    std::vector<eng::Vec2> probes;
                    constexpr int kAcross = 32, kUp = 18;
                    for (int i = 0; i <= kAcross; ++i)
                        for (int j = 0; j <= kUp; ++j) {
                            const eng::Vec2 p{std::min(c.size.w - 1.0f, c.size.w * i / float(kAcross)),
                                              std::min(c.size.h - 1.0f, c.size.h * j / float(kUp))};
                            if (BehindTheDimOnly(p, drawn, room)) probes.push_back(p);
                        }
                    ASSERT_GT(probes.size(), 20u)
                        << c.Name() << ": the panel leaves no screen behind its dim";
                    // Without the dim the probes see the white screen...
                    dim->SetEnabled(false);
                    StepDrawn();
                    Color px;
                    for (eng::Vec2 p : probes) {
                        ASSERT_TRUE(backend().ReadPixel(int(p.x), int(p.y), px));
                        ASSERT_GE(std::min({px.r, px.g, px.b}), 0.98f)
                            << c.Name() << ": something of the panel at " << p.x << "," << p.y;
                    }
                    // ... and through it at most 30 % of it. A splash is a screen of its own: its backdrop
                    // hides everything.
                    const bool splash = dim->color.a >= 1;
                    dim->SetEnabled(true);
                    StepDrawn();
                    for (eng::Vec2 p : probes) {
                        ASSERT_TRUE(backend().ReadPixel(int(p.x), int(p.y), px));
                        const std::string where = c.Name() + ": (" + std::to_string(int(p.x)) + "," +
                                                  std::to_string(int(p.y)) + ") comes out at " +
                                                  std::to_string(px.r) + "," + std::to_string(px.g) + "," +
                                                  std::to_string(px.b);
                        if (splash)
                            EXPECT_LT(std::min({px.r, px.g, px.b}), 0.98f) << where;
                        else
                            EXPECT_LE(Brightest(px), 0.3f) << where;
                    }
                },
                {"local_en"});
}

INSTANTIATE_TEST_SUITE_P(Every, ScreenPixelsTest, testing::Range(size_t{0}, every::Screens().size()),
                         [](const testing::TestParamInfo<size_t>& info) {
                             return std::string(every::Screens()[info.param].name);
                         });

namespace {
class SplashBarTest : public every::ScreenTest {};
}  // namespace

// The loading screen's and the intro splash's bar fill from the left, and from the right while
// Arabic is in use; what has not filled yet shows the dark track.
TEST_F(SplashBarTest, TheBarFillsTheWayTheLanguageReads) {
    for (const char* name : {"Loading", "IntroSplash"}) {
        const auto& screens = every::Screens();
        const auto s = std::find_if(screens.begin(), screens.end(),
                                    [&](const every::Screen& x) { return std::string(x.name) == name; });
        ASSERT_NE(s, screens.end());
        ForEachCase(*s,
                    [&](const Case& c) {
                        Object* fill = c.root->FindDescendant("Progress");
                        ASSERT_TRUE(fill) << c.Name();
                        auto* bar = fill->Get<eng::UIImage>();
                        bar->fillAmount = 0.3f;
                        StepDrawn();
                        const float amount = bar->fillAmount;
                        ASSERT_GT(amount, 0.05f) << c.Name();
                        ASSERT_LT(amount, 0.9f) << c.Name();
                        const Rect r = fill->Get<eng::UIRect>()->ScreenRect();
                        const int y = int(r.y + r.h / 2);
                        // Just inside each end of the bar, and where a third would reach from either end.
                        Color left, right;
                        ASSERT_TRUE(backend().ReadPixel(int(r.x + r.w * 0.04f), y, left));
                        ASSERT_TRUE(backend().ReadPixel(int(r.x + r.w * 0.96f), y, right));
                        const bool rtl = c.language == "local_ar";
                        const float filledEnd = Brightest(rtl ? right : left),
                                    emptyEnd = Brightest(rtl ? left : right);
                        EXPECT_GT(filledEnd, emptyEnd + 0.3f)
                            << c.Name() << ": at " << amount << " the " << (rtl ? "right" : "left")
                            << " end reads " << filledEnd << ", the other " << emptyEnd;
                    },
                    {"local_en", "local_ar", "local_de"});
    }
}
