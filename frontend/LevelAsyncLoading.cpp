/*
 * Holds the loaded menu back behind a progress bar, then swaps the bar for the continue control.
 * Update paces the bar and starts Check once; the exposed methods end in Release, which activates
 * the menu a single time.
 */
#include "frontend/LevelAsyncLoading.h"

#include "services/Ads.h"

void LevelAsyncLoading::Awake() {
    // These strings are the names callers outside the class use, so they must stay as they are
    // when a method is renamed.
    Expose("nastaviContinueIzAS", [this](const std::string& arg) { nastaviContinueIzAS(arg); });
    Expose("OpenScene", [this] { OpenScene(); });
    Expose("zoviAS", [this] { zoviAS(); });
}

void LevelAsyncLoading::Start() {
    async = engine().LoadSceneAsync(kMenuScene);
    async->allowSceneActivation = false;
    counter = 1;
    if (auto* bar = loadingProgress.get()) bar->object().SetActive(true);
    if (auto* b = ContinueBtn.get()) b->SetActive(false);
    if (auto* l = LoadingGO.get()) l->SetActive(true);
}

void LevelAsyncLoading::Update() {
    // From 1 to 99 takes 98 frames, leaving the bar at 0.99; the next frame starts Check, and AdOk
    // keeps it from starting again.
    if (counter < kFullCounter) {
        counter += 1;
        if (auto* bar = loadingProgress.get()) bar->fillAmount = counter / 100;
    } else if (!AdOk) {
        AdOk = true;
        zoviAS();
    }
}

void LevelAsyncLoading::zoviAS() {
    engine().StartCoroutine(this, Check());
}

eng::Task LevelAsyncLoading::Check() {
    co_await eng::NextFrame();
    if (auto* l = LoadingGO.get()) l->SetActive(false);
    if (auto* b = ContinueBtn.get()) b->SetActive(true);
}

bool LevelAsyncLoading::Release() {
    if (released_ || !async) return false;
    released_ = true;
    async->allowSceneActivation = true;
    return true;
}

void LevelAsyncLoading::nastaviContinueIzAS(const std::string& /*nesto*/) {
    // Once the menu is on its way, a late ready message must not bring a second interstitial.
    if (released_) return;
    if (auto* b = ContinueBtn.get()) b->SetActive(false);
    Ads::ShowInterstitial();
    Ads::ShowBanner("DOWN");
    Release();
}

void LevelAsyncLoading::OpenScene() {
    Release();
}
