#include "economy/ShopPanelScript.h"

#include "duel/PlayerControl.h"
#include "economy/PlayerRewards.h"
#include "economy/SaveKeys.h"
#include "economy/SavedValues.h"
#include "frontend/AudioManager.h"
#include "frontend/SceneNames.h"
#include "frontend/UIControl.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Settings.h"
#include "platform/Wiring.h"
#include "services/AdManager.h"
#include "services/Ads.h"

using namespace eng;

namespace {

using SavedValues::Store;

constexpr float kAwardCheckDelay = 0.95f;
constexpr float kCountdownStep = 0.8f;
constexpr int kShuffleTop = 10;   // the free-coins draw is 0..10
constexpr int kShuffleVideo = 5;  // draws above this prefer the rewarded video

// The three state children of a catalogue entry: for sale, owned, equipped.
void Mark(const Ref<Object>& entry, bool forSale, bool use, bool equipped) {
    Object* e = entry.get();
    if (!e) return;
    if (Object* c = e->ChildAt(1)) c->SetActive(forSale);
    if (Object* c = e->ChildAt(2)) c->SetActive(use);
    if (Object* c = e->ChildAt(3)) c->SetActive(equipped);
}

bool Owned(const std::string& key) {
    return SavedValues::ReadInt(Store(), key, SaveKeys::ownedDefault) == SaveKeys::yes;
}

bool InRange(int i, size_t n) {
    return i >= 0 && static_cast<size_t>(i) < n;
}

// A stored equipped index outside the catalogue reads as the starting item.
int StoredIndex(const char* key, size_t count) {
    int i = SavedValues::ReadInt(Store(), key, 0);
    return InRange(i, count) ? i : 0;
}

int32_t StoredCoins() {
    return SavedValues::ReadInt(Store(), SaveKeys::coins, SaveKeys::coinsDefault);
}

void RefreshMenuCoins() {
    if (UIControl* m = UIControl::Instance) m->RefreshCoinDisplay();
}

// The free-coins choice plays a ready video or offers a ready interstitial: with neither there is
// nothing to offer.
bool FreeCoinsReady() {
    return Ads::VideoReady() || Ads::RewIntReady();
}

constexpr const char* kFollowAds = "FollowAdsReady";

}  // namespace

ShopPanelScript::Catalogue ShopPanelScript::Bows() {
    return {bowItems, bowPrices, usedBow, SaveKeys::usedBow, &SaveKeys::BowOwnedKey, "BowBought", 0.4f};
}

ShopPanelScript::Catalogue ShopPanelScript::Arrows() {
    return {arrowItems,    arrowPrices, usedArrow, SaveKeys::usedArrow, &SaveKeys::ArrowOwnedKey,
            "ArrowBought", 0.3f};
}

void ShopPanelScript::Awake() {
    Expose("checkVideoNEC", [this] { checkVideoNEC(); });
    Expose("AwardPlayer", [this] { AwardPlayer(); });
    Expose("AwardCoins", [this] { AwardCoins(); });
    Expose("CheckForVideoBtn", [this] { CheckForVideoBtn(); });
    Expose("ActivateVideoButtonWithDelay", [this] { ActivateVideoButtonWithDelay(); });
}

void ShopPanelScript::RefreshFlags() {
    if (!Ads::IHaveWW) Ads::HaveWW();
    if (!Ads::IHaveRewInt) Ads::HaveRewInt();
}

void ShopPanelScript::ShowCoins() {
    if (UILabel* l = coinDisplay.get()) l->text = std::to_string(coins);
}

void ShopPanelScript::OnEnable() {
    RefreshFlags();
    coins = StoredCoins();
    Log::Line("0  Kolko iznosi coins  " + std::to_string(coins));
    ShowCoins();
    RefreshMenuCoins();
    // While the shop is open its free-coins offer follows the ads' readiness: an ad that comes
    // after this check is offered, one that goes is taken off. That also brings the free-coins
    // control back after a video it hid was closed early.
    SetActive(watchVieoButton, FreeCoinsReady());
    Ads::VideoReadyChanged.Add(this, kFollowAds, [this] { FollowAdsReady(); });
    Ads::RewIntReadyChanged.Add(this, kFollowAds, [this] { FollowAdsReady(); });
}

void ShopPanelScript::FollowAdsReady() {
    SetActive(watchVieoButton, FreeCoinsReady());
}

void ShopPanelScript::ShowOwned(const Catalogue& c, int i) {
    Mark(c.items[i], false, i != c.used, i == c.used);
}

void ShopPanelScript::Start() {
    // The shop panel's builder sets all of these; the coins-short popup's two and the sound player
    // come from the menu.
    REQUIRE_WIRED(powerDisplay);
    REQUIRE_WIRED(coinDisplay);
    REQUIRE_WIRED(noEnoughCoinsPopup);
    REQUIRE_WIRED(watchVideoButtonNEC);
    REQUIRE_WIRED(activeTabSprite);
    REQUIRE_WIRED(inactiveTabSprite);
    REQUIRE_WIRED(bowTabImage);
    REQUIRE_WIRED(arrowTabImage);
    REQUIRE_WIRED(bowTab);
    REQUIRE_WIRED(arrowTab);
    REQUIRE_WIRED(bowText);
    REQUIRE_WIRED(arrowText);
    REQUIRE_WIRED(watchVieoButton);
    REQUIRE_WIRED(watchRewIntPanel);
    REQUIRE_WIRED(CountDown);
    REQUIRE_WIRED(AudioManager::Instance);
    Catalogue bows = Bows(), arrows = Arrows();
    usedBow = StoredIndex(SaveKeys::usedBow, bowItems.size());
    usedArrow = StoredIndex(SaveKeys::usedArrow, arrowItems.size());
    for (int i = 1; i < static_cast<int>(bowItems.size()); ++i) {
        if (Owned(SaveKeys::BowOwnedKey(i)))
            ShowOwned(bows, i);
        else
            Mark(bowItems[i], true, false, false);
    }
    if (!bowItems.empty()) ShowOwned(bows, 0);
    // Every entry is built for sale; only what is owned changes.
    for (int i = 1; i < static_cast<int>(arrowItems.size()); ++i)
        if (Owned(SaveKeys::ArrowOwnedKey(i))) ShowOwned(arrows, i);
    if (!arrowItems.empty()) ShowOwned(arrows, 0);
    SwitchTabs(0);
    CalculatePower(usedBow, usedArrow);
}

void ShopPanelScript::OnDisable() {
    // Closing the shop ends any running offer countdown, and its offers stop following the ads.
    engine().StopCoroutines(this);
    Ads::VideoReadyChanged.Remove(this, kFollowAds);
    Ads::RewIntReadyChanged.Remove(this, kFollowAds);
}

void ShopPanelScript::SwitchTabs(int tabId) {
    bool bows = tabId == 0;
    SetActive(bowTab, bows);
    SetActive(arrowTab, !bows);
    bowTabImage->picture = bows ? activeTabSprite : inactiveTabSprite;
    arrowTabImage->picture = bows ? inactiveTabSprite : activeTabSprite;
    const Color black(0, 0, 0), white(1, 1, 1);
    bowText->color = bows ? black : white;
    arrowText->color = bows ? white : black;
}

void ShopPanelScript::CalculatePower(int bow, int arrow) {
    // The power shown is the damage per hit the pair deals in a match.
    power = PlayerControl::LoadoutDamage(bow, arrow);
    powerDisplay->text = std::to_string(power);
}

void ShopPanelScript::BuyOrUseBow(int id) {
    BuyOrUse(Bows(), id);
}

void ShopPanelScript::BuyOrUseArrow(int id) {
    BuyOrUse(Arrows(), id);
}

void ShopPanelScript::BuyOrUse(const Catalogue& c, int id) {
    if (id == c.used) return;
    if (!InRange(id, c.items.size()) || !InRange(id, c.prices.size())) {
        Log::Line("Shop: no item " + std::to_string(id));
        return;
    }
    const std::string ownedKey = c.ownedKey(id);
    if (Owned(ownedKey)) {
        if (InRange(c.used, c.items.size())) Mark(c.items[c.used], false, true, false);
        c.used = id;
        Store().SetInt(c.usedKey, c.used);
        // Durable at once: the next run's match must fight with what was chosen, also when the
        // app ends before any other flush.
        Store().Flush();
        Mark(c.items[id], false, false, true);
    } else if (coins < c.prices[id]) {
        // Refused, never subtracted: nothing is charged or stored.
        if (!Ads::IHaveWW) Ads::HaveWW();
        Invoke("checkVideoNEC", c.checkDelay);
        if (UIControl* m = UIControl::Instance) m->SayCoinsMissing(c.prices[id] - coins);
        // The card opens with its video offer as it stands now and follows it while it shows.
        SetActive(noEnoughCoinsPopup, true);
    } else {
        AudioManager::Instance->PlayShopSound();
        coins -= c.prices[id];
        ShowCoins();
        // The item and what it cost reach the disk together, before the shop shows it owned.
        Store().SetInt(ownedKey, SaveKeys::yes);
        Store().SetInt(SaveKeys::coins, coins);
        Store().Flush();
        if (InRange(c.used, c.items.size())) Mark(c.items[c.used], false, true, false);
        c.used = id;
        Mark(c.items[id], false, false, true);
        Store().SetInt(c.usedKey, c.used);
        Store().Flush();
        AdManager::FlurryStackedEvent(c.boughtEvent, std::to_string(id));
        RefreshMenuCoins();
    }
    CalculatePower(usedBow, usedArrow);
    if (UIControl* m = UIControl::Instance) m->ShowEquippedBow(usedBow);
}

void ShopPanelScript::checkVideoNEC() {
    // A ready video whose refresh is still unanswered counts as ready: the answer will not change
    // its readiness, so nothing would show the button again.
    if (Ads::VideoReady()) {
        SetActive(watchVideoButtonNEC, true);
    } else {
        SetActive(watchVideoButtonNEC, false);
        Ads::HaveWW();
    }
}

void ShopPanelScript::ChooseBetweenVideos() {
    RefreshFlags();
    ShuffleVideo = engine().random.RangeInclusive(0, kShuffleTop);
    Log::Line("ShuffleVideo :  " + std::to_string(ShuffleVideo));
    if (ShuffleVideo > kShuffleVideo) {
        if (Ads::IHaveWW) return WatchVideo();
        Ads::HaveWW();
    }
    TurnRewIntersPanelOn();
}

// One free-coins offer: whether it is ready, how it asks for a new one, and how it is shown.
struct ShopPanelScript::Offer {
    bool& ready;
    void (*refresh)();
    void (ShopPanelScript::*show)(bool on);
};

void ShopPanelScript::ShowRewIntOffer(bool on) {
    SetActive(watchRewIntPanel, on);
    if (on) engine().StartCoroutine(this, Countdown());
}

void ShopPanelScript::ShowVideoOffer(bool on) {
    SetActive(watchVieoButton, on);
}

void ShopPanelScript::OfferInOrder(const Offer& first, const Offer& second, const char* firstShown,
                                   const char* otherShown) {
    if (engine().sceneName() != SceneNames::kMainMenu) return;
    // A refresh clears the flag at once, so an offer shows only when it was ready before.
    if (!first.ready) first.refresh();
    if (first.ready) {
        (this->*first.show)(true);
        Log::Line(firstShown);
    } else {
        (this->*first.show)(false);
        if (!first.ready) first.refresh();
        if (second.ready) (this->*second.show)(true);
        Log::Line(otherShown);
    }
}

void ShopPanelScript::TurnRewIntersPanelOn() {
    Log::Line(std::string("TurnRewIntersPanelOn   IHaveRewInt: ") + Log::Bool(Ads::IHaveRewInt) +
              "   IHaveWW: " + Log::Bool(Ads::IHaveWW));
    OfferInOrder(RewIntOffer(), VideoOffer(), "Prodje li provera  rewint   3",
                 "Prodje li provera   rewint  4");
}

void ShopPanelScript::TurnRewBtnOn() {
    Log::Line(std::string("TurnRewBtnOn   IHaveRewInt: ") + Log::Bool(Ads::IHaveRewInt) +
              "   IHaveWW: " + Log::Bool(Ads::IHaveWW));
    OfferInOrder(VideoOffer(), RewIntOffer(), "Prodje li provera     3", "Prodje li provera     4");
}

ShopPanelScript::Offer ShopPanelScript::RewIntOffer() {
    return {Ads::IHaveRewInt, &Ads::HaveRewInt, &ShopPanelScript::ShowRewIntOffer};
}

ShopPanelScript::Offer ShopPanelScript::VideoOffer() {
    return {Ads::IHaveWW, &Ads::HaveWW, &ShopPanelScript::ShowVideoOffer};
}

Task ShopPanelScript::Countdown() {
    auto show = [this] {
        if (UILabel* l = CountDown.get()) l->text = std::to_string(countD);
    };
    countD = 5;
    show();
    while (countD > 1) {
        countD -= 1;
        show();
        co_await WaitForSeconds(kCountdownStep);
    }
    countD = 0;
    show();
    WatchRewInt();
    Log::Line(" FINISHED  countD : " + std::to_string(countD));
}

void ShopPanelScript::WatchRewInt() {
    if (Ads::IHaveRewInt) {
        Ads::ShowRewInterstitial("");
        Invoke("AwardPlayer", kAwardCheckDelay);
        Log::Line(std::string("Show Rew Int  IhaveRewInt : ") + Log::Bool(Ads::IHaveRewInt));
    } else {
        Ads::HaveRewInt();
        Log::Line(std::string("Rew Int UnAvailable  IhaveRewInt : ") + Log::Bool(Ads::IHaveRewInt));
        // No ad will start: the offer closes rather than standing at 0.
        SetActive(watchRewIntPanel, false);
    }
}

// Both free-coins rewards start from the stored balance with a fresh video check, and keep the
// new balance on disk before it shows.
void ShopPanelScript::BeginAward() {
    Ads::HaveWW();
    coins = StoredCoins();
    Log::Line("1 Kolko iznosi coins  " + std::to_string(coins));
}

void ShopPanelScript::KeepAward() {
    Store().SetInt(SaveKeys::coins, coins);
    Store().Flush();
    ShowCoins();
    RefreshMenuCoins();
    Log::Line("2  Kolko iznosi coins  " + std::to_string(coins));
}

void ShopPanelScript::AwardPlayer() {
    BeginAward();
    if (Ads::RewIntEnded) {
        coins = SavedValues::Add(coins, PlayerRewards::kAdCoins);
        AdManager::FlurryStackedEvent("WatchedRewInt", "ForCoinsShop");
        SetActive(watchRewIntPanel, false);
        Log::Line(Log::Bool(watchRewIntPanel && watchRewIntPanel->activeSelf()));
    }
    SetActive(watchRewIntPanel, false);
    KeepAward();
    SetActive(watchVieoButton, FreeCoinsReady());
}

void ShopPanelScript::AwardCoins() {
    BeginAward();
    coins = SavedValues::Add(coins, PlayerRewards::kAdCoins);
    AdManager::FlurryStackedEvent("WatchedVideo", "ForCoinsShop");
    SetActive(watchRewIntPanel, false);
    KeepAward();
    // As after the interstitial's award: the next free coins are offered as soon as an ad is ready.
    SetActive(watchVieoButton, FreeCoinsReady());
}

void ShopPanelScript::WatchVideo() {
    SetActive(watchVieoButton, false);
    SetActive(watchRewIntPanel, false);
    Ads::ShowVideo(Ads::kPlacementCoinsShop);
}

void ShopPanelScript::CancelRewInt() {
    engine().StopCoroutines(this);
    SetActive(watchRewIntPanel, false);
    AdManager::FlurryStackedEvent("CancelRewInt", "ForShop");
}

void ShopPanelScript::CheckForVideoBtn() {
    Log::Line("Prodje li provera     1");
    if (!Ads::IHaveWW) Ads::HaveWW();
    Log::Line("Prodje li provera     2");
}

void ShopPanelScript::ActivateVideoButtonWithDelay() {
    SetActive(watchVieoButton, true);
}
