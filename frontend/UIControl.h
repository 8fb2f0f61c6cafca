#pragma once
// The controller of the "MainMenu" scene: the coin and best-score labels, the sound switch and
// the play buttons. It is the menu of the current scene, reached through UIControl::Instance.
#include <cstdint>

#include "platform/Object.h"
#include "platform/Render.h"
#include "platform/UI.h"

class UIControl : public eng::Component {
public:
    static inline UIControl* Instance = nullptr;
    // A copy of the test-build switch; the enemies read it to choose their test tuning.
    static inline bool testVers = false;

    // Scene references.
    eng::Ref<eng::UILabel> bestScoreDisplay, coinsDisplay;
    eng::Ref<eng::UIImage> soundIndicatorImage;
    eng::PictureRef soundOnSprite, soundOffSprite;
    eng::Ref<eng::Object> mainMenu, settingsMenu;
    eng::Ref<eng::UILabel> spinTextToTranslate;
    // The game's own exit panel, shown when the host has no exit ad.
    eng::Ref<eng::Object> exitMenu;
    // The sign-in area: the player's name and picture, and the picture shown when signed out.
    eng::Ref<eng::UILabel> PlayerName;
    eng::Ref<eng::UIImage> ImageForLeaderboard;
    eng::PictureRef SpriteDefLeader;
    bool test = false;

    int32_t coins = 0;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void PlayOnePlayer();
    void PlayTwoPlayers();
    void PlayTutorial();
    void ToggleMusic();
    void PlayClickSound();
    void RefreshCoinDisplay();
};
