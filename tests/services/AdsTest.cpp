#include <gtest/gtest.h>

#include <functional>

#include "economy/SaveKeys.h"
#include "frontend/UIControl.h"
#include "match/GameUIControl.h"
#include "services/AdManager.h"
#include "services/Ads.h"
#include "support/EngineFixture.h"

namespace {

// The eight ad flags in one value, in the column order of the flag table.
struct Flags {
    bool IHaveWW, VideoEnded, IHaveRewInt, RewIntEnded, isVideoAvailable, didFinishWatchingVideo,
        isRewIntAvailable, didFinishWatchingRewInt;
    static void SetAll(bool v) {
        Ads::IHaveWW = Ads::VideoEnded = Ads::IHaveRewInt = Ads::RewIntEnded = v;
        AdManager::isVideoAvailable = AdManager::didFinishWatchingVideo = AdManager::isRewIntAvailable =
            AdManager::didFinishWatchingRewInt = v;
    }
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
        host.calls.clear();
    }

public:
    Ads* ads() { return engine->Find("Ads")->Get<Ads>(); }
    AdManager* adManager() { return engine->Find("AdManager")->Get<AdManager>(); }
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
        for (bool start : {false, true}) {
            Flags::SetAll(start);
            r.run(*this);
            std::string want;
            for (const char* c = r.change; *c; ++c) want += *c == '.' ? (start ? 'T' : 'F') : *c;
            EXPECT_EQ(Flags::Now(), want) << r.op << " from all " << (start ? "set" : "clear");
        }
    }
}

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

namespace {

// Stand-ins for the screens that take a reward: each counts the operations it is sent.
class Receiver : public eng::Component {
public:
    std::vector<std::string> got;
    void Awake() override {
        for (const char* op : {"AwardCoins", "CheckForVideoBtn", "SpinAfterVideo"})
            Expose(op, [this, op] { got.push_back(op); });
    }
};

}  // namespace

TEST_F(AdsTest, AWatchedVideoPaysThePlacementItNamesExactlyAndOnlyWhereItsScreenIsOpen) {
    // A menu whose controller takes the coin award, a shop and a wheel that can be open or closed.
    UIControl* menu = nullptr;
    Scene("Menu", [&](eng::Engine& e) {
        menu = e.CreateObject("UIControl")->Add<UIControl>();
        e.CreateObject("ShopPanel")->Add<Receiver>();
    });
    engine->Frame();
    eng::Object* shop = engine->Find("ShopPanel");
    Receiver* shopGot = shop->Get<Receiver>();
    struct Case {
        const char* placement;
        bool shopOpen;
        bool menuPays;
        std::vector<std::string> shop;
    };
    const Case cases[] = {
        {"Coins", false, true, {}},
        {"coins", false, false, {}},  // placements compare exactly
        {"CoinsShop", true, false, {"AwardCoins"}},
        {"CoinsShop", false, false, {}},  // the shop is closed: dropped
        {"Spin", true, false, {"SpinAfterVideo"}},
        {"Continue", false, false, {}},  // no match loaded: nothing but the flags and the event
        {"Other", true, false, {}},
    };
    for (const Case& c : cases) {
        shop->SetActive(c.shopOpen);
        settings->SetInt(SaveKeys::coins, 400);
        shopGot->got.clear();
        host.calls.clear();
        Flags::SetAll(false);
        engine->PostMessage("Ads", "VideoEndedGood", c.placement);
        engine->Frame();
        EXPECT_EQ(settings->GetInt(SaveKeys::coins), c.menuPays ? 600 : 400) << c.placement;
        EXPECT_EQ(shopGot->got, c.shop) << c.placement;
        EXPECT_TRUE(Ads::VideoEnded) << c.placement;
        EXPECT_EQ(Sent().at(0), std::string("FlurryCall Video: ") + c.placement);
        EXPECT_TRUE(Logged(std::string("IZ_AS_OdgledanVideo   afterRewardVideo  je  :  ") + c.placement));
        EXPECT_FALSE(GameUIControl::isContinue);
    }

    // A watched video refreshes the open shop's button, else the menu's.
    for (bool open : {true, false}) {
        shop->SetActive(open);
        menu->CancelInvoke();
        shopGot->got.clear();
        engine->PostMessage("AdManager", "IzAS_OdgledaoVideo", "");
        engine->Frame();
        EXPECT_EQ(shopGot->got,
                  open ? std::vector<std::string>{"CheckForVideoBtn"} : std::vector<std::string>{});
        EXPECT_EQ(menu->IsInvoking("CheckForVideoAtStart"), !open);
        EXPECT_TRUE(Logged(open ? "Active ShopPanel" : "Inactive ShopPanel"));
    }
}

TEST_F(AdsTest, ThePollAsksAgainEveryTenSecondsOfRealTimeAndClearsReadinessMeanwhile) {
    engine->PostMessage("Ads", "SetVideoTrue", "");
    engine->PostMessage("Ads", "SetRewIntTrue", "ignored");
    engine->Frame();
    EXPECT_TRUE(Ads::IHaveWW && Ads::IHaveRewInt);
    // A paused match stops game time, not the poll.
    engine->time.timeScale = 0;
    engine->RunSeconds(Ads::kPollSeconds - 0.1);
    EXPECT_TRUE(Ads::IHaveWW && Ads::IHaveRewInt);
    EXPECT_TRUE(host.calls.empty());
    engine->RunSeconds(0.2);
    EXPECT_FALSE(Ads::IHaveWW || Ads::IHaveRewInt || AdManager::isVideoAvailable ||
                 AdManager::isRewIntAvailable);
    EXPECT_EQ(Sent(), (std::vector<std::string>{"HaveWW ", "HaveRewInt "}));
}

TEST_F(AdsTest, TheHostObjectsAreMadeOnceAndSurviveSceneLoads) {
    Ads* first = Ads::EnsureExists(*engine);
    Scene("B", [](eng::Engine& e) { Ads::EnsureExists(e); });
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
    settings->SetInt(SaveKeys::IsSelectLang, 1);
    engine->PostMessage("Ads", "SetLanguage", "fr");
    engine->Frame();
    EXPECT_EQ(settings->GetString(SaveKeys::Language), "de");
}
