// The UI toolkit's layout: rectangles anchored in their parents on a canvas scaled with the
// screen height, and effect scales that carry a rectangle's children with it.
#include "platform/UI.h"
#include "support/EngineFixture.h"

using eng::Rect;
using eng::UIRect;

namespace {

class UILayoutTest : public EngineTest {};

void ExpectRect(const Rect& r, Rect want) {
    EXPECT_NEAR(r.x, want.x, 1e-3);
    EXPECT_NEAR(r.y, want.y, 1e-3);
    EXPECT_NEAR(r.w, want.w, 1e-3);
    EXPECT_NEAR(r.h, want.h, 1e-3);
}

}  // namespace

TEST_F(UILayoutTest, AnEffectScaleShrinksTheChildrenWithTheirParentAboutItsPivot) {
    Scene("S", [](eng::Engine& e) {
        eng::Object* canvas = e.CreateObject("Canvas");
        auto* c = canvas->Add<eng::Canvas>();
        c->referenceResolution = {1280, 720};  // the test screen: scale factor 1
        eng::Object* card = e.CreateObject("Card", canvas);
        card->Add<UIRect>()->Anchor({0.5f, 0.5f}, {0, 0}, {400, 200});
        eng::Object* tile = e.CreateObject("Tile", card);
        tile->Add<UIRect>()->Anchor({0, 1}, {20, -20}, {100, 50});
    });
    auto* card = engine->Find("Card")->Get<UIRect>();
    auto* tile = engine->Find("Tile")->Get<UIRect>();
    ExpectRect(card->ScreenRect(), {440, 260, 400, 200});
    ExpectRect(tile->ScreenRect(), {460, 390, 100, 50});  // top-left corner, 20 px in
    card->scale = 0.5f;  // popping in: the card is half its size around its centre
    ExpectRect(card->ScreenRect(), {540, 310, 200, 100});
    // The tile keeps its place and size within the card: half of each.
    ExpectRect(tile->ScreenRect(), {550, 375, 50, 25});
    EXPECT_FLOAT_EQ(tile->InheritedScale(), 0.5f);
    tile->scale = 0.5f;
    EXPECT_FLOAT_EQ(tile->InheritedScale(), 0.25f);
}
