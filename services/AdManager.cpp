#include "services/AdManager.h"

#include "platform/Engine.h"
#include "services/Ads.h"

void AdManager::FlurryStackedEvent(const std::string& _eventName, const std::string& _event) {
    eng::Engine::Get().CallHost("callFlurry", _eventName + "***" + _event);
}

void AdManager::ShowBanner() {
    Ads::ShowBanner("DOWN");
}

void AdManager::ShowInterstitial() {
    Ads::ShowInterstitial();
}

void AdManager::CheckIfVideoAvailable() {
    Ads::HaveWW();
}

void AdManager::SetDailyRewardNotification() {
    eng::Engine::Get().CallHost("SetDailyRewardNotif", std::string());
}
