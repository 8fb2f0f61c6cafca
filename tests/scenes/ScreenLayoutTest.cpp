// Every screen at every shipped size in every language: a panel owns the screen while it shows
// (how dark its dim draws is ScreenPixelsTest's), and nothing of a screen leaves the screen's safe area or
// the element it sits in, nor covers its neighbour.
#include <algorithm>
#include <string>
#include <vector>

#include "support/EveryScreen.h"

using eng::Object;
using eng::Rect;
using every::Case;

namespace {

class ScreenLayoutTest : public every::ScreenTest, public testing::WithParamInterface<size_t> {
protected:
    const every::Screen& screen() const { return every::Screens()[GetParam()]; }
};

class ScreenLayoutTest_Banner : public every::ScreenTest {};

bool Under(const Object* o, const Object* root) {
    for (; o; o = o->parent())
        if (o == root) return true;
    return false;
}

// The button an element is part of, if any.
const Object* ControlOf(const Object* o) {
    for (; o; o = o->parent())
        if (o->Get<eng::UIButton>()) return o;
    return nullptr;
}

}  // namespace

TEST_P(ScreenLayoutTest, EveryControlDrawnAboveAPanelsDimIsPartOfThatPanel) {
    if (!screen().modal) GTEST_SKIP() << "no panel";
    ForEachCase(screen(), [&](const Case& c) {
        const std::vector<eng::UIGraphic*> order = every::DrawingOrder(*engine);
        size_t first = order.size();
        for (size_t i = 0; i < order.size() && first == order.size(); ++i)
            if (Under(&order[i]->object(), c.root)) first = i;
        ASSERT_LT(first, order.size()) << c.Name() << ": the panel draws nothing";
        std::vector<const Object*> reported;
        for (size_t i = first; i < order.size(); ++i) {
            const Object* control = ControlOf(&order[i]->object());
            if (!control || Under(control, c.root) ||
                std::find(reported.begin(), reported.end(), control) != reported.end())
                continue;
            reported.push_back(control);
            ADD_FAILURE() << c.Name() << ": " << control->name << " is drawn above the panel's dim";
        }
    });
}

namespace {

// Elements that hang over their container's edge by design: a card's title ribbon across its top
// edge, the free-use badge on a power-up's corner and its price tag under it. Each keeps to the
// container's own container instead.
bool Overhangs(const Object* o) {
    static const char* const kNames[] = {"Ribbon", "FreeHealth", "FreeShield", "FreeFreeze"};
    for (const char* n : kNames)
        if (o->name == n) return true;
    // The power-ups' price tags (a shop card's tags sit inside the card).
    return o->name == "Price" && o->parent() && o->parent()->Get<eng::UIButton>() &&
           o->parent()->Get<eng::UIRect>()->sizeDelta.x == o->parent()->Get<eng::UIRect>()->sizeDelta.y;
}

// A backdrop spread over its parent along a side (a dimmer, a sky, the HUD's bar) reaches the
// screen's edges by design.
bool Spread(const Object* o) {
    const auto* r = o->Get<eng::UIRect>();
    return r->anchorMin.x != r->anchorMax.x || r->anchorMin.y != r->anchorMax.y;
}

Rect SafeArea(every::Size s) {
    const float m = 0.04f * static_cast<float>(std::min(s.w, s.h));
    return {m, m, s.w - 2 * m, s.h - 2 * m};
}

bool IsText(const Object* o) {
    return o->Get<eng::UILabel>() != nullptr;
}

}  // namespace

TEST_P(ScreenLayoutTest, EveryElementKeepsToTheSafeAreaAndToWhatItSitsIn) {
    ForEachCase(screen(), [&](const Case& c) {
        const Rect safe = SafeArea(c.size);
        for (Object* o : every::Elements(c.root)) {
            const Rect r = every::Drawn(o);
            if (r.w <= 0 || r.h <= 0) continue;
            const std::string where = c.Name() + ": " + every::PathOf(o, c.root) + every::Describe(r);
            if (!Spread(o)) {
                EXPECT_TRUE(every::Inside(r, safe)) << where << " outside the safe area";
            }
            Object* in = every::Container(o);
            if (in && Overhangs(o)) in = every::Container(in);
            if (in && Under(in, c.root) && !Spread(in)) {
                EXPECT_TRUE(every::Inside(r, every::Drawn(in)))
                    << where << " outside " << every::PathOf(in, c.root) << every::Describe(every::Drawn(in));
            }
        }
    });
}

TEST_P(ScreenLayoutTest, NoTextOrControlCoversAnotherElementOfTheSameContainer) {
    ForEachCase(screen(), [&](const Case& c) {
        const std::vector<Object*> elements = every::Elements(c.root);
        for (size_t i = 0; i < elements.size(); ++i)
            for (size_t j = i + 1; j < elements.size(); ++j) {
                Object *a = elements[i], *b = elements[j];
                if (every::Container(a) != every::Container(b) || Spread(a) || Spread(b)) continue;
                if (!IsText(a) && !IsText(b) && !ControlOf(a) && !ControlOf(b)) continue;
                // A control's own parts (a caption beside its icon) are the text checks' business.
                if (ControlOf(a) && ControlOf(a) == ControlOf(b)) continue;
                if (a->name == "Glow" || b->name == "Glow") continue;  // light behind the item
                const Rect ra = every::Drawn(a), rb = every::Drawn(b);
                if (ra.w <= 0 || rb.w <= 0) continue;
                EXPECT_FALSE(every::Overlap(ra, rb))
                    << c.Name() << ": " << every::PathOf(a, c.root) << every::Describe(ra) << " and "
                    << every::PathOf(b, c.root) << every::Describe(rb);
            }
    });
}

INSTANTIATE_TEST_SUITE_P(Every, ScreenLayoutTest, testing::Range(size_t{0}, every::Screens().size()),
                         [](const testing::TestParamInfo<size_t>& info) {
                             return std::string(every::Screens()[info.param].name);
                         });

TEST_F(ScreenLayoutTest_Banner, TheHostsBannerAndThePromoRowNeverShareAPlace) {
    const every::Screen menu{"MenuWithBanner", "MainMenu", false, [](every::ScreenTest& t) {
                                 t.Desktop();
                                 t.engine->CallHost("ShowBanner");
                                 t.Step(2);
                                 for (int i = 0; i < 3; ++i)
                                     t.engine->Find("PromoBanner" + std::to_string(i))->SetActive(true);
                                 return every::Obj(t.Menu()->mainMenu);
                             }};
    ForEachCase(menu, [&](const Case& c) {
        Object* banner = engine->Find("Banner");
        ASSERT_TRUE(banner && banner->activeInHierarchy()) << c.Name();
        const Rect b = banner->Get<eng::UIRect>()->ScreenRect();
        for (Object* o : every::Elements(c.root))
            EXPECT_FALSE(every::Overlap(every::Drawn(o), b))
                << c.Name() << ": " << every::PathOf(o, c.root) << " under the host's banner"
                << every::Describe(b);
    });
}
