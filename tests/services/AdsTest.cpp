/*
 * Checks how the ad layer turns static calls and messages from the host into flags, host requests
 * and rewards. Each test starts from a scene that has created the ad objects and run one frame,
 * with that frame's host calls thrown away. Operations then run directly or through messages
 * posted to objects by name, followed by a frame, and the results are read from static flags, the
 * fake host's call list, the log and the settings. The flags are shared static state, so the tests
 * that compare them set them first.
 */
#include <gtest/gtest.h>

#include <functional>

#include "economy/SaveKeys.h"
#include "economy/SpinWheel.h"
#include "frontend/UIControl.h"
#include "match/GameUIControl.h"
#include "scenes/Scenes.h"
#include "services/AdManager.h"
#include "services/Ads.h"
#include "support/EngineFixture.h"

namespace {

// The eight ad flags in one value, in the column order of the flag table.
struct Flags {
    // These members serve only as column headings, since the flags themselves live in Ads and
    // AdManager. Their order must match the array in Now and the change strings of the flag table.
    bool IHaveWW, VideoEnded, IHaveRewInt, RewIntEnded, isVideoAvailable, didFinishWatchingVideo,
        isRewIntAvailable, didFinishWatchingRewInt;
    static void SetAll(bool v) {
        Ads::IHaveWW = Ads::VideoEnded = Ads::IHaveRewInt = Ads::RewIntEnded = v;
        AdManager::isVideoAvailable = AdManager::didFinishWatchingVideo = AdManager::isRewIntAvailable =
            AdManager::didFinishWatchingRewInt = v;
    }
    // Returns one letter per flag in column order. With every flag set, HaveWW clears the first
    // and fifth, which reads "FTTTFTTT".
    static std::string Now() {
        bool v[] = {Ads::IHaveWW,
                    Ads::VideoEnded,
                    Ads::IHaveRewInt,
                    Ads::RewIntEnded,
                    AdManager::isVideoAvailable,
                    AdManager::didFinishWatchingVideo,
                    AdManager::isRewIntAvailable,
                    AdManager::didFinishWatchingRewInt};
        std::string s;
        for (bool b : v) s += b ? 'T' : 'F';
        return s;
    }
};

class AdsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Scene("A", [](eng::Engine& e) { Ads::EnsureExists(e); });
        engine->Frame();  // the poll's first round
        // Without this the first round's HaveWW and HaveRewInt would head every call list compared
        // below.
        host.calls.clear();
    }

public:
    // Public because the table's lambdas reach these through an AdsTest reference, and C++ bars a
    // derived test class from using protected members that way.
    Ads* ads() { return engine->Find("Ads")->Get<Ads>(); }
    AdManager* adManager() { return engine->Find("AdManager")->Get<AdManager>(); }
    // The space is added only when an argument exists, so an empty argument leaves a trailing
    // space ("HaveWW ") while a call without one is the bare name ("Share").
    std::vector<std::string> Sent() const {
        std::vector<std::string> out;
        for (auto& c : host.calls) out.push_back(c.method + (c.arg ? " " + *c.arg : ""));
        return out;
    }
};

}  // namespace

TEST_F(AdsTest, EachOperationChangesExactlyItsRowOfFlags) {
    struct Row {
        const char* op;
        // T set, F cleared, . unchanged; columns as in Flags.
        const char* change;
        // Takes the fixture so that a row can call instance methods on the live objects; rows for
        // static operations ignore it.
        std::function<void(AdsTest&)> run;
    };
    const Row rows[] = {
        {"HaveWW", "F...F...", [](AdsTest&) { Ads::HaveWW(); }},
        {"HaveRewInt", "..F...F.", [](AdsTest&) { Ads::HaveRewInt(); }},
        {"SetVideoTrue", "T...T...", [](AdsTest& t) { t.ads()->SetVideoTrue(""); }},
        {"SetRewIntTrue", "..T...T.", [](AdsTest& t) { t.ads()->SetRewIntTrue(""); }},
        {"ShowVideo", "FF.FFF..", [](AdsTest&) { Ads::ShowVideo("Coins"); }},
        {"ShowRewInterstitial", ".FFF..FF", [](AdsTest&) { Ads::ShowRewInterstitial(""); }},
        {"VideoEndedGood", "FT..FT..", [](AdsTest& t) { t.ads()->VideoEndedGood("Nothing"); }},
        {"RewIntEndedGood", "..FT..FT", [](AdsTest& t) { t.ads()->RewIntEndedGood("x"); }},
        {"IzAS_statusRewardVideo", "....T...", [](AdsTest& t) { t.adManager()->IzAS_statusRewardVideo(); }},
        {"IzAS_OdgledaoVideo", ".....T..", [](AdsTest& t) { t.adManager()->IzAS_OdgledaoVideo(); }},
        // Its own row, then the row of Ads.ShowVideo.
        {"ShowRewardVideo", "FF.FFF..", [](AdsTest&) { AdManager::ShowRewardVideo(); }},
        {"ShowRewardInterstitial", ".FFF..FF", [](AdsTest&) { AdManager::ShowRewardInterstitial(); }},
    };
    for (const Row& r : rows) {
        // Both starts are needed: from all clear, an operation that clears a flag looks the same
        // as one that leaves it alone, and from all set the same goes for setting.
        for (bool start : {false, true}) {
            Flags::SetAll(start);
            r.run(*this);
            std::string want;
            // A dot takes the starting letter and T or F stands as written, so "F...F..." from all
            // set becomes "FTTTFTTT".
            for (const char* c = r.change; *c; ++c) want += *c == '.' ? (start ? 'T' : 'F') : *c;
            EXPECT_EQ(Flags::Now(), want) << r.op << " from all " << (start ? "set" : "clear");
        }
    }
}

// The whole list is compared, so an extra, missing or reordered call fails. Stacked events join
// name and value with "***" even when the value is empty, and ShowBannerExitPanel drops its
// argument.
TEST_F(AdsTest, SendsExactlyTheHostMethodsWithTheirArguments) {
    Ads::HaveWW();
    Ads::ShowVideo("Spin");
    Ads::ShowRewInterstitial("");
    Ads::ShowBanner("DOWN");
    Ads::HideBanner();
    Ads::ShowInterstitial();
    Ads::ShowStartInterstital();
    Ads::ShowInterstitial_NoAdmob();
    Ads::ShowExitPanel();
    Ads::Share();
    Ads::MoreGames();
    Ads::Rate();
    Ads::RateOnBack();
    Ads::FlurryCall("RateOnBack");
    AdManager::FlurryStackedEvent("BowBought", "2");
    AdManager::FlurryStackedEvent("BowBought", "");
    AdManager::FlurrySingle("promo");
    AdManager::SetDailyRewardNotification();
    AdManager::ShowBannerExitPanel("ignored");
    // A method without argument shows no text at all, not an empty one.
    EXPECT_EQ(
        Sent(),
        (std::vector<std::string>{
            "HaveWW ", "ShowVideo Spin", "ShowRewInterstitial ", "ShowBanner DOWN", "HideBanner ",
            "ShowInterstitial", "ShowStartInterstital", "ShowInterstitial_NoAdmob", "ShowExitPanel", "Share",
            "MoreGames", "Rate", "RateOnBack", "FlurryCall RateOnBack", "callFlurry BowBought***2",
            "callFlurry BowBought***", "callFlurry_single promo", "SetDailyRewardNotif ", "ShowExitPanel"}));
}

TEST_F(AdsTest, AWatchedVideoPaysThePlacementItNamesExactlyAndOnlyWhereItsScreenIsOpen) {
    // The real main menu, whose shop and prize wheel can be open or closed.
    RegisterMainMenuScene(*engine);
    // The menu instance is read only after the pending scene is applied and a frame has run,
    // because the panels used below belong to that scene.
    engine->LoadScene("MainMenu");
    engine->ApplyPendingScene();
    engine->Frame();
    UIControl* menu = UIControl::Instance;
    ASSERT_TRUE(menu && menu->shopPanel && menu->spinMenu);
    struct Case {
        const char* placement;
        bool shopOpen, wheelOpen;
        const char* paidEvent;  // nullptr: nothing paid
        bool spins;
    };
    const Case cases[] = {
        {"Coins", false, false, "WatchedVideo***ForCoinsPlayscreen", false},
        {"coins", false, false, nullptr, false},  // placements compare exactly
        {"CoinsShop", true, false, "WatchedVideo***ForCoinsShop", false},
        {"CoinsShop", false, false, nullptr, false},  // the shop is closed: dropped
        {"Spin", false, true, nullptr, true},
        {"Spin", false, false, nullptr, false},
        {"Continue", false, false, nullptr, false},  // no match loaded: the flags and the event only
        {"Other", true, true, nullptr, false},
    };
    // Panels, spin flag, call list and ad flags are all reset for each case, so a reward from the
    // previous placement cannot count for this one.
    for (const Case& c : cases) {
        menu->shopPanel->SetActive(c.shopOpen);
        menu->spinMenu->SetActive(c.wheelOpen);
        SpinWheel::isSpinForVideoOrCoins = false;
        host.calls.clear();
        Flags::SetAll(false);
        engine->PostMessage("Ads", "VideoEndedGood", c.placement);
        engine->Frame();
        // Counts both payment events together: the inner check catches a payment for the wrong
        // placement, and the total catches a missing or doubled one.
        size_t paid = 0;
        for (const char* e : {"WatchedVideo***ForCoinsPlayscreen", "WatchedVideo***ForCoinsShop"})
            for (auto& call : host.calls)
                if (call.method == "callFlurry" && call.arg == e) {
                    ++paid;
                    EXPECT_TRUE(c.paidEvent && std::string(c.paidEvent) == e) << c.placement;
                }
        EXPECT_EQ(paid, c.paidEvent ? 1u : 0u) << c.placement;
        EXPECT_EQ(SpinWheel::isSpinForVideoOrCoins, c.spins) << c.placement;
        EXPECT_TRUE(Ads::VideoEnded) << c.placement;
        // The watched-video event must be the first host call, ahead of any payment event, and it
        // is sent even for placements that pay nothing.
        EXPECT_EQ(Sent().at(0), std::string("FlurryCall Video: ") + c.placement);
        EXPECT_TRUE(Logged(std::string("IZ_AS_OdgledanVideo   afterRewardVideo  je  :  ") + c.placement));
        EXPECT_FALSE(GameUIControl::isContinue);
    }
    // The last case left the wheel open, so it is closed before the shop alone is varied.
    menu->spinMenu->SetActive(false);

    // A watched video refreshes the open shop's button, else the menu's.
    for (bool open : {true, false}) {
        menu->shopPanel->SetActive(open);
        // Drops any pending check and old log lines, so what is found afterwards comes from this
        // message and not from the previous round.
        menu->CancelInvoke();
        eng::Log::ClearHistory();
        engine->PostMessage("AdManager", "IzAS_OdgledaoVideo", "");
        engine->Frame();
        EXPECT_EQ(menu->IsInvoking("CheckForVideoAtStart"), !open);
        EXPECT_TRUE(Logged(open ? "Active ShopPanel" : "Inactive ShopPanel"));
        EXPECT_TRUE(AdManager::didFinishWatchingVideo);
    }
}

TEST_F(AdsTest, ThePollAsksAgainEveryTenSecondsOfRealTimeAndClearsReadinessMeanwhile) {
    engine->PostMessage("Ads", "SetVideoTrue", "");
    engine->PostMessage("Ads", "SetRewIntTrue", "ignored");
    engine->Frame();
    EXPECT_TRUE(Ads::IHaveWW && Ads::IHaveRewInt);
    // A paused match stops game time, not the poll.
    engine->time.timeScale = 0;
    // Stops just short of the interval, where readiness must still hold and nothing has been sent;
    // the next 0.2 seconds carry the clock past it.
    engine->RunSeconds(Ads::kPollSeconds - 0.1);
    EXPECT_TRUE(Ads::IHaveWW && Ads::IHaveRewInt);
    EXPECT_TRUE(host.calls.empty());
    engine->RunSeconds(0.2);
    EXPECT_FALSE(Ads::IHaveWW || Ads::IHaveRewInt || AdManager::isVideoAvailable ||
                 AdManager::isRewIntAvailable);
    // Exactly one round is expected, and its two requests are also what clear the four readiness
    // flags checked above.
    EXPECT_EQ(Sent(), (std::vector<std::string>{"HaveWW ", "HaveRewInt "}));
}

TEST_F(AdsTest, TheHostObjectsAreMadeOnceAndSurviveSceneLoads) {
    // Kept to compare by address after scene B has loaded, which shows that the same object
    // survived and was not replaced by a new one.
    Ads* first = Ads::EnsureExists(*engine);
    Scene("B", [](eng::Engine& e) { Ads::EnsureExists(e); });
    // Gives a second poll, had one started, the frame in which its first requests would show up in
    // the call list.
    engine->Frame();
    for (const char* name : {"Ads", "AdManager", "LeaderBoard"}) EXPECT_EQ(engine->FindAll(name).size(), 1u);
    EXPECT_EQ(Ads::EnsureExists(*engine), first);
    // The poll did not start a second time.
    EXPECT_TRUE(host.calls.empty());
}

TEST_F(AdsTest, TheHostsLanguageIsKeptOnlyWhileThePlayerHasChosenNone) {
    engine->PostMessage("Ads", "SetLanguage", "de");
    engine->Frame();
    EXPECT_EQ(settings->GetString(SaveKeys::Language), "de");
    // From here the language counts as the player's choice, so the host's "fr" must leave the
    // stored "de" untouched.
    settings->SetInt(SaveKeys::IsSelectLang, 1);
    engine->PostMessage("Ads", "SetLanguage", "fr");
    engine->Frame();
    EXPECT_EQ(settings->GetString(SaveKeys::Language), "de");
}
