// The bow and arrow shop inside the real menu: buying, equipping, refusing, the stored indices,
// the free-coins offer, and what the next match fights with.
#include <gtest/gtest.h>

#include "duel/BowControl.h"
#include "economy/SaveKeys.h"
#include "economy/ShopPanelScript.h"
#include "economy/SpinWheel.h"
#include "economy/WheelPrizes.h"
#include "frontend/UIControl.h"
#include "scenes/Art.h"
#include "scenes/DuelTemplates.h"
#include "scenes/Palette.h"
#include "support/MatchScene.h"

namespace {

class ShopTest : public MatchSceneTest {
protected:
    // Which of the entry's three state children shows: "sale", "use" or "equipped".
    static std::string State(const eng::Ref<eng::Object>& entry) {
        std::string s;
        if (entry->ChildAt(1)->activeSelf()) s += "sale";
        if (entry->ChildAt(2)->activeSelf()) s += "use";
        if (entry->ChildAt(3)->activeSelf()) s += "equipped";
        return s;
    }
};

}  // namespace

TEST_F(ShopTest, BuyingTakesThePriceOnceAndStoresTheItemBeforeItShowsOwned) {
    TempDir dir;
    auto store = std::make_unique<eng::Settings>(dir / "s.db");
    engine->SetSettings(store.get());
    store->SetInt(SaveKeys::coins, 500);
    ShopPanelScript* shop = OpenShop();
    ASSERT_EQ(shop->bowPrices[1], 500);
    EXPECT_EQ(State(shop->bowItems[0]), "equipped");
    EXPECT_EQ(State(shop->bowItems[1]), "sale");
    EXPECT_EQ(shop->powerDisplay->text, "15");

    size_t from = host.calls.size();
    Tap("BuyOrUseBow1");  // exactly the price
    EXPECT_EQ(shop->coinDisplay->text, "0");
    EXPECT_EQ(UIControl::Instance->coinsDisplay->text, "0");
    EXPECT_EQ(State(shop->bowItems[0]), "use");
    EXPECT_EQ(State(shop->bowItems[1]), "equipped");
    EXPECT_EQ(shop->powerDisplay->text, "20");
    EXPECT_EQ(HostArgs("callFlurry", from), std::vector<std::string>{"BowBought***1"});
    {
        eng::Settings disk(dir / "s.db");
        EXPECT_EQ(disk.GetInt(SaveKeys::coins), 0);
        EXPECT_EQ(disk.GetInt(SaveKeys::BowOwnedKey(1)), 1);
        EXPECT_EQ(disk.GetInt(SaveKeys::usedBow), 1);
    }

    // Short of coins: refused, nothing charged or stored, the popup instead.
    Tap("SwitchTabs1");
    Tap("BuyOrUseArrow1");
    EXPECT_TRUE(UIControl::Instance->noEnoughCoins->activeSelf());
    EXPECT_EQ(State(shop->arrowItems[1]), "sale");
    EXPECT_EQ(store->GetInt(SaveKeys::coins), 0);
    EXPECT_FALSE(store->HasKey(SaveKeys::ArrowOwnedKey(1)));
    Tap("HideNoEnoughCoins");

    // The starting bow goes through the purchase path once, at no cost; owned items then just equip.
    Tap("SwitchTabs0");
    Tap("BuyOrUseBow0");
    EXPECT_EQ(store->GetInt(SaveKeys::coins), 0);
    EXPECT_EQ(store->GetInt(SaveKeys::BowOwnedKey(0)), 1);
    EXPECT_EQ(State(shop->bowItems[0]), "equipped");
    EXPECT_EQ(State(shop->bowItems[1]), "use");
    Tap("BuyOrUseBow1");
    EXPECT_EQ(eng::Settings(dir / "s.db").GetInt(SaveKeys::usedBow), 1);  // on disk at once
    from = host.calls.size();
    Tap("BuyOrUseBow1");  // the equipped one: nothing at all
    EXPECT_TRUE(HostArgs("callFlurry", from).empty());
    engine.reset();
}

TEST_F(ShopTest, StoredIndicesOutsideTheCatalogueMeanTheStartingItems) {
    settings->SetInt(SaveKeys::usedBow, 7);
    settings->SetInt(SaveKeys::usedArrow, -3);
    settings->SetInt(SaveKeys::BowOwnedKey(2), 1);
    ShopPanelScript* shop = OpenShop();
    EXPECT_EQ(State(shop->bowItems[0]), "equipped");
    EXPECT_EQ(State(shop->bowItems[2]), "use");
    EXPECT_EQ(State(shop->arrowItems[0]), "equipped");
    EXPECT_EQ(shop->powerDisplay->text, "15");
}

TEST_F(ShopTest, WhatIsEquippedIsWhatTheNextMatchFightsWith) {
    settings->SetInt(SaveKeys::coins, 9000);
    ShopPanelScript* shop = OpenShop();
    Tap("BuyOrUseBow4");
    Tap("SwitchTabs1");
    Tap("BuyOrUseArrow3");
    EXPECT_EQ(shop->powerDisplay->text, "50");
    EXPECT_EQ(settings->GetInt(SaveKeys::coins), 9000 - shop->bowPrices[4] - shop->arrowPrices[3]);
    Tap("HideShop");
    UIControl::Instance->PlayTwoPlayers();  // not the tutorial
    GameUIControl::isMultiplayer = false;
    engine->ApplyPendingScene();
    Step();
    auto* player = engine->FindComponent<PlayerControl>();
    ASSERT_TRUE(player);
    EXPECT_EQ(PlayerControl::damageToDeal, 50);
    EXPECT_EQ(player->bow->object().ChildAt(0)->Get<eng::PictureRenderer>()->picture, art::BowPicture(4));
    EXPECT_FLOAT_EQ(BowControl::bowPower, BowControl::PowerOf(4));
    EXPECT_EQ(duel::BowStringMaterial().color, art::WeaponColors()[4]);
    EXPECT_EQ(duel::TrailMaterial().color, art::WeaponColors()[3]);
}

TEST_F(ShopTest, TheFreeCoinsOfferCountsDownThenPaysOnlyForAnAdWatchedThrough) {
    ShopPanelScript* shop = OpenShop();
    // Only an interstitial ready: the choice falls on the offer whatever the draw.
    Ads::IHaveWW = false;
    Ads::IHaveRewInt = true;
    Step();
    Tap("ChooseBetweenVideos");
    ASSERT_TRUE(shop->watchRewIntPanel->activeSelf());
    EXPECT_EQ(shop->CountDown->text, "4");
    StepSeconds(2.5);
    EXPECT_EQ(shop->CountDown->text, "1");
    EXPECT_EQ(HostArgs("ShowRewInterstitial").size(), 0u);
    StepSeconds(1);
    EXPECT_EQ(HostArgs("ShowRewInterstitial"), std::vector<std::string>{""});
    Ads::RewIntEnded = true;  // the host reports it watched in time
    StepSeconds(1);
    EXPECT_EQ(settings->GetInt(SaveKeys::coins), 600);
    EXPECT_FALSE(shop->watchRewIntPanel->activeSelf());

    // Cancelled during the countdown: no ad, the cancel event.
    Ads::IHaveRewInt = true;
    Step();
    Tap("ChooseBetweenVideos");
    size_t from = host.calls.size();
    Tap("CancelRewInt");
    StepSeconds(4);
    EXPECT_EQ(HostArgs("ShowRewInterstitial").size(), 1u);
    EXPECT_EQ(HostArgs("callFlurry", from), std::vector<std::string>{"CancelRewInt***ForShop"});
    EXPECT_EQ(settings->GetInt(SaveKeys::coins), 600);

    // The ad gone by the end of the countdown: the offer closes instead of standing at 0.
    Ads::IHaveRewInt = true;
    Tap("ChooseBetweenVideos");
    ASSERT_TRUE(shop->watchRewIntPanel->activeSelf());
    Ads::IHaveRewInt = false;
    StepSeconds(4);
    EXPECT_EQ(HostArgs("ShowRewInterstitial").size(), 1u);
    EXPECT_FALSE(shop->watchRewIntPanel->activeSelf());
}

// The free-coins control hides while its video plays; it must come back with the next ready video
// after the award, and also when the video was closed early, or the shop offers one video a run.
TEST_F(ShopTest, TheFreeCoinsControlComesBackAfterItsVideo) {
    ShopPanelScript* shop = OpenShop();
    engine->PostMessage("Ads", "SetVideoTrue", "");
    Step(2);
    ASSERT_TRUE(shop->watchVieoButton->activeSelf());
    const int before = settings->GetInt(SaveKeys::coins);
    shop->WatchVideo();
    Step();  // the video plays
    EXPECT_FALSE(shop->watchVieoButton->activeSelf());
    engine->PostMessage("Ads", "VideoEndedGood", "CoinsShop");
    engine->PostMessage("Ads", "SetVideoTrue", "");  // the award's question answered
    Step(2);
    EXPECT_EQ(settings->GetInt(SaveKeys::coins), before + 200);
    EXPECT_TRUE(shop->watchVieoButton->activeSelf());

    shop->WatchVideo();  // closed early: no award, and the next video comes later
    Step();
    EXPECT_FALSE(shop->watchVieoButton->activeSelf());
    engine->PostMessage("Ads", "SetVideoTrue", "");
    Step(2);
    EXPECT_TRUE(shop->watchVieoButton->activeSelf());
    EXPECT_EQ(settings->GetInt(SaveKeys::coins), before + 200);
}

// While the shop is open its video offers follow the ads: the free-coins control shows while a video
// or an interstitial is ready, the coins-short card's video button while a video is, each as one
// comes or goes (a refresh left unanswered) after the shop's own checks. Closed, the shop no longer
// listens, and opened again it listens once.
TEST_F(ShopTest, TheVideoOffersFollowAnAdThatComesOrGoesWhileTheShopIsOpen) {
    ShopPanelScript* shop = OpenShop();
    ASSERT_FALSE(Shown(shop->watchVieoButton));  // nothing answered yet
    auto answer = [this](const char* op) {
        engine->PostMessage("Ads", op, "");
        Step(2);
    };
    auto unanswered = [this](void (*ask)()) {
        ask();
        StepSeconds(Ads::kAnswerWaitSeconds + 0.1);
    };
    answer("SetVideoTrue");
    EXPECT_TRUE(Shown(shop->watchVieoButton));
    unanswered(&Ads::HaveWW);
    EXPECT_FALSE(Shown(shop->watchVieoButton));
    answer("SetRewIntTrue");  // an interstitial alone is an offer too
    EXPECT_TRUE(Shown(shop->watchVieoButton));
    unanswered(&Ads::HaveRewInt);
    EXPECT_FALSE(Shown(shop->watchVieoButton));

    // The coins-short card opens without a video offer, shows one that comes and takes it off as
    // it goes.
    Tap("BuyOrUseBow4");
    ASSERT_TRUE(Shown(UIControl::Instance->noEnoughCoins));
    EXPECT_FALSE(Shown(shop->watchVideoButtonNEC));
    StepSeconds(0.5);
    answer("SetVideoTrue");
    EXPECT_TRUE(Shown(shop->watchVideoButtonNEC));
    unanswered(&Ads::HaveWW);
    EXPECT_FALSE(Shown(shop->watchVideoButtonNEC));
    // A refresh asked while a video is ready (the poll's) and answered after the card's check
    // leaves the offer standing.
    Tap("HideNoEnoughCoins");
    answer("SetVideoTrue");
    Tap("BuyOrUseBow4");
    Ads::HaveWW();
    StepSeconds(0.45);  // the card's check runs with the refresh unanswered
    answer("SetVideoTrue");
    EXPECT_TRUE(Shown(shop->watchVideoButtonNEC));
    Tap("HideNoEnoughCoins");

    // Closed, the shop stops listening; a second opening listens once.
    const size_t open = Ads::VideoReadyChanged.Count(), openRewInt = Ads::RewIntReadyChanged.Count();
    Tap("HideShop");
    EXPECT_EQ(Ads::VideoReadyChanged.Count(), open - 1);
    EXPECT_EQ(Ads::RewIntReadyChanged.Count(), openRewInt - 1);
    unanswered(&Ads::HaveWW);
    answer("SetVideoTrue");
    Tap("ShowShop");
    EXPECT_EQ(Ads::VideoReadyChanged.Count(), open);
    EXPECT_EQ(Ads::RewIntReadyChanged.Count(), openRewInt);
    EXPECT_TRUE(Shown(shop->watchVieoButton));
}

TEST_F(ShopTest, TheCoinsShortVideoPaysThroughTheScreenThatIsOpen) {
    ShopPanelScript* shop = OpenShop();
    Ads::IHaveWW = true;
    Tap("BuyOrUseBow4");
    StepSeconds(0.5);  // the popup's video button is checked after a moment
    Tap("WatchVideo");
    EXPECT_FALSE(UIControl::Instance->noEnoughCoins->activeSelf());
    // Opened by the prize wheel, with the shop closed, the shop's placement would pay nothing.
    Tap("HideShop");
    UIControl::Instance->noEnoughCoins->SetActive(true);
    shop->watchVideoButtonNEC->SetActive(true);
    Step();
    Tap("WatchVideo");
    EXPECT_EQ(HostArgs("ShowVideo"), (std::vector<std::string>{"CoinsShop", "Coins"}));
}

// The two ways of offering free coins try the same two offers in opposite orders: the first ready
// one shows, the other only when the first is not ready.
TEST_F(ShopTest, EachOfferingOrderShowsItsFirstReadyOfferAndTheOtherOnlyInstead) {
    ShopPanelScript* shop = OpenShop();
    struct Case {
        void (ShopPanelScript::*offer)();
        bool video, rewInt;            // ready before the call
        bool videoShown, rewIntShown;  // afterwards
    };
    const Case cases[] = {
        {&ShopPanelScript::TurnRewIntersPanelOn, true, true, false, true},
        {&ShopPanelScript::TurnRewIntersPanelOn, true, false, true, false},
        {&ShopPanelScript::TurnRewIntersPanelOn, false, false, false, false},
        {&ShopPanelScript::TurnRewBtnOn, true, true, true, false},
        {&ShopPanelScript::TurnRewBtnOn, false, true, false, true},
        {&ShopPanelScript::TurnRewBtnOn, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << (c.offer == &ShopPanelScript::TurnRewBtnOn ? "video first" : "interstitial first")
                     << " video " << c.video << " interstitial " << c.rewInt);
        shop->CancelRewInt();
        shop->watchVieoButton->SetActive(false);
        Ads::IHaveWW = c.video;
        Ads::IHaveRewInt = c.rewInt;
        (shop->*c.offer)();
        EXPECT_EQ(shop->watchVieoButton->activeSelf(), c.videoShown);
        EXPECT_EQ(shop->watchRewIntPanel->activeSelf(), c.rewIntShown);
    }
}

TEST_F(ShopTest, TheRowsShowWhatTheCoinsCanPayWhatIsEquippedAndWhatWasJustBought) {
    settings->SetInt(SaveKeys::coins, 550);
    ShopPanelScript* shop = OpenShop();
    const auto row = [&](int i) { return shop->bowItems[i].get(); };
    const auto price = [&](int i) {
        return row(i)->FindDescendant("PriceLabel")->Get<eng::UILabel>()->color;
    };
    // The mark is on the row itself: its frame and badge show with the chip, on one row only.
    const auto marked = [&](int i) {
        eng::Object* m = row(i)->FindChild("Equipped");
        return m->activeSelf() && m->FindChild("EquippedFrame")->activeSelf() &&
               m->FindChild("EquippedBadge")->activeSelf();
    };
    const auto burst = [&](int i) { return row(i)->FindChild("Burst")->activeSelf(); };
    const auto frameY = [&](int i) {
        return row(i)->FindDescendant("EquippedFrame")->Get<eng::UIRect>()->anchoredPosition.y;
    };
    EXPECT_EQ(price(1), palette::kGold);    // 500 of 550
    EXPECT_EQ(price(2), palette::kRedTop);  // 1200: out of reach
    EXPECT_TRUE(marked(0));
    EXPECT_FALSE(marked(1));

    Tap("BuyOrUseBow1");
    EXPECT_TRUE(marked(1));
    EXPECT_FALSE(marked(0));
    EXPECT_TRUE(burst(1));
    EXPECT_GT(frameY(1), 0);  // on its way down from the row above
    // The balance counts down to what was written; what the rows can pay follows at once.
    EXPECT_EQ(shop->coinDisplay->text, "50");
    EXPECT_NE(shop->coinDisplay->Drawn(), "50");
    EXPECT_EQ(price(3), palette::kRedTop);
    StepSeconds(1);
    EXPECT_EQ(shop->coinDisplay->Drawn(), "50");
    EXPECT_FALSE(burst(1));
    EXPECT_EQ(frameY(1), 0);

    // Equipping what is owned moves the mark back, up from below, with no burst.
    Tap("BuyOrUseBow0");
    EXPECT_TRUE(marked(0));
    EXPECT_FALSE(marked(1));
    EXPECT_FALSE(burst(0));
    EXPECT_LT(frameY(0), 0);
}

TEST_F(ShopTest, TheCoinsShortCardSaysHowManyCoinsAreMissing) {
    settings->SetInt(SaveKeys::coins, 550);
    OpenShop();
    UIControl* menu = UIControl::Instance;
    Tap("BuyOrUseBow4");
    ASSERT_TRUE(Shown(menu->noEnoughCoins));
    EXPECT_EQ(Text(menu->coinsMissingText), "You need " + std::to_string(kBows[4].price - 550) + " more.");
    Tap("HideNoEnoughCoins");
    Tap("HideShop");

    // The wheel opens it too, with its own number, never the shop's from before.
    settings->SetInt(SaveKeys::coins, 100);
    menu->ShowSpinMenu();
    Step();
    engine->FindComponent<SpinWheel>()->PayToSpin();
    ASSERT_TRUE(Shown(menu->noEnoughCoins));
    EXPECT_EQ(Text(menu->coinsMissingText),
              "You need " + std::to_string(WheelPrizes::spinPrice - 100) + " more.");
}
