// The match screen at the landscape sizes the game ships for: the HUD keeps to its bar, the play
// field below it holds everything the duel draws, and no two HUD elements, nor a panel's card and
// the HUD, share a pixel.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "duel/PlatformController.h"
#include "scenes/MatchPanels.h"
#include "support/MatchScene.h"

using eng::Rect;

namespace {

struct Box {
    std::string name;
    Rect r;
};

// Strict overlap: rectangles that only touch along an edge share no pixel.
bool Overlap(const Rect& a, const Rect& b) {
    constexpr float kEps = 0.5f;
    return a.x + kEps < b.x + b.w && b.x + kEps < a.x + a.w && a.y + kEps < b.y + b.h &&
           b.y + kEps < a.y + a.h;
}

// The screen extent of an element with everything drawn inside or hanging off it (price tags,
// badges, ribbons), transient effects left out.
Rect Extent(eng::Object* o) {
    Rect r = o->Get<eng::UIRect>()->ScreenRect();
    float x0 = r.x, y0 = r.y, x1 = r.x + r.w, y1 = r.y + r.h;
    for (eng::Object* c : o->children()) {
        if (!c->activeSelf() || !c->Get<eng::UIRect>() || c->name == "Gain") continue;
        Rect e = Extent(c);
        x0 = std::min(x0, e.x), y0 = std::min(y0, e.y), x1 = std::max(x1, e.x + e.w),
        y1 = std::max(y1, e.y + e.h);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

std::string Describe(const Rect& r) {
    char buf[64];
    std::snprintf(buf, sizeof buf, " (%.0f,%.0f %.0fx%.0f)", r.x, r.y, r.w, r.h);
    return buf;
}

class MatchLayoutTest : public MatchSceneTest {
protected:
    // The HUD of the mode shown: each element of its panel, and the sound switch.
    std::vector<Box> Hud() {
        std::vector<Box> out;
        const char* root = GameUIControl::isMultiplayer ? "MultiplayerGameMenu" : "GameMenu";
        for (eng::Object* c : engine->Find(root)->children())
            if (c->activeSelf() && c->Get<eng::UIRect>()) out.push_back({c->name, Extent(c)});
        out.push_back({"ToggleMusic", Extent(engine->Find("ToggleMusic"))});
        return out;
    }
    Rect Field() const {
        return {0, 0, float(engine->screenWidth()), engine->screenHeight() * kPlayFieldShare};
    }
};

struct Size {
    int w, h;
};
const Size kSizes[] = {{1024, 768}, {1280, 720}, {2340, 1080}, {2560, 1080}};

}  // namespace

TEST_F(MatchLayoutTest, HudElementsKeepToTheBarAndClearOfEachOtherAtEveryShippedSize) {
    for (bool twoPlayers : {false, true}) {
        for (Size s : kSizes) {
            SCOPED_TRACE(testing::Message() << s.w << "x" << s.h << (twoPlayers ? " two players" : ""));
            engine->SetScreenSize(s.w, s.h);
            GameUIControl::isMultiplayer = twoPlayers;
            LoadMatch();
            std::vector<Box> hud = Hud();
            ASSERT_GE(hud.size(), twoPlayers ? 5u : 7u);
            for (size_t i = 0; i < hud.size(); ++i) {
                const Rect& r = hud[i].r;
                EXPECT_FALSE(Overlap(r, Field())) << hud[i].name << Describe(r);
                EXPECT_TRUE(r.x >= 0 && r.x + r.w <= s.w && r.y + r.h <= s.h) << hud[i].name << Describe(r);
                for (size_t j = i + 1; j < hud.size(); ++j)
                    EXPECT_FALSE(Overlap(r, hud[j].r)) << hud[i].name << " and " << hud[j].name;
            }
        }
    }
}

TEST_F(MatchLayoutTest, PanelCardsFitThePlayFieldBelowTheHud) {
    const char* panels[] = {"PauseMenu",    "PauseMenuMultiplayer", "ExitMenu",
                            "GameOverMenu", "GameOverMenuRewInt",   "MultiplayerGameOverMenu"};
    for (Size s : kSizes) {
        SCOPED_TRACE(testing::Message() << s.w << "x" << s.h);
        engine->SetScreenSize(s.w, s.h);
        LoadMatch();
        std::vector<Box> hud = Hud();
        Rect field = Field();
        for (const char* name : panels) {
            eng::Object* card = engine->Find(name)->FindChild("Card");
            ASSERT_TRUE(card) << name;
            Rect r = Extent(card);  // with its title ribbon
            EXPECT_TRUE(r.x >= field.x && r.y >= field.y && r.x + r.w <= field.x + field.w &&
                        r.y + r.h <= field.y + field.h)
                << name << Describe(r) << " field " << Describe(field);
            for (const Box& b : hud) EXPECT_FALSE(Overlap(r, b.r)) << name << " and " << b.name;
        }
    }
}

TEST_F(MatchLayoutTest, EverythingTheDuelDrawsStaysInThePlayField) {
    for (Size s : kSizes) {
        SCOPED_TRACE(testing::Message() << s.w << "x" << s.h);
        engine->SetScreenSize(s.w, s.h);
        GameUIControl* ui = LoadMatch();
        eng::Camera* cam = engine->mainCamera();
        ASSERT_TRUE(cam && ui);
        const float fieldTop = engine->screenHeight() * kPlayFieldShare;
        auto screenY = [&](float worldY) { return cam->WorldToScreenPoint({0, worldY, 0}).y; };
        // The walls that stop every projectile stand on the field's edges.
        EXPECT_NEAR(screenY(ui->topWall->position().y), fieldTop, 1);
        EXPECT_NEAR(screenY(ui->botWall->position().y), 0, 1);
        EXPECT_NEAR(cam->WorldToScreenPoint(ui->leftWall->position()).x, 0, 1);
        EXPECT_NEAR(cam->WorldToScreenPoint(ui->rightWall->position()).x, s.w, 1);
        // At their highest, a platform's fighter with its health bar and the obstacle's top stay
        // below the bar.
        const float fighterWithBar = 3.0f;
        EXPECT_LT(screenY(PlatformController::kPlatformTurnTop + fighterWithBar), fieldTop);
        EXPECT_LT(screenY(PlatformController::kObstacleTurnTop + 1.6f), fieldTop);
        // Both fighters stand inside the side walls.
        EnemyControl* enemy = engine->FindComponent<EnemyControl>();
        ASSERT_TRUE(enemy);
        for (eng::Object* f : {&ui->player->object(), &enemy->object()}) {
            float x = cam->WorldToScreenPoint(f->position()).x;
            EXPECT_GT(x, 0) << f->name;
            EXPECT_LT(x, s.w) << f->name;
        }
    }
}
