// Every screen at every shipped size in every language: a panel owns the screen while it shows,
// and nothing of a screen leaves the screen's safe area or the element it sits in, nor covers its
// neighbour.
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

INSTANTIATE_TEST_SUITE_P(Every, ScreenLayoutTest, testing::Range(size_t{0}, every::Screens().size()),
                         [](const testing::TestParamInfo<size_t>& info) {
                             return std::string(every::Screens()[info.param].name);
                         });
