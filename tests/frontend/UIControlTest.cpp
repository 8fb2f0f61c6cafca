// The main menu: play buttons, first-start balance, sound switch, back key, the video for coins,
// the intro splash and the sign-in area.
#include <functional>

#include "economy/DateTimeCode.h"
#include "economy/SaveKeys.h"
#include "economy/ShopPanelScript.h"
#include "frontend/TravellingCounter.h"
#include "frontend/UIControl.h"
#include "localisation/TextKeys.h"
#include "localisation/TextManager.h"
#include "platform/RenderBackend.h"
#include "platform/Resources.h"
#include "platform/Settings.h"
#include "platform/UI.h"
#include "services/LeaderBoard.h"
#include "support/MatchScene.h"

namespace {

class MenuTest : public MatchSceneTest {
protected:
    UIControl* LoadMenu() {
        engine->LoadScene("MainMenu");
        engine->ApplyPendingScene();
        Step();
        return UIControl::Instance;
    }
    // A later menu of the run, with the timed start-up checks behind it.
    UIControl* LoadSettledMenu() {
        UIControl::alreadyStarted = true;
        UIControl* m = LoadMenu();
        StepSeconds(2);
        return m;
    }
    static bool On(const eng::Ref<eng::Object>& o) { return o && o->activeSelf(); }
};

}  // namespace

TEST_F(MenuTest, TheFirstStartStoresTheStartingCoinsAndTheFirstOnePlayerMatchIsTheTutorial) {
    TempDir dir;
    auto store = std::make_unique<eng::Settings>(dir / "s.db");
    engine->SetSettings(store.get());
    UIControl* menu = LoadMenu();
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->coinsDisplay->text, "400");
    EXPECT_EQ(menu->bestScoreDisplay->text, "0");
    EXPECT_EQ(eng::Settings(dir / "s.db").GetInt(SaveKeys::coins), 400);  // on disk at once
    // The very first start of an installation shows no intro splash, but opens the calendar.
    EXPECT_FALSE(On(menu->FakeIntroSplash));
    EXPECT_TRUE(On(menu->dailyRewardMenu));

    struct Press {
        const char* button;
        bool tutorial, multiplayer;
        const char* event;
    };
    // Every later one-player start is a normal match, finished tutorial or not.
    const Press presses[] = {{"PlayOnePlayer", true, false, "StartedGame***OnePlayer"},
                             {"PlayOnePlayer", false, false, "StartedGame***OnePlayer"},
                             {"PlayTwoPlayers", false, true, "StartedGame***TwoPlayers"},
                             {"PlayTutorial", true, false, nullptr}};
    for (const Press& p : presses) {
        SCOPED_TRACE(p.button);
        LoadMenu();
        size_t from = host.calls.size();
        Tap(p.button);
        EXPECT_EQ(engine->sceneName(), "GameOnePlayer");
        EXPECT_EQ(GameUIControl::isTutorial, p.tutorial);
        EXPECT_EQ(GameUIControl::isMultiplayer, p.multiplayer);
        std::vector<std::string> events;
        for (auto& a : HostArgs("callFlurry", from))
            if (a.rfind("StartedGame", 0) == 0) events.push_back(a);
        EXPECT_EQ(events, p.event ? std::vector<std::string>{p.event} : std::vector<std::string>{});
        eng::Settings onDisk(dir / "s.db");
        EXPECT_EQ(onDisk.GetInt(SaveKeys::firstStartEver), 1);
    }
    engine.reset();
}

TEST_F(MenuTest, StoredSoundOffStartsMutedAndTheSwitchFlipsIt) {
    settings->SetInt(SaveKeys::soundOn, 1);
    UIControl::alreadyStarted = true;
    UIControl* menu = LoadMenu();
    EXPECT_EQ(menu->soundIndicatorImage->picture, menu->soundOffSprite);
    Tap("ToggleMusic");
    EXPECT_EQ(settings->GetInt(SaveKeys::soundOn), 0);
    EXPECT_EQ(menu->soundIndicatorImage->picture, menu->soundOnSprite);
    EXPECT_EQ(settings->PendingCount(), 0u);
}

TEST_F(MenuTest, TheBackKeyClosesTheTopmostPanelInItsOrder) {
    struct Case {
        const char* what;
        std::function<void(UIControl&)> open;
        std::function<bool(UIControl&)> after;  // what must hold after one back key
        bool videoCheck;
        std::vector<std::string> events;
        bool exitPanel = false;
    };
    auto shop = [](UIControl& m) { return m.shopPanel->Get<ShopPanelScript>(); };
    const Case cases[] = {
        {"wheel over the shop",
         [](UIControl& m) { m.ShowShop(), m.ShowSpinMenu(); },
         [](UIControl& m) { return !On(m.spinMenu) && On(m.shopPanel); },
         false,
         {}},
        {"calendar over the rate prompt",
         [](UIControl& m) { m.rateMenu->SetActive(true), m.dailyRewardMenu->SetActive(true); },
         [](UIControl& m) { return !On(m.dailyRewardMenu) && On(m.rateMenu); },
         true,
         {}},
        {"rate prompt over the popup",
         [](UIControl& m) { m.noEnoughCoins->SetActive(true), m.rateMenu->SetActive(true); },
         [](UIControl& m) { return !On(m.rateMenu) && On(m.noEnoughCoins); },
         true,
         {}},
        {"coins-short popup over the shop",
         [](UIControl& m) { m.ShowShop(), m.noEnoughCoins->SetActive(true); },
         [](UIControl& m) { return !On(m.noEnoughCoins) && On(m.shopPanel); },
         true,
         {}},
        {"settings over the shop",
         [](UIControl& m) { m.ShowShop(), m.ShowSettings(); },
         [](UIControl& m) { return !On(m.settingsMenu) && On(m.shopPanel); },
         true,
         {}},
        {"the shop's ad offer",
         [&](UIControl& m) { m.ShowShop(), shop(m)->watchRewIntPanel->SetActive(true); },
         [&](UIControl& m) { return !On(shop(m)->watchRewIntPanel) && On(m.shopPanel); },
         false,
         {"CancelRewInt***ForShop", "CancelRewInt***ForShop_OnBackButton"}},
        {"shop over the exit menu",
         [](UIControl& m) { m.exitMenu->SetActive(true), m.ShowShop(); },
         [](UIControl& m) { return !On(m.shopPanel) && On(m.exitMenu); },
         true,
         {}},
        {"exit menu",
         [](UIControl& m) { m.exitMenu->SetActive(true); },
         [](UIControl& m) { return !On(m.exitMenu); },
         true,
         {}},
        {"nothing open", [](UIControl&) {}, [](UIControl&) { return true; }, false, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UIControl* m = LoadSettledMenu();
        c.open(*m);
        Step();
        size_t from = host.calls.size();
        Back();
        EXPECT_TRUE(c.after(*m));
        std::vector<std::string> events;
        for (auto& a : HostArgs("callFlurry", from))
            if (a.rfind("CancelRewInt", 0) == 0) events.push_back(a);
        EXPECT_EQ(events, c.events);
        EXPECT_EQ(HostArgs("HaveWW", from).size(), c.videoCheck ? 2u : 0u);  // asked, then asked again
        EXPECT_EQ(HostArgs("ShowExitPanel", from).size(), c.exitPanel ? 1u : 0u);
    }
}

TEST_F(MenuTest, TheVideoButtonShowsOnlyWhileAVideoIsReadyAndPaysTwoHundredCoinsOnDisk) {
    TempDir dir;
    auto store = std::make_unique<eng::Settings>(dir / "s.db");
    engine->SetSettings(store.get());
    store->SetInt(SaveKeys::coins, 450);
    UIControl::alreadyStarted = true;
    UIControl* m = LoadMenu();
    StepSeconds(0.6);
    // Asked for a video and told nothing: hidden, one more question at the retry, then it waits.
    EXPECT_FALSE(On(m->VideoRewardBtn));
    StepSeconds(3);
    EXPECT_FALSE(On(m->VideoRewardBtn));
    size_t asked = HostArgs("HaveWW").size();
    StepSeconds(3);
    EXPECT_EQ(HostArgs("HaveWW").size(), asked);

    // The host has one now; the next check (after a back key) finds it.
    engine->PostMessage("Ads", "SetVideoTrue", "");
    Step();
    m->CallVideoCheck();
    StepSeconds(0.6);
    ASSERT_TRUE(On(m->VideoRewardBtn));

    Tap("WatchVideo");
    EXPECT_FALSE(On(m->VideoRewardBtn));
    EXPECT_EQ(HostArgs("ShowVideo"), std::vector<std::string>{"Coins"});
    size_t from = host.calls.size();
    m->AwardPlayer();
    EXPECT_EQ(m->coinsDisplay->text, "650");
    EXPECT_EQ(eng::Settings(dir / "s.db").GetInt(SaveKeys::coins), 650);
    EXPECT_EQ(HostArgs("callFlurry", from), std::vector<std::string>{"WatchedVideo***ForCoinsPlayscreen"});
    EXPECT_FALSE(On(m->VideoRewardBtn));
    engine.reset();
}

// After the menu's checks the free-coins button follows the video: an answer that comes later
// shows it, and the poll's question answered at once leaves it standing, while one the host
// leaves unanswered (the video has gone) takes it off once the answer is no longer due.
TEST_F(MenuTest, TheVideoButtonFollowsAVideoThatComesOrGoesAfterTheChecks) {
    UIControl* m = LoadSettledMenu();
    StepSeconds(3);  // the check's retry has asked too, unanswered
    ASSERT_FALSE(On(m->VideoRewardBtn));
    engine->PostMessage("Ads", "SetVideoTrue", "");
    Step(2);
    EXPECT_TRUE(On(m->VideoRewardBtn));
    for (bool answered : {true, false}) {
        SCOPED_TRACE(answered ? "answered" : "never answered");
        const size_t asked = HostArgs("HaveWW").size();
        for (int i = 0; i < 60 * 11 && HostArgs("HaveWW").size() == asked; ++i) {
            Step();
            ASSERT_TRUE(On(m->VideoRewardBtn));
        }
        ASSERT_GT(HostArgs("HaveWW").size(), asked);  // the poll asked
        if (answered) engine->PostMessage("Ads", "SetVideoTrue", "");
        StepSeconds(Ads::kAnswerWaitSeconds + 0.1);
        EXPECT_EQ(On(m->VideoRewardBtn), answered);
    }
}

TEST_F(MenuTest, LaterRunsShowTheIntroSplashAndItsContinueOnceTheFakeProgressIsFull) {
    settings->SetInt(SaveKeys::coins, 400);  // not the first start of the installation
    UIControl* m = LoadMenu();
    ASSERT_TRUE(On(m->FakeIntroSplash));
    Step(247);
    EXPECT_FALSE(On(m->ContinueBtn));
    EXPECT_LT(m->loadingProgress->fillAmount, 1.0f);
    Step(3);
    ASSERT_TRUE(On(m->ContinueBtn));
    Tap("ContinueFromIntro");
    EXPECT_FALSE(On(m->FakeIntroSplash));
    // The next menu of the same run has no splash.
    EXPECT_FALSE(On(LoadMenu()->FakeIntroSplash));
}

// The run's first menu asks the host to sign in, also when the last run ended signed in: the
// button's toggle there would sign the player out on every second start.
TEST_F(MenuTest, TheFirstMenuOfARunSignsInWhateverTheLastRunLeft) {
    for (int stored : {0, 1}) {
        SCOPED_TRACE(stored);
        settings->SetInt(SaveKeys::LogInLeader, stored);
        LeaderBoard::Login = stored != 0;  // as the leaderboard reads it when a run starts
        UIControl::alreadyStarted = false;
        host.calls.clear();
        LoadMenu();
        EXPECT_EQ(HostCalls("LogIn", ""), 1u);
        EXPECT_EQ(HostCalls("LogOut", ""), 0u);
        EXPECT_EQ(settings->GetInt(SaveKeys::LogInLeader), stored);  // until the host answers
    }
}

TEST_F(MenuTest, TheSignInButtonTogglesAndTheNameLabelShowsTheStoredName) {
    UIControl* m = LoadSettledMenu();
    EXPECT_EQ(m->PlayerName->text, "SIGN IN");
    Tap("LogIn");
    EXPECT_EQ(HostCalls("LogIn", ""), 1u);
    LeaderBoard::Login = true;
    Tap("LogIn");
    EXPECT_EQ(HostCalls("LogOut", ""), 1u);
    EXPECT_EQ(HostCalls("LogIn", ""), 1u);

    settings->SetString(SaveKeys::PlayerName, "Ana");
    settings->SetInt(SaveKeys::LogInLeader, 1);
    m = LoadSettledMenu();
    EXPECT_EQ(m->PlayerName->text, "Ana");
    Tap("GoToAch");
    Tap("GoToLeaderBoard");
    EXPECT_EQ(HostCalls("ShowAch", ""), 1u);
    EXPECT_EQ(HostCalls("LeaderboardOpen", "0"), 1u);
}

// Signed out, the name area shows the sign-in caption in the language in use, whatever a
// sign-out left stored and wherever its answer arrived.
TEST_F(MenuTest, SignedOutTheNameAreaShowsTheTranslatedCaptionNeverAnOldName) {
    ASSERT_TRUE(TextManager::LoadLanguage("local_de"));
    const std::string caption = TextManager::GetText(TextKeys::SignIn);
    ASSERT_NE(caption, "SIGN IN");
    struct Case {
        const char* what;
        int32_t signedIn;
        const char* stored;  // nullptr: no name stored
        const char* shown;   // nullptr: the caption
    };
    const Case cases[] = {
        {"signed in", 1, "Ann", "Ann"},
        {"signed out by the menu's own answer", 0, "SIGN IN", nullptr},
        {"signed out, a name left from before", 0, "Ann", nullptr},
        {"never signed in", 0, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        settings = std::make_unique<eng::Settings>("");
        engine->SetSettings(settings.get());
        settings->SetInt(SaveKeys::LogInLeader, c.signedIn);
        if (c.stored) settings->SetString(SaveKeys::PlayerName, c.stored);
        EXPECT_EQ(LoadSettledMenu()->PlayerName->text, c.shown ? c.shown : caption);
    }

    // The sign-out answer arrives during a match: the next menu has no name to show.
    engine->PostMessage("LeaderBoard", "IsLogIn", "Ann");
    Step();
    LoadMatch();
    engine->PostMessage("LeaderBoard", "LogOut", "");
    Step();
    EXPECT_EQ(settings->GetString(SaveKeys::PlayerName), SaveKeys::PlayerNameSignedOut);
    UIControl* m = LoadSettledMenu();
    EXPECT_EQ(m->PlayerName->text, caption);

    // Picking another language while signed out changes the caption with the other labels.
    TextManager::SetLanguage("local_fr");
    Step();
    EXPECT_NE(m->PlayerName->text, caption);
    EXPECT_EQ(m->PlayerName->text, TextManager::GetText(TextKeys::SignIn));
    TextManager::LoadLanguage(std::nullopt);
}

TEST_F(MenuTest, ThePrivacyPolicyOpensOnlyASecurePage) {
    std::vector<std::string> opened;
    eng::SetUrlOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    UIControl* m = LoadSettledMenu();
    m->ShowSettings();
    Step();
    Tap("PrivacyPolicy");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].rfind("https://", 0), 0u);
    EXPECT_NE(opened[0].find("/privacy-policy/"), std::string::npos);
    eng::SetUrlOpener(nullptr);
}

TEST_F(MenuTest, TheSpinTileCountsDownEachSecondWhileAFreeSpinIsNotDue) {
    const DateTimeCode::LocalDateTime now{2026, 6, 10, 12, 0, 0};
    DateTimeCode::StartClockAt(now, [this] { return engine->time.unscaledTime; });
    auto hourAgo = DateTimeCode::FromWallTicks(DateTimeCode::WallTicks(now) - DateTimeCode::ticksPerHour);
    settings->SetString(SaveKeys::lastSpinTime, *DateTimeCode::EncodeLocal(*hourAgo));
    UIControl::alreadyStarted = true;
    UIControl* m = LoadMenu();
    EXPECT_FALSE(UIControl::canSpin);
    ASSERT_TRUE(On(m->spinTimer));
    EXPECT_EQ(m->spinTimerDisplay->text, "22:59:59");
    StepSeconds(2);
    EXPECT_EQ(m->spinTimerDisplay->text, "22:59:57");

    settings->SetString(SaveKeys::lastSpinTime, "not a time");
    m = LoadMenu();
    EXPECT_TRUE(UIControl::canSpin);
    EXPECT_FALSE(On(m->spinTimer));
}

// After a free spin the menu's tile shows the countdown, whichever way the wheel was closed (its
// own close control used to leave "FREE" up until the next menu).
TEST_F(MenuTest, ClosingTheWheelEitherWayRefreshesTheSpinTile) {
    const DateTimeCode::LocalDateTime now{2026, 6, 10, 12, 0, 0};
    DateTimeCode::StartClockAt(now, [this] { return engine->time.unscaledTime; });
    auto twoDaysAgo =
        DateTimeCode::FromWallTicks(DateTimeCode::WallTicks(now) - 2 * DateTimeCode::ticksPerDay);
    for (bool closeControl : {true, false}) {
        SCOPED_TRACE(closeControl ? "close control" : "back key");
        settings->SetString(SaveKeys::lastSpinTime, *DateTimeCode::EncodeLocal(*twoDaysAgo));
        UIControl* m = LoadSettledMenu();
        ASSERT_TRUE(UIControl::canSpin);
        EXPECT_FALSE(On(m->spinTimer));
        m->ShowSpinMenu();
        Step();
        Tap("StartSpinning");
        if (closeControl)
            Tap("HideSpinMenu");
        else
            Back();
        EXPECT_FALSE(On(m->spinMenu));
        EXPECT_FALSE(UIControl::canSpin);
        ASSERT_TRUE(On(m->spinTimer));
        EXPECT_EQ(m->spinTimerDisplay->text.substr(0, 5), "23:59");
    }
}

// The three ways into a match carry captions of different lengths; each icon keeps one gap before
// its caption's first letter (a centred caption used to creep up to the two-player icon).
TEST_F(MenuTest, EveryPlayButtonKeepsOneGapBetweenItsIconAndItsCaption) {
    std::string error;
    auto backend = eng::RenderBackend::Create(true, 1024, 768, "gap", error);
    ASSERT_TRUE(backend) << error;
    engine->SetRenderBackend(backend.get());
    engine->SetScreenSize(1024, 768);
    LoadMenu();
    Step();
    Tap("CollectReward");  // the menu steps back while the calendar shows
    std::vector<float> gaps;
    for (const char* name : {"PlayOnePlayer", "PlayTwoPlayers", "PlayTutorial"}) {
        SCOPED_TRACE(name);
        eng::Object* button = engine->Find(name);
        ASSERT_TRUE(button);
        eng::Rect icon = button->FindChild("Icon")->Get<eng::UIRect>()->ScreenRect();
        eng::Object* caption = button->FindChild("Caption");
        eng::Rect box = caption->Get<eng::UIRect>()->ScreenRect();
        auto* label = caption->Get<eng::UILabel>();
        float scale = box.h / caption->Get<eng::UIRect>()->sizeDelta.y;
        float width = backend->MeasureText(label->text, label->FittedSize(box, scale), label->bold);
        float textLeft = box.x + (box.w - std::min(width, box.w)) / 2;
        gaps.push_back(textLeft - (icon.x + icon.w));
        EXPECT_GT(gaps.back(), 4);
    }
    EXPECT_NEAR(gaps[1], gaps[0], 1.5f);
    EXPECT_NEAR(gaps[2], gaps[0], 1.5f);
    engine->SetRenderBackend(nullptr);
}

// A two-word caption keeps to one line where its box holds it at the text floor: Turkish
// "YENİDEN BAŞLAT" among the settings' buttons, at every shipped size. (That the row shares one size
// above the floor, inside its boxes and clear of its icons, the layout table checks on every screen.)
TEST_F(MenuTest, ATwoWordSettingsCaptionShrinksOntoOneLineRatherThanBreaking) {
    for (auto [w, h] : {std::pair{1024, 768}, {1280, 720}, {2340, 1080}, {2560, 1080}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        std::string error;
        auto backend = eng::RenderBackend::Create(true, w, h, "row", error);
        ASSERT_TRUE(backend) << error;
        engine->SetRenderBackend(backend.get());
        engine->SetScreenSize(w, h);
        ASSERT_TRUE(TextManager::LoadLanguage("local_tr"));
        UIControl* m = LoadSettledMenu();
        m->ShowSettings();
        Step();
        Step();
        auto* reset = m->settingsMenu->FindChild("Card")->FindChild("Reset")->FindChild("Caption");
        ASSERT_TRUE(reset);
        auto* label = reset->Get<eng::UILabel>();
        const eng::Rect box = reset->Get<eng::UIRect>()->ScreenRect();
        EXPECT_GE(label->FittedSize(box, box.h / reset->Get<eng::UIRect>()->sizeDelta.y),
                  eng::TextSizeFloor(w, h) - 0.01f);
        EXPECT_FALSE(label->broken()) << label->text;
        TextManager::LoadLanguage(std::nullopt);
        engine->SetRenderBackend(nullptr);
    }
}

// A caption too long for one line breaks between words at its own size; one that would rather
// shrink (a button's) shrinks instead where the break would leave its last word alone, while one
// line holds it at the floor, and so does a text kept to one line; one word shrinks down to the
// floor and no further.
TEST_F(MenuTest, ALabelBreaksBetweenWordsBeforeItShrinksAndStopsAtTheFloor) {
    std::string error;
    auto backend = eng::RenderBackend::Create(true, 1280, 720, "fit", error);
    ASSERT_TRUE(backend) << error;
    engine->SetRenderBackend(backend.get());
    engine->SetScreenSize(1280, 720);
    const float floor = eng::TextSizeFloor(1280, 720);
    eng::Object* o = engine->CreateObject("Label");
    auto* label = o->Add<eng::UILabel>();
    label->fontSize = 30;
    label->bold = true;
    struct Case {
        const char* text;
        float share;  // of its width at its own size, the box's
        int maxLines;
        bool shrinkFirst, broken, shrunk;
    } const cases[] = {
        {"FREE GOLD COINS", 0.8f, 2, false, true, false},         // words break at their size
        {"FREE GOLD COINS", 0.8f, 2, true, false, true},          // a button's shrink onto one line
        {"FREE COINS", 0.62f, 2, true, true, false},              // unless it is too long even at the floor
        {"A LONG CAPTION GOES ON", 0.75f, 2, true, true, false},  // or two words would stand below
        {"FREE GOLD COINS", 0.8f, 1, false, false, true},         // one line only
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " in " + std::to_string(c.share) + " of its width, " +
                     std::to_string(c.maxLines) + " lines" + (c.shrinkFirst ? ", shrinking first" : ""));
        label->text = c.text;
        label->maxLines = c.maxLines;
        label->shrinkBeforeBreak = c.shrinkFirst;
        const eng::Rect box{0, 0, backend->MeasureText(c.text, 30, true) * c.share, 80};
        const float size = label->FittedSize(box, 1);
        EXPECT_EQ(label->broken(), c.broken);
        if (c.shrunk) {
            EXPECT_LT(size, 30);
            EXPECT_GE(size, floor - 0.01f);
        } else {
            EXPECT_EQ(size, 30);
        }
    }
    label->text = "FREECOINSFREECOINS";
    label->maxLines = 2;
    label->shrinkBeforeBreak = false;
    EXPECT_EQ(label->FittedSize({0, 0, 40, 80}, 1), floor);
    engine->SetRenderBackend(nullptr);
}

// Balanced, a text broken onto lines keeps their number but breaks them at the narrowest width
// that does: its last line is no longer a word left under a full one. It is measured as drawn.
TEST_F(MenuTest, BalancedLinesKeepTheirNumberAndComeOutEven) {
    std::string error;
    auto backend = eng::RenderBackend::Create(true, 1280, 720, "fit", error);
    ASSERT_TRUE(backend) << error;
    engine->SetRenderBackend(backend.get());
    engine->SetScreenSize(1280, 720);
    eng::Object* o = engine->CreateObject("Label");
    auto* label = o->Add<eng::UILabel>();
    label->fontSize = 24;
    struct Case {
        const char* text;
        const char* last;  // the word greedy breaking leaves alone
        int maxLines;
        bool wrap;
    } const cases[] = {
        {"Mouse or finger: drag back from the enemy, let go to shoot", "shoot", 2, false},
        {"one two three four five six seven eight nine ten eleven twelve thirteen fourteen", "fourteen", 3,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        label->text = c.text;
        label->maxLines = c.maxLines;
        label->wrap = c.wrap;
        // The widest box in which breaking the words as they come leaves the last one alone.
        eng::Rect box{0, 0, backend->MeasureText(c.text, 24, false), 400};
        for (; box.w > 100; box.w -= 1) {
            const std::vector<std::string> lines = backend->Lines(c.text, 24, false, box.w);
            if (static_cast<int>(lines.size()) == c.maxLines && lines.back() == c.last) break;
        }
        label->balanceLines = false;
        const float size = label->FittedSize(box, 1);
        ASSERT_EQ(size, 24);
        ASSERT_TRUE(label->broken());
        ASSERT_EQ(label->WrapWidth(box, 1), box.w);
        const std::vector<std::string> greedy = backend->Lines(c.text, size, false, box.w);
        ASSERT_EQ(greedy.back(), c.last) << "the fixture no longer leaves a word alone";
        label->balanceLines = true;
        EXPECT_EQ(label->FittedSize(box, 1), size);
        const float w = label->WrapWidth(box, 1);
        EXPECT_LT(w, box.w);
        const std::vector<std::string> lines = backend->Lines(c.text, size, false, w);
        EXPECT_EQ(lines.size(), greedy.size());
        float widest = 0;
        for (const std::string& l : lines) widest = std::max(widest, backend->MeasureText(l, size, false));
        EXPECT_GE(backend->MeasureText(lines.back(), size, false), 0.6f * widest) << lines.back();
        EXPECT_NEAR(label->TextRect(box, 1).w, widest, 1);
    }
    // A label that keeps its size, given a longer text in the same box: its lines break for the
    // new text, not at the width found for the old one.
    label->shrinkToFit = false;
    label->wrap = true;
    label->text = "one two three four five six";
    const eng::Rect box{0, 0, backend->MeasureText("one two three four", 24, false), 400};
    label->FittedSize(box, 1);
    const float shortWidth = label->WrapWidth(box, 1);
    label->text = "one two three four five six seven eight nine ten eleven twelve";
    const size_t wants = backend->Lines(label->text, 24, false, box.w).size();
    label->FittedSize(box, 1);
    EXPECT_EQ(backend->Lines(label->text, 24, false, label->WrapWidth(box, 1)).size(), wants)
        << "broken at " << label->WrapWidth(box, 1)
        << ", the width found for the shorter text: " << shortWidth;
    engine->SetRenderBackend(nullptr);
}

// Rows read in the language's direction: the settings' buttons and the shop's bows run right to
// left under Arabic and left to right otherwise.
TEST_F(MenuTest, UnderArabicRowsRunRightToLeft) {
    for (const char* language : {"local_ar", "local_de"}) {
        SCOPED_TRACE(language);
        ASSERT_TRUE(TextManager::LoadLanguage(language));
        UIControl* m = LoadSettledMenu();
        m->ShowSettings();
        Step();
        const auto x = [&](const char* name) {
            eng::Object* o = engine->Find(name);
            return o ? o->Get<eng::UIRect>()->ScreenRect().center().x : 0.0f;
        };
        const bool rtl = std::string(language) == "local_ar";
        EXPECT_EQ(x("MoreGames") > x("PrivacyPolicy"), rtl);
        m->HideSettings();
        m->ShowShop();
        Step();
        // The tabs, and the cells of each of the shop's rows: the item first, its chip last.
        EXPECT_EQ(x("SwitchTabs0") > x("SwitchTabs1"), rtl);
        const auto in = [&](const char* row, const char* part) {
            eng::Object* o = engine->Find(row)->FindDescendant(part);
            return o ? o->Get<eng::UIRect>()->ScreenRect().center().x : 0.0f;
        };
        EXPECT_EQ(in("BuyOrUseBow1", "Picture") > in("BuyOrUseBow1", "Price"), rtl);
        EXPECT_EQ(in("BuyOrUseBow1", "Name") > in("BuyOrUseBow1", "Damage"), rtl);
    }
    TextManager::LoadLanguage(std::nullopt);
}

// The calendar's rewards leave their tile a moment after the collect, for the counters that show
// again as it closes; a panel opened before they leave (the shop, with its own balance) is not
// crossed by them: nothing flies over it, and the coins stored and shown are those of a collect
// whose icons flew all the way.
TEST_F(MenuTest, ACollectsRewardsDoNotFlyOverAPanelOpenedBeforeTheyLeave) {
    int32_t credited = -1;
    for (bool shop : {false, true}) {
        SCOPED_TRACE(shop ? "the shop opened at once" : "no panel");
        Unload();
        ResetGameClassWideValues();
        settings = std::make_unique<eng::Settings>("");  // a first start: the calendar's first day
        engine->SetSettings(settings.get());
        UIControl* m = LoadMenu();
        ASSERT_TRUE(On(m->dailyRewardMenu));
        Tap("CollectReward");
        if (shop) Tap("ShowShop");
        bool flew = false;
        for (int i = 0; i < 120; ++i) {
            Step();
            for (TravellingCounter* c : engine->FindComponents<TravellingCounter>())
                flew = flew || (c->object().activeInHierarchy() && !c->flights().empty());
        }
        EXPECT_EQ(flew, !shop);
        if (!shop) credited = settings->GetInt(SaveKeys::coins);
        EXPECT_GT(credited, SaveKeys::coinsFirstStart);
        EXPECT_EQ(settings->GetInt(SaveKeys::coins), credited);
        if (shop) {
            EXPECT_EQ(m->shopPanel->Get<ShopPanelScript>()->coinDisplay->Drawn(), std::to_string(credited));
        }
    }
}
