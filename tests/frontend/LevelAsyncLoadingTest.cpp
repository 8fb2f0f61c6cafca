// The loading screen: the fixed pace of its bar, the continue control, and the two ways of
// releasing the held menu.
#include "frontend/LevelAsyncLoading.h"
#include "support/MatchScene.h"

namespace {

class LoadingTest : public MatchSceneTest {
protected:
    void SetUp() override {
        MatchSceneTest::SetUp();
        RegisterStartupScene(*engine);
    }
    LevelAsyncLoading* Load() {
        engine->LoadScene("Varnholt");
        engine->ApplyPendingScene();
        return engine->FindComponent<LevelAsyncLoading>();
    }
    // Frames until the menu has taken over, at most limit.
    int FramesToMenu(int limit = 30) {
        for (int i = 1; i <= limit; ++i) {
            Step();
            if (engine->sceneName() == "MainMenu") return i;
        }
        return -1;
    }
};

}  // namespace

TEST_F(LoadingTest, TheContinueControlAppearsOnTheHundredthFrameAndOpensTheMenuWithoutAds) {
    LevelAsyncLoading* loading = Load();
    ASSERT_TRUE(loading);
    Step();
    EXPECT_FLOAT_EQ(loading->loadingProgress->fillAmount, 0.02f);
    Step(98);  // 99 frames: the bar is full and the check waits its frame
    EXPECT_FLOAT_EQ(loading->loadingProgress->fillAmount, 0.99f);
    EXPECT_TRUE(Shown(loading->LoadingGO));
    EXPECT_FALSE(Shown(loading->ContinueBtn));
    Step();
    EXPECT_FALSE(Shown(loading->LoadingGO));
    EXPECT_TRUE(Shown(loading->ContinueBtn));
    // The menu has long been loaded, but it waits to be let in.
    Step(60);
    EXPECT_EQ(engine->sceneName(), "Varnholt");

    Tap("OpenScene");
    EXPECT_NE(FramesToMenu(), -1);
    EXPECT_EQ(host.Count("ShowInterstitial"), 0u);
    EXPECT_EQ(host.Count("ShowBanner"), 0u);

    // The menu's restart comes back here and runs the whole sequence again.
    loading = Load();
    Step(50);
    EXPECT_FALSE(Shown(loading->ContinueBtn));
    EXPECT_EQ(engine->sceneName(), "Varnholt");
}

TEST_F(LoadingTest, TheHostsReadyMessageReleasesTheMenuOnceWithTheInterstitialAndBanner) {
    LevelAsyncLoading* loading = Load();
    Step(10);
    // Before the bar is full; a repeated message and a late continue change nothing more.
    ASSERT_TRUE(engine->DeliverMessage(LevelAsyncLoading::kObjectName, "nastaviContinueIzAS", ""));
    EXPECT_FALSE(Shown(loading->ContinueBtn));
    engine->DeliverMessage(LevelAsyncLoading::kObjectName, "nastaviContinueIzAS", "ignored");
    loading->OpenScene();
    EXPECT_NE(FramesToMenu(), -1);
    EXPECT_EQ(host.Count("ShowInterstitial"), 1u);
    EXPECT_EQ(HostArgs("ShowBanner"), std::vector<std::string>{"DOWN"});
}

TEST_F(LoadingTest, AReadyMessageAfterTheContinueControlBringsNoAds) {
    LevelAsyncLoading* loading = Load();
    Step(100);
    loading->OpenScene();
    loading->nastaviContinueIzAS("");
    EXPECT_NE(FramesToMenu(), -1);
    EXPECT_EQ(host.Count("ShowInterstitial"), 0u);
}
