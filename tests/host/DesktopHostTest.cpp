// The desktop host as the game meets it: answers between frames, a game that stands still behind
// its stand-in ads, and stores that survive.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "economy/SaveKeys.h"
#include "frontend/UIControl.h"
#include "host/DesktopHost.h"
#include "match/GameUIControl.h"
#include "platform/Resources.h"
#include "platform/UI.h"
#include "platform/Web.h"
#include "services/AdManager.h"
#include "services/Ads.h"
#include "services/LeaderBoard.h"
#include "support/EngineFixture.h"

namespace {

// Counts the game's own frames and the game time it sees.
class GameClock : public eng::Component {
public:
    int updates = 0;
    void Update() override { ++updates; }
};

class DesktopHostTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Reset();
    }
    void TearDown() override {
        engine.reset();
        desktop.reset();
        Reset();
        EngineTest::TearDown();
    }
    static void Reset() {
        Ads::IHaveWW = Ads::IHaveRewInt = Ads::VideoEnded = Ads::RewIntEnded = false;
        AdManager::isVideoAvailable = AdManager::isRewIntAvailable = false;
        AdManager::didFinishWatchingVideo = AdManager::didFinishWatchingRewInt = false;
    }
    void Start(host::AdSupply ads, float seconds, uint64_t seed = 7) {
        host::DesktopOptions o;
        o.ads = ads;
        o.adSeconds = seconds;
        o.seed = seed;
        o.dataDir = dir.path.string();
        o.openAddresses = false;
        o.userName = "Tester";
        o.language = "en";
        desktop = std::make_unique<host::DesktopHost>(o);
        engine->SetHost(desktop.get());
        Scene("S", [](eng::Engine& e) {
            Ads::EnsureExists(e);
            e.CreateObject("Clock")->Add<GameClock>();
        });
        engine->Frame();
    }
    // A fresh engine and host over the same data folder, as the next run of the game would be.
    void Restart() {
        engine.reset();
        desktop.reset();
        Reset();
        engine = std::make_unique<eng::Engine>(eng::Engine::Options{});
        engine->SetSettings(settings.get());
        AllowHostMessages(*engine);
    }
    GameClock* Clock() { return engine->FindComponent<GameClock>(); }
    TempDir dir;
    std::unique_ptr<host::DesktopHost> desktop;
};

}  // namespace

TEST_F(DesktopHostTest, ReadinessFollowsTheSupplyAfterAShortDelay) {
    struct Case {
        host::AdSupply supply;
        bool ready;
    };
    for (Case c : {Case{host::AdSupply::Ready, true}, Case{host::AdSupply::None, false}}) {
        Start(c.supply, 0);
        EXPECT_FALSE(Ads::IHaveWW);  // asked by the poll, not answered yet
        engine->RunSeconds(host::DesktopHost::kAnswerDelay + 0.05);
        EXPECT_EQ(Ads::IHaveWW, c.ready);
        EXPECT_EQ(Ads::IHaveRewInt, c.ready);
        Restart();
    }
}

// A death refreshes the flags the poll may just have cleared and looks again shortly after: a
// ready supply must have answered by then, or the revive is not offered.
TEST_F(DesktopHostTest, AReadySupplyAnswersARefreshBeforeTheGameOverLooks) {
    Start(host::AdSupply::Ready, 0);
    engine->RunSeconds(1);
    Ads::IHaveWW = Ads::IHaveRewInt = false;  // as the poll leaves them
    Ads::HaveWW();
    Ads::HaveRewInt();
    engine->RunSeconds(GameUIControl::kAdCheckDelay - 1.0 / 60);
    EXPECT_TRUE(Ads::IHaveWW);
    EXPECT_TRUE(Ads::IHaveRewInt);
}

TEST_F(DesktopHostTest, AFlakySupplyIsReadyAboutHalfTheTimeAndTheSameForTheSameSeed) {
    auto answers = [&](uint64_t seed) {
        Restart();
        Start(host::AdSupply::Flaky, 0, seed);
        std::string seen;
        for (int i = 0; i < 40; ++i) {
            Ads::HaveWW();
            engine->RunSeconds(host::DesktopHost::kAnswerDelay + 0.05);
            seen += Ads::IHaveWW ? 'T' : 'F';
        }
        return seen;
    };
    std::string a = answers(11), b = answers(11);
    EXPECT_EQ(a, b);
    auto yes = std::count(a.begin(), a.end(), 'T');
    EXPECT_GT(yes, 8);
    EXPECT_LT(yes, 32);
}

TEST_F(DesktopHostTest, TheGameStandsStillWhileAnAdShowsAndAFullViewPaysTheSamePlacement) {
    Start(host::AdSupply::Ready, 2);
    Ads::ShowVideo("Continue");
    int updates = Clock()->updates;
    double gameTime = engine->time.time;
    Step(60);  // one second into a two-second ad
    EXPECT_TRUE(desktop->holdsGame());
    EXPECT_TRUE(engine->Find("AdOverlay")->activeInHierarchy());
    EXPECT_EQ(Clock()->updates, updates);
    EXPECT_EQ(engine->time.time, gameTime);
    EXPECT_FALSE(Ads::VideoEnded);
    Step(62);
    EXPECT_FALSE(desktop->holdsGame());
    EXPECT_TRUE(Ads::VideoEnded);
    EXPECT_TRUE(AdManager::didFinishWatchingVideo);
    EXPECT_TRUE(Logged("IZ_AS_OdgledanVideo   afterRewardVideo  je  :  Continue"));
    EXPECT_GT(Clock()->updates, updates);
    EXPECT_FALSE(engine->Find("AdOverlay")->activeInHierarchy());
}

TEST_F(DesktopHostTest, TheAdsControlsCloseEarlyForNothingOrFinishIt) {
    Start(host::AdSupply::Ready, 30);
    Ads::ShowVideo("Coins");
    Step();
    Tap("AdClose");
    Step();
    EXPECT_FALSE(desktop->holdsGame());
    EXPECT_FALSE(Ads::VideoEnded);
    // The back key closes an ad too, and pays nothing.
    Ads::ShowRewInterstitial("");
    Step();
    engine->input.Back();
    Step(2);
    EXPECT_FALSE(desktop->holdsGame());
    EXPECT_FALSE(Ads::RewIntEnded);
    Ads::ShowRewInterstitial("");
    Step();
    Tap("AdFinish");
    Step();
    EXPECT_TRUE(Ads::RewIntEnded);
    // An interstitial pays nothing and answers nothing, however it ends.
    Ads::ShowInterstitial();
    Step();
    Tap("AdFinish");
    EXPECT_FALSE(desktop->holdsGame());
}

TEST_F(DesktopHostTest, ARewardedInterstitialIsReportedWithinTheGamesCheckAfterItsRequest) {
    // Whatever the ad's length, the game sees the completion before 0.95 s of its time passes.
    for (float seconds : {0.0f, 3.0f}) {
        Start(host::AdSupply::Ready, seconds);
        Ads::ShowRewInterstitial("");
        double requested = engine->time.time;
        while (!Ads::RewIntEnded && engine->time.time - requested < 0.95) Step();
        EXPECT_TRUE(Ads::RewIntEnded) << seconds;
        EXPECT_LT(engine->time.time - requested, 0.1) << seconds;
        Restart();
    }
}

TEST_F(DesktopHostTest, BannerListsExitPanelAndToasts) {
    Start(host::AdSupply::Ready, 0);
    Ads::ShowBanner("DOWN");
    Step();
    eng::Object* banner = engine->Find("Banner");
    ASSERT_TRUE(banner && banner->activeInHierarchy());
    // Slim, on the bottom edge, and below the band where the match's drawing begins.
    eng::Rect r = banner->Get<eng::UIRect>()->ScreenRect();
    EXPECT_EQ(r.y, 0);
    EXPECT_LT(r.y + r.h, 0.2f * 720);
    EXPECT_FALSE(desktop->holdsGame());
    Ads::HideBanner();
    Step();
    EXPECT_FALSE(banner->activeInHierarchy());

    // No exit ad on the desktop: the menu's own exit panel opens.
    UIControl* menu = engine->CreateObject("UIControl")->Add<UIControl>();
    menu->exitMenu = engine->CreateObject("ExitMenu");
    menu->exitMenu->SetActive(false);
    Ads::ShowExitPanel();
    Step();
    EXPECT_TRUE(menu->exitMenu->activeSelf());
    eng::Engine::Get().CallHost("ShowAch", std::string());
    Step();
    EXPECT_TRUE(desktop->holdsGame());
    Tap("OverlayClose");
    EXPECT_FALSE(desktop->holdsGame());
    LeaderBoard::LeaderboardOpen(0);
    Step();
    engine->input.Back();
    Step(2);
    EXPECT_FALSE(desktop->holdsGame());

    Ads::Share();
    Step();
    EXPECT_NE(desktop->toast().find("Shared"), std::string::npos);
    engine->RunSeconds(host::DesktopHost::kToastSeconds + 0.1);
    EXPECT_TRUE(desktop->toast().empty());
}

TEST_F(DesktopHostTest, AchievementsAndScoresAreKeptAcrossRunsAndABrokenStoreIsMovedAside) {
    Start(host::AdSupply::Ready, 0);
    auto call = [](const char* m, const char* a) { eng::Engine::Get().CallHost(m, std::string(a)); };
    call("IncrementAch", "3_4");  // the five-headshot achievement
    call("UnlockAch", "20");
    call("AddScore", "12_0");
    call("AddScore", "7_0");  // lower: the best stays
    // Malformed arguments are refused, never crash or count.
    for (const char* bad : {"", "_", "3_", "x_1", "99_1", "3_-1", "3_99999999999", "-1"}) {
        call("IncrementAch", bad);
        call("UnlockAch", bad);
        call("AddScore", bad);
    }
    EXPECT_EQ(desktop->achievementProgress(3), 4);
    EXPECT_FALSE(desktop->achievementUnlocked(3));
    call("IncrementAch", "3_1000");
    EXPECT_EQ(desktop->achievementProgress(3), 5);  // held at its goal
    EXPECT_TRUE(desktop->achievementUnlocked(3));
    EXPECT_TRUE(desktop->achievementUnlocked(20));
    EXPECT_EQ(desktop->bestScore(0), 12);

    // A new host over the same folder: what a kill at any moment would have kept.
    Restart();
    Start(host::AdSupply::Ready, 0);
    EXPECT_TRUE(desktop->achievementUnlocked(3));
    EXPECT_EQ(desktop->bestScore(0), 12);

    Restart();
    {
        std::ofstream junk(dir / host::DesktopHost::kStoreFile, std::ios::trunc);
        junk << "this is not a database";
    }
    Start(host::AdSupply::Ready, 0);
    EXPECT_EQ(desktop->bestScore(0), 0);
    EXPECT_TRUE(std::filesystem::exists(dir / (std::string(host::DesktopHost::kStoreFile) + ".broken-1")));
}

TEST_F(DesktopHostTest, AnalyticsAreAppendedAsJsonLinesInTheDataFolder) {
    Start(host::AdSupply::Ready, 0);
    AdManager::FlurryStackedEvent("WatchedVideo", "ForContinue");
    Ads::FlurryCall("say \"hi\"\n");
    AdManager::FlurrySingle("promo");
    Ads::FlurryCall(
        "Video: Sp\xe9"
        "cial");  // a host's Latin-1 placement: not UTF-8
    std::ifstream in(dir / host::DesktopHost::kAnalyticsFile);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_NE(lines[0].find("\"method\":\"callFlurry\",\"text\":\"WatchedVideo***ForContinue\""),
              std::string::npos);
    EXPECT_NE(lines[1].find("\"text\":\"say \\\"hi\\\"\\n\""), std::string::npos);
    EXPECT_NE(lines[2].find("\"method\":\"callFlurry_single\""), std::string::npos);
    EXPECT_NE(lines[3].find("\"text\":\"Video: Sp\\ufffdcial\"}"), std::string::npos) << lines[3];
    for (auto& l : lines) EXPECT_EQ(l.rfind("{\"time\":\"", 0), 0u);
}

TEST_F(DesktopHostTest, SignInAnswersWithTheUsersNameAndThePictureFolderGetsAPictureThatLoads) {
    eng::Resources::SetDataDir(dir.path.string());
    Start(host::AdSupply::Ready, 0);
    LeaderBoard::LogIn();
    engine->RunSeconds(host::DesktopHost::kSignInDelay + 0.05);
    EXPECT_TRUE(LeaderBoard::Login);
    EXPECT_EQ(settings->GetString(SaveKeys::PlayerName), "Tester");
    engine->Find("LeaderBoard")->Get<LeaderBoard>()->SendImagePath("");
    for (int i = 0; i < 200 && !LeaderBoard::ImgCharacter; ++i) {
        engine->web().Pump();
        engine->Frame();
    }
    ASSERT_TRUE(LeaderBoard::ImgCharacter);
    EXPECT_GT(LeaderBoard::ImgCharacter->bitmap->width, 0);
    EXPECT_TRUE(std::filesystem::exists(dir.path / LeaderBoard::kIconFolder /
                                        (std::string(host::DesktopHost::kPictureName) + ".png")));
    // Signing out is answered at once.
    LeaderBoard::LogIn();
    Step();
    EXPECT_FALSE(LeaderBoard::Login);
    eng::Resources::SetDataDir("");
}

TEST_F(DesktopHostTest, RateAndMoreGamesOpenTheStorePagesAndTheRestShowANote) {
    std::vector<std::string> opened;
    eng::SetUrlOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    host::DesktopOptions o;
    o.dataDir = dir.path.string();
    desktop = std::make_unique<host::DesktopHost>(o);
    engine->SetHost(desktop.get());
    Ads::Rate();
    Ads::MoreGames();
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0].rfind("https://", 0), 0u);
    EXPECT_NE(opened[0].find("id=com.varnholt."), std::string::npos);
    EXPECT_NE(opened[1], opened[0]);
    Ads::RateOnBack();
    EXPECT_FALSE(desktop->toast().empty());
    AdManager::SetDailyRewardNotification();
    EXPECT_NE(desktop->toast().find("daily reward"), std::string::npos);
    EXPECT_EQ(opened.size(), 2u);
    eng::SetUrlOpener(nullptr);
}

namespace {
// A screen of one colour: a game canvas with a full-screen panel.
void OneColourScreen(eng::Engine& e, eng::Color c) {
    eng::Object* root = e.CreateObject("Screen");
    root->Add<eng::Canvas>();
    eng::Object* fill = e.CreateObject("Fill", root);
    fill->Add<eng::UIRect>()->Stretch();
    fill->Add<eng::UIPanel>()->color = c;
}
bool Draws(const eng::DrawList* dl, eng::Color c) {
    if (!dl) return false;
    for (const eng::Vertex& v : dl->vertices())
        if (v.color.r == c.r && v.color.g == c.g && v.color.b == c.b) return true;
    return false;
}
const eng::Color kLoading(0.2f, 0.3f, 0.6f), kMenu(0.1f, 0.7f, 0.2f);
// The desktop host's ad card.
const eng::Color kAdCard = eng::Color::Hex(0xf4f4f2);

// The loading screen's hand-over: the ready message shows an interstitial and lets the menu in at
// the end of the same frame.
class HandOver : public eng::Component {
public:
    void Update() override {
        if (++frames_ != 3) return;
        Ads::ShowInterstitial();
        engine().LoadScene("Menu");
    }

private:
    int frames_ = 0;
};
}  // namespace

// Behind the host's activity the game's last frame stays as it was: at start-up that is the
// loading screen, not the menu built behind the ad, and never a black screen.
TEST_F(DesktopHostTest, AdsDrawOverTheGamesLastFrameAtStartUpToo) {
    for (bool drawn : {true, false}) {
        SCOPED_TRACE(drawn ? "every frame drawn" : "only the frames under the ad drawn");
        Start(host::AdSupply::Ready, 5);
        engine->RegisterScene("Menu", [](eng::Engine& e) { OneColourScreen(e, kMenu); });
        Scene("Loading", [](eng::Engine& e) {
            Ads::EnsureExists(e);
            OneColourScreen(e, kLoading);
            e.CreateObject("Loader")->Add<HandOver>();
        });
        engine->SetRender(drawn);
        Step(4);
        ASSERT_TRUE(desktop->adShowing());
        ASSERT_EQ(engine->sceneName(), "Menu");
        engine->SetRender(true);
        for (int i = 0; i < 3; ++i) {
            Step();
            EXPECT_TRUE(Draws(engine->lastDrawList(), kLoading));
            EXPECT_FALSE(Draws(engine->lastDrawList(), kMenu));
            EXPECT_TRUE(Draws(engine->lastDrawList(), kAdCard));
        }
        Tap("AdClose");
        Step();
        EXPECT_TRUE(Draws(engine->lastDrawList(), kMenu));
        EXPECT_FALSE(Draws(engine->lastDrawList(), kAdCard));
        Restart();
    }

    // An ad asked for while the first scene is built covers that scene as it stands.
    Start(host::AdSupply::Ready, 5);
    Scene("First", [](eng::Engine& e) {
        Ads::EnsureExists(e);
        OneColourScreen(e, kMenu);
        Ads::ShowStartInterstital();
    });
    engine->SetRender(true);
    Step();
    ASSERT_TRUE(desktop->holdsGame());
    EXPECT_TRUE(Draws(engine->lastDrawList(), kMenu));
    EXPECT_TRUE(Draws(engine->lastDrawList(), kAdCard));
}
