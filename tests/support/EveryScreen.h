#pragma once
// Every screen of the game, opened the way a player reaches it, at every landscape size the game
// ships for and in every language it offers: the loading screen, the intro splash, the menu and
// each of its panels and cards, the match's HUDs, panels and cards, the tutorial hint and the
// desktop host's stand-in ad. Layout tests run their checks over all of them with ForEachScreen;
// a failing check names the case (screen, size, language) and the element.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "economy/Catalogue.h"
#include "economy/SaveKeys.h"
#include "economy/SavedValues.h"
#include "economy/ShopPanelScript.h"
#include "economy/SpinWheel.h"
#include "frontend/UIControl.h"
#include "host/DesktopHost.h"
#include "localisation/LanguageChoices.h"
#include "localisation/TextManager.h"
#include "platform/RenderBackend.h"
#include "platform/Resources.h"
#include "support/MatchScene.h"

namespace every {

struct Size {
    int w, h;
};
inline constexpr Size kSizes[] = {{1024, 768}, {1280, 720}, {2340, 1080}, {2560, 1080}};

class ScreenTest;

// A screen: where it lives and how a player gets there. open runs in a freshly loaded scene and
// returns the screen's root: a modal's dimmer (it and everything in it make the panel), or for a
// screen that is no panel the object that holds its content.
struct Screen {
    const char* name;
    const char* scene;
    bool modal;
    std::function<eng::Object*(ScreenTest&)> open;
    // Set before the scene loads: the match's mode flags, stored coins, the first menu of a run.
    std::function<void(ScreenTest&)> before = nullptr;
};

// One case of the table: a screen open at a size in a language.
struct Case {
    const Screen* screen;
    Size size;
    std::string language;
    eng::Object* root;
    // "Settings 1024x768 local_de", for failure messages.
    std::string Name() const {
        return std::string(screen->name) + " " + std::to_string(size.w) + "x" + std::to_string(size.h) + " " +
               language;
    }
};

const std::vector<Screen>& Screens();

inline std::vector<std::string> Languages() {
    std::vector<std::string> out;
    for (const auto& c : LanguageChoices::kChoices) out.push_back(c.file);
    return out;
}

// The match scene with the game's real fonts, so that text is measured as it is drawn.
class ScreenTest : public MatchSceneTest {
public:
    using EngineTest::engine;
    using EngineTest::settings;
    using MatchSceneTest::Back;
    using MatchSceneTest::Shown;
    using MatchSceneTest::Step;

    void SetUp() override {
        MatchSceneTest::SetUp();
        RegisterStartupScene(*engine);
        engine->RegisterScene("Empty", [](eng::Engine&) {});
        savedAssets_ = eng::Resources::AssetDir();
        savedFonts_ = eng::RenderBackend::fontPaths();
        eng::Resources::SetAssetDir(VARNHOLT_SOURCE_ASSETS);
        eng::RenderBackend::ApplyFontList();
        std::string error;
        backend_ = eng::RenderBackend::Create(true, 1280, 720, "screens", error);
        ASSERT_TRUE(backend_) << error;
        engine->SetRenderBackend(backend_.get());
    }
    void TearDown() override {
        if (engine) engine->SetRenderBackend(nullptr);
        engine.reset();
        desktop_.reset();
        backend_.reset();
        eng::RenderBackend::SetFontPaths(savedFonts_);
        eng::Resources::SetAssetDir(savedAssets_);
        MatchSceneTest::TearDown();
    }

    eng::RenderBackend& backend() { return *backend_; }

    // Opens the screen at a size in a language, from a fresh start of the game's class-wide state
    // and stored values; the root, or null (with a failure) when the screen did not show.
    eng::Object* Open(const Screen& s, Size size, const std::string& language) {
        engine->SetHost(&host);
        desktop_.reset();
        // The desktop host's overlay outlives scenes; the next one starts without it.
        for (eng::Object* o : engine->FindAll("HostOverlay")) engine->DestroyImmediate(o);
        engine->LoadScene("Empty");
        engine->ApplyPendingScene();
        ResetGameClassWideValues();
        settings = std::make_unique<eng::Settings>("");
        engine->SetSettings(settings.get());
        engine->SetScreenSize(size.w, size.h);
        backend_->Resize(size.w, size.h);
        settings->SetString(SaveKeys::UsedLanguage, language);
        settings->SetInt(SaveKeys::coins, 550);
        UIControl::alreadyStarted = true;
        EXPECT_TRUE(TextManager::LoadLanguage(language)) << language;
        TextManager::setLng = true;
        // The ads' availability poll lives from case to case on the engine's real time; one landing
        // in a case would take back what the case made ready and wait for an answer the test host
        // never gives. A fresh one asks at once, before the case says what is ready, and not again
        // while the case lasts.
        if (eng::Object* ads = engine->Find(Ads::kObjectName)) engine->DestroyImmediate(ads);
        Ads::EnsureExists(*engine);
        Step(1);
        if (s.before) s.before(*this);
        engine->LoadScene(s.scene);
        engine->ApplyPendingScene();
        Step(2);
        eng::Object* root = s.open(*this);
        // Cards have grown into place, pressed buttons come back.
        Step(20);
        EXPECT_TRUE(root && root->activeInHierarchy()) << s.name << " did not show";
        return root && root->activeInHierarchy() ? root : nullptr;
    }

    // Runs check on every screen at every size in every language.
    void ForEachScreen(const std::function<void(const Case&)>& check) {
        for (const Screen& s : Screens()) ForEachCase(s, check);
    }
    void ForEachCase(const Screen& s, const std::function<void(const Case&)>& check) {
        ForEachCase(s, check, Languages());
    }
    // Only in the languages given: for what does not depend on the words.
    void ForEachCase(const Screen& s, const std::function<void(const Case&)>& check,
                     const std::vector<std::string>& languages) {
        for (Size size : kSizes)
            for (const std::string& language : languages) {
                Case c{&s, size, language, nullptr};
                SCOPED_TRACE(c.Name());
                c.root = Open(s, size, language);
                if (c.root) check(c);
            }
    }

    // One more frame, drawn into the backend's memory screen (ReadPixel reads it).
    void StepDrawn() {
        engine->SetRender(true);
        Step();
        engine->SetRender(false);
    }

    // What the screens reach into.
    UIControl* Menu() { return UIControl::Instance; }
    GameUIControl* Match() { return engine->FindComponent<GameUIControl>(); }
    ShopPanelScript* Shop() {
        return Menu() && Menu()->shopPanel ? Menu()->shopPanel->Get<ShopPanelScript>() : nullptr;
    }
    SpinWheel* Wheel() { return engine->FindComponent<SpinWheel>(); }
    // Steps until the object shows, at most the frames given.
    bool StepUntilShown(const eng::Ref<eng::Object>& o, int frames) {
        for (int i = 0; i < frames && !Shown(o); ++i) Step();
        return Shown(o);
    }
    // The desktop host in place of the recording one, with its stand-in ads always ready.
    host::DesktopHost& Desktop() {
        host::DesktopOptions o;
        o.adSeconds = 60;
        o.dataDir = dir_.path.string();
        o.openAddresses = false;
        o.userName = "Tester";
        o.language = "en";
        desktop_ = std::make_unique<host::DesktopHost>(o);
        engine->SetHost(desktop_.get());
        return *desktop_;
    }

private:
    std::unique_ptr<eng::RenderBackend> backend_;
    std::unique_ptr<host::DesktopHost> desktop_;
    std::string savedAssets_;
    eng::FontPaths savedFonts_;
    TempDir dir_;
};

// ---- What a screen shows, for the checks ----

// A shown UI object that draws something or takes taps.
inline bool IsElement(const eng::Object* o) {
    return o->activeInHierarchy() && o->Get<eng::UIRect>() &&
           (o->Get<eng::UIGraphic>() || o->Get<eng::UIButton>());
}

// Where an element draws on screen: a label its text, anything else its rectangle.
inline eng::Rect Drawn(eng::Object* o) {
    const eng::Rect r = o->Get<eng::UIRect>()->ScreenRect();
    auto* label = o->Get<eng::UILabel>();
    auto* canvas = o->GetInParent<eng::Canvas>();
    if (!label || !canvas) return r;
    return label->TextRect(r, canvas->ScaleFactor() * o->Get<eng::UIRect>()->InheritedScale());
}

// Every shown element at or under root, in drawing order.
inline void CollectElements(eng::Object* root, std::vector<eng::Object*>& out) {
    if (!root->activeInHierarchy()) return;
    if (IsElement(root)) out.push_back(root);
    for (eng::Object* c : root->children()) CollectElements(c, out);
}
inline std::vector<eng::Object*> Elements(eng::Object* root) {
    std::vector<eng::Object*> out;
    CollectElements(root, out);
    return out;
}

// "Card/Ribbon/Title": the element's names from below root down to it.
inline std::string PathOf(const eng::Object* o, const eng::Object* root) {
    std::string path = o->name;
    for (const eng::Object* p = o->parent(); p && p != root; p = p->parent()) path = p->name + "/" + path;
    return path;
}

// The nearest drawn ancestor: what an element sits in. Null for an element of a canvas.
inline eng::Object* Container(const eng::Object* o) {
    for (eng::Object* p = o->parent(); p; p = p->parent())
        if (p->Get<eng::UIGraphic>() && p->Get<eng::UIRect>()) return p;
    return nullptr;
}

// Every shown UI graphic of the scene in the order the canvases draw them.
inline std::vector<eng::UIGraphic*> DrawingOrder(eng::Engine& e) {
    std::vector<eng::Canvas*> canvases;
    for (eng::Canvas* c : e.FindComponents<eng::Canvas>())
        if (c->isActiveAndEnabled() && !c->object().parent()) canvases.push_back(c);
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](eng::Canvas* a, eng::Canvas* b) { return a->sortOrder < b->sortOrder; });
    std::vector<eng::UIGraphic*> out;
    std::function<void(eng::Object*)> walk = [&](eng::Object* o) {
        if (!o->activeInHierarchy()) return;
        for (auto* g : o->GetAll<eng::UIGraphic>())
            if (g->enabled()) out.push_back(g);
        for (eng::Object* c : o->children()) walk(c);
    };
    for (eng::Canvas* c : canvases) walk(&c->object());
    return out;
}

inline bool Inside(const eng::Rect& inner, const eng::Rect& outer, float tolerance = 1) {
    return inner.x >= outer.x - tolerance && inner.y >= outer.y - tolerance &&
           inner.x + inner.w <= outer.x + outer.w + tolerance &&
           inner.y + inner.h <= outer.y + outer.h + tolerance;
}
// Rectangles that only touch along an edge share no pixel.
inline bool Overlap(const eng::Rect& a, const eng::Rect& b, float tolerance = 0.5f) {
    return a.x + tolerance < b.x + b.w && b.x + tolerance < a.x + a.w && a.y + tolerance < b.y + b.h &&
           b.y + tolerance < a.y + a.h;
}
inline std::string Describe(const eng::Rect& r) {
    char buf[64];
    std::snprintf(buf, sizeof buf, " (%.0f,%.0f %.0fx%.0f)", r.x, r.y, r.w, r.h);
    return buf;
}

inline eng::Object* Obj(const eng::Ref<eng::Object>& r) {
    return r.get();
}

inline const std::vector<Screen>& Screens() {
    using T = ScreenTest;
    auto menuFirstRun = [](T&) { UIControl::alreadyStarted = false; };
    auto twoPlayers = [](T&) { GameUIControl::isMultiplayer = true; };
    auto broke = [](T& t) { t.settings->SetInt(SaveKeys::coins, 0); };
    auto gameOver = [](T& t, bool video, bool rewInt) {
        Ads::IHaveWW = video;
        Ads::IHaveRewInt = rewInt;
        t.Match()->GameOver();
        t.StepUntilShown(rewInt ? t.Match()->GameOverMenuRewInt : t.Match()->gameOverMenu, 30);
        return Obj(rewInt ? t.Match()->GameOverMenuRewInt : t.Match()->gameOverMenu);
    };
    // The largest numbers a screen holds at its size: the coins the economy stores at most, the
    // seven-digit enemy number, the best score of seven digits in its widest digits. A 4:3 screen's
    // bar has no room to spare: there the coins have seven digits and the enemy number four.
    auto bigNumbers = [](T& t) {
        const bool narrow = t.engine->screenWidth() * 3 <= t.engine->screenHeight() * 4;
        t.settings->SetInt(SaveKeys::coins, narrow ? 5'555'555 : SavedValues::kMaxAmount);
        t.settings->SetInt(SaveKeys::bestScore, 5'555'555);
    };
    auto bigEnemyNumber = [](T& t) {
        const bool narrow = t.engine->screenWidth() * 3 <= t.engine->screenHeight() * 4;
        EnemySpawner::enemyNumber = narrow ? 5554 : 5'555'554;  // shown from 1
    };
    static const std::vector<Screen> screens = {
        // The start-up scene's loading screen, and the first menu's splash, filling and done.
        {"Loading", "Varnholt", false, [](T& t) { return t.engine->Find("LoadingCanvas"); }},
        {"IntroSplash", "MainMenu", true, [](T& t) { return Obj(t.Menu()->FakeIntroSplash); }, menuFirstRun},
        {"IntroSplashDone", "MainMenu", true,
         [](T& t) {
             t.StepUntilShown(t.Menu()->ContinueBtn, 400);
             return Obj(t.Menu()->FakeIntroSplash);
         },
         menuFirstRun},
        // The menu and its panels.
        {"Menu", "MainMenu", false, [](T& t) { return Obj(t.Menu()->mainMenu); }},
        {"MenuBigNumbers", "MainMenu", false, [](T& t) { return Obj(t.Menu()->mainMenu); }, bigNumbers},
        {"Settings", "MainMenu", true,
         [](T& t) {
             t.Menu()->ShowSettings();
             return Obj(t.Menu()->settingsMenu);
         }},
        {"Controls", "MainMenu", true,
         [](T& t) {
             // Opened from the settings, over them.
             t.Menu()->ShowSettings();
             eng::Object* controls = t.Menu()->settingsMenu.get()->FindDescendant("ControlsMenu");
             controls->SetActive(true);
             return controls;
         }},
        {"Rate", "MainMenu", true,
         [](T& t) {
             t.Menu()->ShowRateMenu();
             return Obj(t.Menu()->rateMenu);
         }},
        {"Quit", "MainMenu", true,
         [](T& t) {
             // The back key asks the host, whose answer opens it.
             t.Menu()->exitMenu->SetActive(true);
             return Obj(t.Menu()->exitMenu);
         }},
        // With a video ready, as the free-coins control shows only then.
        {"ShopBows", "MainMenu", true,
         [](T& t) {
             Ads::IHaveWW = true;
             t.Menu()->ShowShop();
             return Obj(t.Menu()->shopPanel);
         }},
        {"ShopArrows", "MainMenu", true,
         [](T& t) {
             Ads::IHaveWW = true;
             t.Menu()->ShowShop();
             t.Step();  // the shop opens on its bow tab
             t.Shop()->SwitchTabs(1);
             return Obj(t.Menu()->shopPanel);
         }},
        {"ShopFreeCoins", "MainMenu", true,
         [](T& t) {
             Ads::IHaveRewInt = true;
             t.Menu()->ShowShop();
             t.Shop()->watchRewIntPanel->SetActive(true);
             return Obj(t.Shop()->watchRewIntPanel);
         }},
        {"CoinsShort", "MainMenu", true,
         [](T& t) {
             Ads::IHaveWW = true;
             t.Menu()->ShowShop();
             t.Shop()->BuyOrUseBow(kBowCount - 1);
             return Obj(t.Menu()->noEnoughCoins);
         },
         broke},
        {"CoinsShortNoVideo", "MainMenu", true,
         [](T& t) {
             t.Menu()->ShowShop();
             t.Shop()->BuyOrUseBow(kBowCount - 1);
             return Obj(t.Menu()->noEnoughCoins);
         },
         broke},
        // Opened by the wheel's paid spin, over the wheel, with the shop closed.
        {"WheelCoinsShort", "MainMenu", true,
         [](T& t) {
             Ads::IHaveWW = true;
             t.Menu()->ShowSpinMenu();
             t.Step();
             t.Wheel()->PayToSpin();
             return Obj(t.Menu()->noEnoughCoins);
         },
         broke},
        {"Wheel", "MainMenu", true,
         [](T& t) {
             t.Menu()->ShowSpinMenu();
             return Obj(t.Menu()->spinMenu);
         }},
        {"WheelWon", "MainMenu", true,
         [](T& t) {
             t.Menu()->ShowSpinMenu();
             t.Wheel()->StartSpinning();
             // A spin turns for 10 or 15 s, then its prize shows after a moment.
             EXPECT_TRUE(t.StepUntilShown(t.Wheel()->claimButton, 1200)) << "the wheel did not stop";
             return Obj(t.Menu()->spinMenu);
         }},
        {"WheelJackpot", "MainMenu", true,
         [](T& t) {
             t.Menu()->ShowSpinMenu();
             SpinWheel* w = t.Wheel();
             for (auto* o : {w->spinButton.get(), w->payToSpinButton.get(), w->watchVideoButton.get()})
                 o->SetActive(false);
             for (auto* o : {w->itemWonBg.get(), w->jackpotWon.get(), w->claimButton.get()})
                 o->SetActive(true);
             return Obj(t.Menu()->spinMenu);
         }},
        {"Calendar", "MainMenu", true,
         [](T& t) {
             t.Menu()->dailyRewardMenu->SetActive(true);
             return Obj(t.Menu()->dailyRewardMenu);
         }},
        // The match.
        {"MatchHud", "GameOnePlayer", false, [](T& t) { return t.engine->Find("MatchCanvas"); }},
        {"MatchHudTwoPlayers", "GameOnePlayer", false, [](T& t) { return t.engine->Find("MatchCanvas"); },
         twoPlayers},
        // Every power-up held free: each tag shows the language's word instead of its price.
        {"MatchHudFree", "GameOnePlayer", false, [](T& t) { return t.engine->Find("MatchCanvas"); },
         [](T& t) {
             for (const char* key :
                  {SaveKeys::usedFreeHealth, SaveKeys::usedFreeShield, SaveKeys::usedFreeFreeze})
                 t.settings->SetInt(key, 2);
         }},
        {"MatchHudBigNumbers", "GameOnePlayer", false,
         [bigEnemyNumber](T& t) {
             bigEnemyNumber(t);
             return t.engine->Find("MatchCanvas");
         },
         bigNumbers},
        {"Pause", "GameOnePlayer", true,
         [](T& t) {
             t.Match()->PauseGame();
             return Obj(t.Match()->pauseMenu);
         }},
        {"PauseTwoPlayers", "GameOnePlayer", true,
         [](T& t) {
             t.Match()->PauseGame();
             return Obj(t.Match()->pauseMenuMultiplayer);
         },
         twoPlayers},
        {"LeaveMatch", "GameOnePlayer", true,
         [](T& t) {
             t.Back();
             return Obj(t.Match()->exitMenu);
         }},
        {"GameOver", "GameOnePlayer", true, [gameOver](T& t) { return gameOver(t, false, false); }},
        {"GameOverVideo", "GameOnePlayer", true, [gameOver](T& t) { return gameOver(t, true, false); }},
        {"Revive", "GameOnePlayer", true, [gameOver](T& t) { return gameOver(t, false, true); }},
        {"GameOverBigNumbers", "GameOnePlayer", true, [gameOver](T& t) { return gameOver(t, true, false); },
         bigNumbers},
        {"ReviveBigNumbers", "GameOnePlayer", true,
         [gameOver](T& t) {
             GameUIControl::score = 5'555'555;
             return gameOver(t, false, true);
         },
         bigNumbers},
        {"TwoPlayerResult", "GameOnePlayer", true,
         [](T& t) {
             t.Match()->timeLeft = 1;
             t.StepUntilShown(t.Match()->multiplayerGameOverMenu, 120);
             return Obj(t.Match()->multiplayerGameOverMenu);
         },
         twoPlayers},
        // The tutorial's first instruction, drawn in the world (no UI rectangles of its own).
        {"TutorialHint", "GameOnePlayer", false,
         [](T& t) {
             t.StepUntilShown(GameUIControl::s_tutorialMenu, 300);
             return Obj(GameUIControl::s_tutorialMenu);
         },
         [](T&) { GameUIControl::isTutorial = true; }},
        // The desktop host's stand-in ad over a paused match.
        {"StandInAd", "GameOnePlayer", true,
         [](T& t) {
             t.Match()->PauseGame();
             t.Desktop();
             t.engine->CallHost("ShowInterstitial");
             t.Step(2);
             return t.engine->Find("AdOverlay");
         }},
        // The desktop host's list of achievements over the menu, and one of its notes.
        {"HostList", "MainMenu", true,
         [](T& t) {
             t.Desktop();
             t.engine->CallHost("ShowAch");
             t.Step(2);
             return t.engine->Find("ListOverlay");
         }},
        {"HostNote", "MainMenu", false,
         [](T& t) {
             t.Desktop();
             t.engine->CallHost("Share");
             t.Step(2);
             return t.engine->Find("Toast");
         }},
    };
    return screens;
}

}  // namespace every
