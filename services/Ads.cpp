#include "services/Ads.h"

#include "platform/Engine.h"
#include "services/AdManager.h"

Ads* Ads::EnsureExists(eng::Engine& engine) {
    // Other host-facing components (the achievements) may have made the object already.
    eng::Object* o = engine.Find(kObjectName);
    if (!o) o = engine.CreateObject(kObjectName);
    if (auto* ads = o->Get<Ads>()) return ads;
    return o->Add<Ads>();
}

void Ads::Awake() {
    object().keepOnLoad = true;
    Expose("SetVideoTrue", [this](const std::string& a) { SetVideoTrue(a); });
    Expose("SetRewIntTrue", [this](const std::string& a) { SetRewIntTrue(a); });
}

void Ads::HaveWW() {
    IHaveWW = false;
    AdManager::isVideoAvailable = false;
    eng::Engine::Get().CallHost("HaveWW", std::string());
}

void Ads::HaveRewInt() {
    IHaveRewInt = false;
    AdManager::isRewIntAvailable = false;
    eng::Engine::Get().CallHost("HaveRewInt", std::string());
}

void Ads::ShowBanner(const std::string& x) {
    eng::Engine::Get().CallHost("ShowBanner", x);
}

void Ads::ShowInterstitial() {
    eng::Engine::Get().CallHost("ShowInterstitial");
}

void Ads::ShowVideo(const std::string& Video) {
    IHaveWW = VideoEnded = false;
    AdManager::isVideoAvailable = false;
    eng::Engine::Get().CallHost("ShowVideo", Video);
}

void Ads::ShowStartInterstital() {
    eng::Engine::Get().CallHost("ShowStartInterstital");
}

void Ads::RateOnBack() {
    eng::Engine::Get().CallHost("RateOnBack");
}

void Ads::FlurryCall(const std::string& what) {
    eng::Engine::Get().CallHost("FlurryCall", what);
}

void Ads::SetVideoTrue(const std::string&) {
    IHaveWW = true;
    AdManager::isVideoAvailable = true;
}

void Ads::SetRewIntTrue(const std::string&) {
    IHaveRewInt = true;
    AdManager::isRewIntAvailable = true;
}
