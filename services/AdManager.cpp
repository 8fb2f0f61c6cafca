/*
 * Gives game code static calls that go on to Ads or straight to the host's analytics, and receives
 * two host messages about rewarded videos. Its flags are copies: Ads changes them together with
 * its own, while the two messages here set only the copies. After a watched video it has the open
 * shop, or else the main menu, look at its video button again.
 */
#include "services/AdManager.h"

#include "economy/ShopPanelScript.h"
#include "frontend/UIControl.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "services/Ads.h"

void AdManager::Awake() {
    object().keepOnLoad = true;
    Expose("IzAS_statusRewardVideo", [this] { IzAS_statusRewardVideo(); });
    Expose("IzAS_OdgledaoVideo", [this] { IzAS_OdgledaoVideo(); });
}

void AdManager::FlurryStackedEvent(const std::string& _eventName, const std::string& _event) {
    eng::Engine::Get().CallHost("callFlurry", _eventName + "***" + _event);
}

void AdManager::FlurrySingle(const std::string& _event) {
    eng::Engine::Get().CallHost("callFlurry_single", _event);
}

void AdManager::SetDailyRewardNotification() {
    eng::Engine::Get().CallHost("SetDailyRewardNotif", std::string());
}

void AdManager::ShowBanner() {
    Ads::ShowBanner("DOWN");
}

void AdManager::HideBanner() {
    Ads::HideBanner();
}

void AdManager::CheckIfVideoAvailable() {
    // Gives no result: the question clears the ready flags, and a yes arrives later as a host
    // message.
    Ads::HaveWW();
}

void AdManager::ShowInterstitial() {
    Ads::ShowInterstitial();
}

void AdManager::ShowRewardVideo() {
    isVideoAvailable = didFinishWatchingVideo = false;
    Ads::ShowVideo("");
}

void AdManager::ShowRewardInterstitial() {
    // Logged before the flags are cleared, so the line shows what was ready when the ad was asked
    // for.
    eng::Log::Line(std::string("ShowRewardInterstitial!!!  IHaveRewInt : ") +
                   eng::Log::Bool(Ads::IHaveRewInt) +
                   "   isRewIntAvailable: " + eng::Log::Bool(isRewIntAvailable));
    isRewIntAvailable = didFinishWatchingRewInt = false;
    Ads::ShowRewInterstitial("");
}

void AdManager::ShowBannerExitPanel(const std::string&) {
    Ads::ShowExitPanel();
}

void AdManager::IzAS_statusRewardVideo() {
    isVideoAvailable = true;
}

void AdManager::IzAS_OdgledaoVideo() {
    // Pays nothing; the reward comes through Ads::VideoEndedGood.
    didFinishWatchingVideo = true;
    // The shop refreshes its own video button while it is open; otherwise the menu does.
    if (UIControl::PanelShown(&UIControl::shopPanel)) {
        if (auto* shop = engine().FindComponent<ShopPanelScript>()) shop->CheckForVideoBtn();
        eng::Log::Line("Active ShopPanel");
        return;
    }
    eng::Log::Line("Inactive ShopPanel");
    if (UIControl* menu = UIControl::Instance) menu->CallVideoCheck();
}
