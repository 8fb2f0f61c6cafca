#include "frontend/UIControl.h"

#include "economy/SaveKeys.h"
#include "economy/SavedValues.h"
#include "frontend/AudioManager.h"
#include "frontend/SoundSwitch.h"
#include "match/GameUIControl.h"
#include "platform/Engine.h"
#include "platform/Settings.h"
#include "services/AdManager.h"

namespace {
eng::Settings& Store() {
    return eng::Engine::Get().settings();
}
}  // namespace

void UIControl::Awake() {
    testVers = test;
    Instance = this;
    // The very first start of an installation: the starting balance, kept at once.
    if (!Store().HasKey(SaveKeys::coins)) {
        Store().SetInt(SaveKeys::coins, SaveKeys::coinsFirstStart);
        Store().Flush();
    }
    RefreshCoinDisplay();
}

void UIControl::Start() {
    if (auto* l = bestScoreDisplay.get())
        l->text =
            std::to_string(SavedValues::ReadInt(Store(), SaveKeys::bestScore, SaveKeys::bestScoreDefault));
    bool muted = SavedValues::ReadInt(Store(), SaveKeys::soundOn, SaveKeys::soundOnDefault) != 0;
    if (auto* img = soundIndicatorImage.get()) img->picture = muted ? soundOffSprite : soundOnSprite;
    if (AudioManager::Instance) {
        if (muted)
            AudioManager::Instance->MuteAudio();
        else
            AudioManager::Instance->EnableAudio();
    }
    RefreshCoinDisplay();
}

void UIControl::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void UIControl::RefreshCoinDisplay() {
    coins = SavedValues::ReadInt(Store(), SaveKeys::coins, SaveKeys::coinsDefault);
    if (auto* l = coinsDisplay.get()) l->text = std::to_string(coins);
}

void UIControl::PlayOnePlayer() {
    // The first one-player start ever teaches the gesture, finished or not.
    GameUIControl::isTutorial =
        SavedValues::ReadInt(Store(), SaveKeys::firstStartEver, SaveKeys::firstStartEverDefault) == 0;
    Store().SetInt(SaveKeys::firstStartEver, SaveKeys::yes);
    Store().Flush();
    GameUIControl::isMultiplayer = false;
    engine().LoadScene("GameOnePlayer");
    AdManager::FlurryStackedEvent("StartedGame", "OnePlayer");
}

void UIControl::PlayTwoPlayers() {
    GameUIControl::isTutorial = false;
    GameUIControl::isMultiplayer = true;
    engine().LoadScene("GameOnePlayer");
    AdManager::FlurryStackedEvent("StartedGame", "TwoPlayers");
}

void UIControl::PlayTutorial() {
    Store().Flush();
    GameUIControl::isTutorial = true;
    GameUIControl::isMultiplayer = false;
    engine().LoadScene("GameOnePlayer");
}

void UIControl::ToggleMusic() {
    ToggleStoredSound(soundIndicatorImage, soundOnSprite, soundOffSprite);
}

void UIControl::PlayClickSound() {
    if (AudioManager::Instance) AudioManager::Instance->PlayButtonClickSound();
}
