// The match screen at the landscape sizes the game ships for: the HUD keeps to its bar, the play
// field below it holds everything the duel draws, and no two HUD elements, nor a panel's card and
// the HUD, share a pixel.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "duel/PlatformController.h"
#include "economy/SaveKeys.h"
#include "match/MatchNews.h"
#include "scenes/ArtFighters.h"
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

// Held free, a power-up's tag takes its whole slot here (no fonts to measure the word with): the
// widest it can grow.
TEST_F(MatchLayoutTest, HudElementsKeepToTheBarAndClearOfEachOtherAtEveryShippedSize) {
    for (int mode : {0, 1, 2}) {  // one player, one player with every power-up free, two players
        const bool twoPlayers = mode == 2;
        for (const char* key : {SaveKeys::usedFreeHealth, SaveKeys::usedFreeShield, SaveKeys::usedFreeFreeze})
            settings->SetInt(key, mode == 1 ? 2 : 0);
        for (Size s : kSizes) {
            SCOPED_TRACE(testing::Message() << s.w << "x" << s.h << " mode " << mode);
            engine->SetScreenSize(s.w, s.h);
            GameUIControl::isMultiplayer = twoPlayers;
            LoadMatch();
            Step();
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

// A power-up's tag hangs below its face: its words, price or "FREE", keep a quarter of their
// height clear of the face's picture.
TEST_F(MatchLayoutTest, PowerUpTagsKeepTheirWordsClearOfTheFacesPicture) {
    for (Size s : kSizes) {
        SCOPED_TRACE(testing::Message() << s.w << "x" << s.h);
        engine->SetScreenSize(s.w, s.h);
        LoadMatch();
        for (const char* name : {"BuyHealth", "BuyShield", "BuyFreeze"}) {
            eng::Object* button = engine->Find(name);
            const Rect icon = button->FindChild("Icon")->Get<eng::UIRect>()->ScreenRect();
            for (const char* words : {"PriceLabel", "FreeLabel"}) {
                eng::Object* o = button->FindChild("Price")->FindChild(words);
                const Rect box = o->Get<eng::UIRect>()->ScreenRect();
                const float size =
                    o->Get<eng::UILabel>()->FittedSize(box, o->GetInParent<eng::Canvas>()->ScaleFactor());
                // Screen y grows upwards: the icon's bottom edge stands above the words' top.
                EXPECT_GE(icon.y - (box.y + box.h / 2 + size / 2), size / 4 - 1) << name << " " << words;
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

TEST_F(MatchLayoutTest, PopUpsNeverCoverTheHudNorTheHealthBar) {
    for (Size s : kSizes) {
        SCOPED_TRACE(testing::Message() << s.w << "x" << s.h);
        engine->SetScreenSize(s.w, s.h);
        GameUIControl* ui = LoadMatch();
        ASSERT_TRUE(ui);
        // Every counter at the top of its swell (a kill swells the coins and the score at once).
        for (eng::Object* c : engine->Find("GameMenu")->children())
            if (c->Get<theme::CounterFeedback>())
                c->Get<eng::UIRect>()->scale = 1 + theme::CounterFeedback::kSwell;
        std::vector<Box> hud = Hud();
        for (size_t i = 0; i < hud.size(); ++i)
            for (size_t j = i + 1; j < hud.size(); ++j)
                EXPECT_FALSE(Overlap(hud[i].r, hud[j].r)) << hud[i].name << Describe(hud[i].r) << " and "
                                                          << hud[j].name << Describe(hud[j].r) << " swollen";

        // The news banner and the streak pop at their largest.
        MatchNews* news = engine->FindComponent<MatchNews>();
        ASSERT_TRUE(news);
        news->banner->SetActive(true);
        news->streak->SetActive(true);
        news->streak->Get<eng::UIRect>()->scale = 1.5f * 1.25f;
        for (eng::Object* pop : {news->banner.get(), news->streak.get()}) {
            Rect r = pop->Get<eng::UIRect>()->ScreenRect();
            EXPECT_FALSE(Overlap(r, {0, Field().h, float(s.w), s.h - Field().h})) << pop->name << Describe(r);
            for (const Box& b : hud) EXPECT_FALSE(Overlap(r, b.r)) << pop->name << " and " << b.name;
        }

        // The heal's number rises from above the player's health bar, never over it.
        eng::Camera* cam = engine->mainCamera();
        eng::Object* bar = nullptr;
        for (eng::Object* o : engine->FindAll("HealthBar"))
            for (eng::Object* up = o; up; up = up->parent())
                if (up == &ui->player->object()) bar = o;
        ASSERT_TRUE(bar);
        auto screen = [&](eng::Vec2 w) { return cam->WorldToScreenPoint({w.x, w.y, 0}).xy(); };
        const float barScale = bar->WorldMatrix().Scale();
        const eng::Vec2 b0 =
            screen(bar->position().xy() - eng::Vec2{art::kBarWidth, art::kBarHeight} * (barScale / 2));
        const eng::Vec2 b1 =
            screen(bar->position().xy() + eng::Vec2{art::kBarWidth, art::kBarHeight} * (barScale / 2));
        const Rect barRect{b0.x, b0.y, b1.x - b0.x, b1.y - b0.y};
        ui->HealPlayer();
        eng::TextRenderer* text = engine->Find("HealText")->Get<eng::TextRenderer>();
        for (int frame = 0; frame < 80; ++frame) {
            Step();
            const eng::Vec2 c = text->object().position().xy();
            const float h = text->size * text->object().WorldMatrix().Scale();
            const eng::Vec2 t0 = screen(c - eng::Vec2{h * 1.5f, h / 2}),
                            t1 = screen(c + eng::Vec2{h * 1.5f, h / 2});
            const Rect textRect{t0.x, t0.y, t1.x - t0.x, t1.y - t0.y};
            ASSERT_FALSE(Overlap(textRect, barRect))
                << "frame " << frame << Describe(textRect) << Describe(barRect);
        }
    }
}
