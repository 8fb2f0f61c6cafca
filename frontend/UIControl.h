#pragma once
// The controller of the "MainMenu" scene: coins and best score, the sound switch, the play
// buttons, the rewarded video for coins, the free-spin countdown, the back key for every panel,
// and the sign-in, leaderboard, achievement, rating, more-games and privacy-policy controls. It
// is the menu of the current scene, reached through UIControl::Instance.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Object.h"
#include "platform/Render.h"
#include "platform/UI.h"

class UIControl : public eng::Component {
public:
    static inline UIControl* Instance = nullptr;
    // Whether the current main menu shows one of its panels (the shop, the prize wheel); false
    // without a main menu.
    static bool PanelShown(eng::Ref<eng::Object> UIControl::*panel) {
        eng::Object* o = Instance ? (Instance->*panel).get() : nullptr;
        return o && o->activeInHierarchy();
    }
    // False until the first menu of the process has started: that one shows the intro splash,
    // opens the daily reward panel and signs in.
    static inline bool alreadyStarted = false;
    // The last free-spin check.
    static inline bool canSpin = false;
    // A copy of the test-build switch; the enemies read it to choose their test tuning.
    static inline bool testVers = false;
    // The maker's privacy-policy page.
    static constexpr const char* privacyPolicyUrl = "https://varnholt.games/privacy-policy/";

    // Scene references.
    eng::Ref<eng::UILabel> bestScoreDisplay, coinsDisplay;
    eng::Ref<eng::Object> FakeIntroSplash, ContinueBtn;
    eng::Ref<eng::UIImage> loadingProgress;
    eng::Ref<eng::UILabel> coinsMissingText;  // on the coins-short card
    eng::Ref<eng::Object> mainMenu, settingsMenu, shopPanel, spinMenu, dailyRewardMenu, noEnoughCoins,
        rateMenu, exitMenu;
    eng::Ref<eng::UIImage> soundIndicatorImage;
    eng::PictureRef soundOnSprite, soundOffSprite;
    eng::Ref<eng::Object> spinTimer;
    eng::Ref<eng::UILabel> spinTimerDisplay, spinTextToTranslate;
    eng::Ref<eng::Object> VideoRewardBtn;
    eng::Ref<eng::UILabel> PlayerName;
    eng::Ref<eng::UIImage> ImageForLeaderboard;
    eng::PictureRef SpriteDefLeader;
    bool test = false;
    // The shop's button shows the equipped bow, one picture per catalogue bow.
    eng::Ref<eng::UIImage> shopButtonPicture;
    std::vector<eng::PictureRef> bowPictures;

    int32_t coins = 0;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Bound to menu controls.
    void PlayOnePlayer();
    void PlayTwoPlayers();
    void PlayTutorial();
    void WatchVideo();
    void ToggleMusic();
    void Rate();
    void QuitApp();
    void MoreGames();
    void PrivacyPolicy();
    void Reset();
    void PlayClickSound();
    void ShowSpinMenu();
    void HideSpinMenu();
    void ChekSpinMenuStatus();
    void LogIn();
    void LogOut();
    void GoToLeaderBoard(int i);
    void GoToAch();
    void ShowAchievements();
    void ShowLeaderboard();
    void TestAddCoins();
    // The menu's own panel switches.
    void ShowShop();
    void HideShop();
    void ShowSettings();
    void HideSettings();
    void ShowRateMenu();
    void HideRateMenu();
    void HideNoEnoughCoins();
    // The coins-short card's line of how many coins are missing; its opener sets it just before.
    void SayCoinsMissing(int32_t missing);
    void HideExitMenu();
    void ContinueFromIntro();

    // Called by the shop, the wheel, the calendar and the ad layer.
    void RefreshCoinDisplay();
    void AwardPlayer();
    void CallVideoCheck();
    void CheckForVideoAtStart();
    void CheckForVideoBtn();
    void TurnRewBtnOn();
    // The free-coins button follows the video's readiness (Ads::VideoReadyChanged) once the
    // check after the menu opens has decided.
    void FollowVideoReady();
    void RefreshSpinTimer();
    void InitGPGames();
    // The sign-in area's name: the stored player's name while signed in, else the sign-in
    // caption in the language in use (also after a language switch).
    void ShowPlayerName();
    // Puts the bow of that catalogue index on the shop's button.
    void ShowEquippedBow(int index);

private:
    void BackKey();
    float counter = 0;
    bool AdOk = false;
};
