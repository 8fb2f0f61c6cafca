#pragma once
// The loading screen of the start-up scene: "MainMenu" loads in the background and is held back,
// the bar fills at a fixed pace, then the continue control appears. The host's ready message or
// the continue control lets the menu take over.
#include <memory>
#include <string>

#include "frontend/SceneNames.h"
#include "platform/Engine.h"
#include "platform/Object.h"
#include "platform/Task.h"
#include "platform/UI.h"

class LevelAsyncLoading : public eng::Component {
public:
    // The object the host addresses its ready message to.
    static constexpr const char* kObjectName = "LevelAsyncLoading";
    static constexpr const char* kMenuScene = SceneNames::kMainMenu;
    // The bar counts 1..kFullCounter, one step a frame, whatever the real progress of the load.
    static constexpr float kFullCounter = 99;

    // Scene references.
    eng::Ref<eng::UIImage> loadingProgress;
    eng::Ref<eng::Object> ContinueBtn;
    eng::Ref<eng::Object> LoadingGO;

    std::shared_ptr<eng::AsyncLoad> async;
    float counter = 0;
    bool AdOk = false;

    void Awake() override;
    void Start() override;
    void Update() override;

    // The host is ready: the interstitial and the banner, then the menu.
    void nastaviContinueIzAS(const std::string& nesto);
    // The continue control: the menu, with no ads.
    void OpenScene();
    void zoviAS();

private:
    eng::Task Check();
    // Lets the held load take over; true only for the first call.
    bool Release();
    bool released_ = false;
};
