// The menu's play buttons, its first-start balance and its sound switch.
#include "economy/SaveKeys.h"
#include "frontend/UIControl.h"
#include "platform/Settings.h"
#include "support/MatchScene.h"

namespace {

class MenuTest : public MatchSceneTest {
protected:
    UIControl* LoadMenu() {
        engine->LoadScene("MainMenu");
        engine->ApplyPendingScene();
        Step();
        return UIControl::Instance;
    }
};

}  // namespace

TEST_F(MenuTest, TheFirstStartStoresTheStartingCoinsAndTheFirstOnePlayerMatchIsTheTutorial) {
    TempDir dir;
    auto store = std::make_unique<eng::Settings>(dir / "s.db");
    engine->SetSettings(store.get());
    UIControl* menu = LoadMenu();
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->coinsDisplay->text, "400");
    EXPECT_EQ(menu->bestScoreDisplay->text, "0");
    EXPECT_EQ(store->PendingCount(), 0u);  // the starting balance is on disk at once

    struct Press {
        const char* button;
        bool tutorial, multiplayer;
        const char* event;
    };
    // Every later one-player start is a normal match, finished tutorial or not.
    const Press presses[] = {{"PlayOnePlayer", true, false, "StartedGame***OnePlayer"},
                             {"PlayOnePlayer", false, false, "StartedGame***OnePlayer"},
                             {"PlayTwoPlayers", false, true, "StartedGame***TwoPlayers"},
                             {"PlayTutorial", true, false, nullptr}};
    for (const Press& p : presses) {
        SCOPED_TRACE(p.button);
        LoadMenu();
        size_t from = host.calls.size();
        Tap(p.button);
        EXPECT_EQ(engine->sceneName(), "GameOnePlayer");
        EXPECT_EQ(GameUIControl::isTutorial, p.tutorial);
        EXPECT_EQ(GameUIControl::isMultiplayer, p.multiplayer);
        std::vector<std::string> events;
        for (auto& a : HostArgs("callFlurry", from))
            if (a.rfind("StartedGame", 0) == 0) events.push_back(a);
        EXPECT_EQ(events, p.event ? std::vector<std::string>{p.event} : std::vector<std::string>{});
        eng::Settings onDisk(dir / "s.db");
        EXPECT_EQ(onDisk.GetInt(SaveKeys::firstStartEver), 1);
    }
    engine.reset();
}

TEST_F(MenuTest, StoredSoundOffStartsMutedAndTheSwitchFlipsIt) {
    settings->SetInt(SaveKeys::soundOn, 1);
    UIControl* menu = LoadMenu();
    EXPECT_EQ(menu->soundIndicatorImage->picture, menu->soundOffSprite);
    Tap("ToggleMusic");
    EXPECT_EQ(settings->GetInt(SaveKeys::soundOn), 0);
    EXPECT_EQ(menu->soundIndicatorImage->picture, menu->soundOnSprite);
    EXPECT_EQ(settings->PendingCount(), 0u);
}
