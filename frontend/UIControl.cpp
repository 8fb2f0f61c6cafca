/*
 * Runs the main menu: it fills the labels and pictures from the stored values, opens and closes
 * the panels, and starts matches. Awake takes over Instance and settles the first-start balance,
 * OnEnable starts the timed checks, and Start fills the rest, then switches the object off and on
 * so that the enable steps see it. Awards and spins write to or read from the store first and the
 * labels follow. The free-coins button is decided by a delayed check after each enabling, and from
 * then on by the ad layer's readiness signal. The static alreadyStarted separates the first menu
 * of a process from later ones.
 */
#include "frontend/UIControl.h"

#include "economy/DailyChallangeScript.h"
#include "economy/PlayerRewards.h"
#include "economy/SaveKeys.h"
#include "economy/SavedValues.h"
#include "economy/ShopPanelScript.h"
#include "economy/SpinWheel.h"
#include "frontend/AudioManager.h"
#include "frontend/SceneNames.h"
#include "frontend/SoundSwitch.h"
#include "frontend/TravellingCounter.h"
#include "localisation/TextKeys.h"
#include "localisation/TextManager.h"
#include "match/GameUIControl.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Settings.h"
#include "services/Achievement.h"
#include "services/AdManager.h"
#include "services/Ads.h"
#include "services/LeaderBoard.h"

using namespace eng;

namespace {

using SavedValues::Store;

// Percent of the loading bar added per frame, not per second: 99.6 / 0.4 is about 249 frames,
// roughly four seconds at 60 frames a second.
constexpr float kFakeProgressStep = 0.4f;
constexpr float kFakeProgressFull = 99.6f;
constexpr float kSignInDelay = 0.35f;
constexpr float kVideoCheckDelay = 0.5f;
// Leaves the ad layer time to answer the request that CheckForVideoBtn has just made before the
// readiness is read again.
constexpr float kVideoRetryDelay = 0.95f;
constexpr int32_t kTestAward = 115;
constexpr float kAwardFlightDelay = 0.15f;

bool Active(const Ref<Object>& o) {
    return o && o->activeSelf();
}

// Unlike Active, this is false for an object that is switched on under a parent that is off.
bool ActiveInScene(const Ref<Object>& o) {
    return o && o->activeInHierarchy();
}

int32_t StoredCoins() {
    return SavedValues::ReadInt(Store(), SaveKeys::coins, SaveKeys::coinsDefault);
}

// The daily reward panel closes through its own collect step, which also collects when today's
// reward is still waiting.
void CollectDailyReward(Object& panel) {
    if (auto* daily = panel.Get<DailyChallangeScript>())
        daily->CollectReward();
    else
        panel.SetActive(false);
}

}  // namespace

void UIControl::Awake() {
    // Invoke and InvokeRepeating find their methods by these names, so a renamed method needs the
    // same text here and at its Invoke, CancelInvoke and IsInvoking calls.
    Expose("InitGPGames", [this] { InitGPGames(); });
    Expose("CheckForVideoAtStart", [this] { CheckForVideoAtStart(); });
    Expose("TurnRewBtnOn", [this] { TurnRewBtnOn(); });
    Expose("RefreshSpinTimer", [this] { RefreshSpinTimer(); });

    testVers = test;
    Instance = this;
    SetActive(ContinueBtn, false);
    if (!alreadyStarted) {
        TextManager::Init();
        SetActive(FakeIntroSplash, true);
    }
    // The very first start of an installation: the starting balance, kept at once, and no splash.
    if (!Store().HasKey(SaveKeys::coins)) {
        // The test is for a missing key, not for a low balance: a player who has spent down to 0
        // coins still has the key and gets no second starting balance.
        Store().SetInt(SaveKeys::coins, SaveKeys::coinsFirstStart);
        Store().Flush();
        SetActive(FakeIntroSplash, false);
    }
    RefreshCoinDisplay();
}

// Runs again when Start toggles the object, so each step must bear repeating; OnDisable takes back
// the subscription and the spin ticker in between.
void UIControl::OnEnable() {
    ChekSpinMenuStatus();
    CallVideoCheck();
    Ads::VideoReadyChanged.Add(this, "FollowVideoReady", [this] { FollowVideoReady(); });
    Invoke("InitGPGames", kSignInDelay);
}

void UIControl::OnDisable() {
    CancelInvoke("RefreshSpinTimer");
    Ads::VideoReadyChanged.Remove(this, "FollowVideoReady");
}

void UIControl::Start() {
    if (UILabel* l = bestScoreDisplay.get())
        l->text =
            std::to_string(SavedValues::ReadInt(Store(), SaveKeys::bestScore, SaveKeys::bestScoreDefault));
    // The stored switch reads the other way round from its key's name: a nonzero value means
    // muted, 0 means sound.
    bool muted = SavedValues::ReadInt(Store(), SaveKeys::soundOn, SaveKeys::soundOnDefault) != 0;
    if (UIImage* img = soundIndicatorImage.get()) img->picture = muted ? soundOffSprite : soundOnSprite;
    if (AudioManager::Instance) {
        if (muted)
            AudioManager::Instance->MuteAudio();
        else
            AudioManager::Instance->EnableAudio();
    }
    SetActive(rateMenu, false);
    if (!alreadyStarted) {
        SetActive(dailyRewardMenu, true);
        // Set after Awake and the test above have read it. It is static, so a menu loaded later in
        // the same process skips the splash, the daily panel and the sign-in.
        alreadyStarted = true;
        LeaderBoard::SignInAtStart();
    }
    SetActive(spinMenu, false);
    RefreshCoinDisplay();
    ShowEquippedBow(SavedValues::ReadInt(Store(), SaveKeys::usedBow, SaveKeys::usedBowDefault));
    // Runs the enable steps once more, now with the state above in place.
    object().SetActive(false);
    object().SetActive(true);
}

void UIControl::OnDestroy() {
    // A newer menu may have claimed Instance in its Awake before this one is destroyed; clearing
    // it without the test would lose the newer one.
    if (Instance == this) Instance = nullptr;
}

void UIControl::Update() {
    if (counter < kFakeProgressFull) {
        counter += kFakeProgressStep;
        if (UIImage* p = loadingProgress.get()) p->fillAmount = counter / 100;
    } else if (!AdOk) {
        // AdOk lets this branch run once. Without it the button would be switched on again every
        // frame, even after something had hidden it.
        AdOk = true;
        SetActive(ContinueBtn, true);
    }
    if (engine().input.BackPressed()) BackKey();
}

// One press closes one panel, the first found open in this order. The wheel comes first and
// returns early, since HideSpinMenu has its own follow-up; the other closings end in a new video
// check.
void UIControl::BackKey() {
    if (Active(spinMenu)) {
        HideSpinMenu();
        return;
    }
    if (ActiveInScene(dailyRewardMenu)) {
        CollectDailyReward(*dailyRewardMenu);
    } else if (Active(rateMenu)) {
        SetActive(rateMenu, false);
    } else if (Active(noEnoughCoins)) {
        SetActive(noEnoughCoins, false);
    } else if (ActiveInScene(settingsMenu)) {
        SetActive(settingsMenu, false);
    } else if (Active(shopPanel)) {
        ShopPanelScript* shop = shopPanel->Get<ShopPanelScript>();
        // The offer inside the shop closes before the shop does, so the first press cancels the
        // offer and a second one leaves the shop.
        if (shop && ActiveInScene(shop->watchRewIntPanel)) {
            SetActive(shop->watchRewIntPanel, false);
            shop->CancelRewInt();
            AdManager::FlurryStackedEvent("CancelRewInt", "ForShop_OnBackButton");
            return;
        }
        SetActive(shopPanel, false);
    } else if (Active(exitMenu)) {
        SetActive(exitMenu, false);
    } else {
        // Nothing was open, so the press asks to leave the game; no panel closed, so no video
        // check follows.
        Ads::ShowExitPanel();
        return;
    }
    CheckForVideoAtStart();
}

// ---- coins and the rewarded video ----

void UIControl::RefreshCoinDisplay() {
    coins = StoredCoins();
    if (UILabel* l = coinsDisplay.get()) l->text = std::to_string(coins);
}

void UIControl::WatchVideo() {
    // Hidden at once, so a second press can't ask for another video. The coins are not paid here
    // but in AwardPlayer.
    SetActive(VideoRewardBtn, false);
    Ads::ShowVideo(Ads::kPlacementCoins);
}

void UIControl::AwardPlayer() {
    // Read afresh, because the shop or the wheel may have changed the stored balance since the
    // member was last set.
    coins = StoredCoins();
    Log::Line("1 Kolko iznosi coins  " + std::to_string(coins));
    coins = SavedValues::Add(coins, PlayerRewards::kAdCoins);
    if (UILabel* l = coinsDisplay.get()) l->text = std::to_string(coins);
    Store().SetInt(SaveKeys::coins, coins);
    Store().Flush();
    RefreshCoinDisplay();
    // The coins fly from the video's button to the balance as the ad gives way to the menu.
    TravellingCounter::Send(SaveKeys::coins, TravellingCounter::ScreenRectOf(VideoRewardBtn.get()),
                            PlayerRewards::kAdCoins, kAwardFlightDelay);
    AdManager::FlurryStackedEvent("WatchedVideo", "ForCoinsPlayscreen");
    // Hides the button and looks for the next video, as the one just watched is used up.
    CallVideoCheck();
}

void UIControl::TestAddCoins() {
    coins = SavedValues::Add(StoredCoins(), kTestAward);
    Store().SetInt(SaveKeys::coins, coins);
    Log::Line("Coins je " + std::to_string(coins));
}

void UIControl::CallVideoCheck() {
    SetActive(VideoRewardBtn, false);
    // Until this check runs, FollowVideoReady stays out of the way, so the button keeps hidden for
    // the half second whatever the ad layer reports.
    Invoke("CheckForVideoAtStart", kVideoCheckDelay);
}

void UIControl::CheckForVideoAtStart() {
    if (!Ads::IHaveWW) Ads::HaveWW();
    CheckForVideoBtn();
}

void UIControl::CheckForVideoBtn() {
    if (Ads::VideoReady()) {
        SetActive(VideoRewardBtn, true);
        Log::Line("Prodje li provera UI    2");
    } else {
        SetActive(VideoRewardBtn, false);
        if (!Ads::IHaveWW) Ads::HaveWW();
        // One later look, not a loop: TurnRewBtnOn does not schedule itself again, and a video
        // that becomes ready after it shows through FollowVideoReady.
        Invoke("TurnRewBtnOn", kVideoRetryDelay);
    }
}

void UIControl::TurnRewBtnOn() {
    // The call comes 0.95 s after it was scheduled, by which time another scene may be the current
    // one.
    if (engine().sceneName() != SceneNames::kMainMenu) return;
    if (!Ads::IHaveWW) Ads::HaveWW();
    if (Ads::VideoReady()) {
        SetActive(VideoRewardBtn, true);
        Log::Line("Prodje li provera UI    5");
    } else {
        SetActive(VideoRewardBtn, false);
        if (!Ads::IHaveWW) Ads::HaveWW();
    }
}

void UIControl::FollowVideoReady() {
    // The change is not lost: the waiting check reads Ads::VideoReady itself when it runs.
    if (IsInvoking("CheckForVideoAtStart")) return;
    SetActive(VideoRewardBtn, Ads::VideoReady());
}

// ---- the free-spin countdown ----

void UIControl::ChekSpinMenuStatus() {
    canSpin = SpinWheel::InitSpinValues();
    SetActive(spinTimer, false);
    if (canSpin) return;
    SetActive(spinTimer, true);
    // This method runs on each enabling and each closing of the wheel; without the cancel, several
    // tickers could run side by side.
    CancelInvoke("RefreshSpinTimer");
    // Fills the label now, since the repeating call first comes after a second and would leave old
    // text until then.
    RefreshSpinTimer();
    InvokeRepeating("RefreshSpinTimer", 1, 1);
}

void UIControl::RefreshSpinTimer() {
    if (UILabel* l = spinTimerDisplay.get()) l->text = SpinWheel::SpinTimerTick();
}

void UIControl::ShowSpinMenu() {
    SetActive(spinMenu, true);
}

void UIControl::HideSpinMenu() {
    SetActive(spinMenu, false);
    // A free spin may have been used on the wheel: the tile's "FREE" gives way to the countdown.
    ChekSpinMenuStatus();
}

// ---- play ----

void UIControl::PlayOnePlayer() {
    // The first one-player start ever teaches the gesture, finished or not.
    GameUIControl::isTutorial =
        SavedValues::ReadInt(Store(), SaveKeys::firstStartEver, SaveKeys::firstStartEverDefault) == 0;
    // Written after the flag above is read: the first start reads 0 and teaches, the next one
    // reads this value and does not.
    Store().SetInt(SaveKeys::firstStartEver, SaveKeys::yes);
    Store().Flush();
    GameUIControl::isMultiplayer = false;
    engine().LoadScene(SceneNames::kMatch);
    AdManager::FlurryStackedEvent("StartedGame", "OnePlayer");
}

void UIControl::PlayTwoPlayers() {
    // Both flags are static and outlive the scene, so each way into a match sets both; one left
    // from an earlier start could otherwise carry over.
    GameUIControl::isTutorial = false;
    GameUIControl::isMultiplayer = true;
    engine().LoadScene(SceneNames::kMatch);
    AdManager::FlurryStackedEvent("StartedGame", "TwoPlayers");
}

// Leaves firstStartEver alone, so a player who comes here first still gets the tutorial on the
// first one-player start.
void UIControl::PlayTutorial() {
    Store().Flush();
    GameUIControl::isTutorial = true;
    GameUIControl::isMultiplayer = false;
    engine().LoadScene(SceneNames::kMatch);
}

// ---- settings, rating and the rest ----

void UIControl::ToggleMusic() {
    ToggleStoredSound(soundIndicatorImage, soundOnSprite, soundOffSprite);
}

void UIControl::PlayClickSound() {
    if (AudioManager::Instance) AudioManager::Instance->PlayButtonClickSound();
}

void UIControl::Rate() {
    Ads::Rate();
    // Counts as rated once the rating page has been asked for, whether or not a rating follows.
    Store().SetInt(SaveKeys::rated, SaveKeys::yes);
    SetActive(rateMenu, false);
}

void UIControl::QuitApp() {
    engine().Quit();
}

void UIControl::MoreGames() {
    Ads::MoreGames();
}

void UIControl::PrivacyPolicy() {
    const std::string url = privacyPolicyUrl;
    // Only a secure page is ever handed to the system's opener.
    if (url.rfind("https://", 0) != 0) return;
    if (!OpenUrl(url)) Log::Warn("Could not open " + url);
}

void UIControl::Reset() {
    // Leaves alreadyStarted as it is, so the menu that follows opens without the splash or the
    // daily reward.
    engine().LoadScene(SceneNames::kStartup);
}

void UIControl::ShowShop() {
    SetActive(shopPanel, true);
}

void UIControl::HideShop() {
    SetActive(shopPanel, false);
}

void UIControl::ShowSettings() {
    SetActive(settingsMenu, true);
}

void UIControl::HideSettings() {
    SetActive(settingsMenu, false);
}

void UIControl::ShowRateMenu() {
    SetActive(rateMenu, true);
}

void UIControl::HideRateMenu() {
    SetActive(rateMenu, false);
}

void UIControl::SayCoinsMissing(int32_t missing) {
    // Never says fewer than one coin is missing: 30 shows as 30, while 0 or -5 shows as 1.
    if (UILabel* l = coinsMissingText.get())
        l->text = TextManager::GetText(TextKeys::CoinsMissing, std::max<int32_t>(1, missing));
}

void UIControl::HideNoEnoughCoins() {
    SetActive(noEnoughCoins, false);
}

void UIControl::HideExitMenu() {
    SetActive(exitMenu, false);
}

void UIControl::ContinueFromIntro() {
    SetActive(FakeIntroSplash, false);
}

void UIControl::ShowEquippedBow(int index) {
    if (bowPictures.empty()) return;
    // An index outside the list falls back to the first picture: with five pictures, 7 or -1
    // becomes 0. The empty list has to be turned away first, as it has no picture 0.
    if (index < 0 || index >= static_cast<int>(bowPictures.size())) index = 0;
    if (UIImage* img = shopButtonPicture.get()) img->picture = bowPictures[index];
}

// ---- sign-in, leaderboard, achievements ----

void UIControl::LogIn() {
    LeaderBoard::LogIn();
}

void UIControl::LogOut() {
    LeaderBoard::LogOut();
}

void UIControl::GoToLeaderBoard(int i) {
    LeaderBoard::LeaderboardOpen(i);
}

void UIControl::GoToAch() {
    Achievement::ShowAch();
}

void UIControl::ShowAchievements() {}

void UIControl::ShowLeaderboard() {}

void UIControl::InitGPGames() {
    if (LeaderBoard* lb = engine().FindComponent<LeaderBoard>()) lb->SendImagePath("");
    ShowPlayerName();
}

void UIControl::ShowPlayerName() {
    UILabel* l = PlayerName.get();
    if (!l) return;
    // The stored sign-out marker is the caption's key, shown translated; so is a name left from
    // a sign-in that has ended since.
    const bool signedIn =
        SavedValues::ReadInt(Store(), SaveKeys::LogInLeader, SaveKeys::LogInLeaderDefault) != 0;
    // A missing name reads as the signed-out marker, so it ends in the caption too. Signed in with
    // "Ana" stored shows "Ana"; signed out with "Ana" still stored, or signed in with the marker,
    // shows the sign-in caption.
    const std::string name = Store().GetString(SaveKeys::PlayerName, SaveKeys::PlayerNameSignedOut);
    l->text =
        signedIn && name != SaveKeys::PlayerNameSignedOut ? name : TextManager::GetText(TextKeys::SignIn);
}
