#pragma once
// The real match scene ("GameOnePlayer") and menu in a headless engine, plus small helpers for
// frames with input, taps and drags.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "duel/EnemyControl.h"
#include "duel/EnemySpawner.h"
#include "duel/PlayerControl.h"
#include "economy/ShopPanelScript.h"
#include "frontend/UIControl.h"
#include "match/GameUIControl.h"
#include "platform/UI.h"
#include "scenes/Scenes.h"
#include "services/AdManager.h"
#include "services/Ads.h"
#include "support/EngineFixture.h"

class MatchSceneTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterGameOnePlayerScene(*engine);
        RegisterMainMenuScene(*engine);
    }
    void TearDown() override {
        engine.reset();
        EngineTest::TearDown();
    }

    // Loads the match scene in the current mode and runs its first frame (the set-up).
    GameUIControl* LoadMatch() {
        engine->LoadScene("GameOnePlayer");
        engine->ApplyPendingScene();
        Step();
        return engine->FindComponent<GameUIControl>();
    }
    // Leaves the match scene, so that its controller has written its coins back before a test
    // changes the stored values for the next match.
    void Unload() {
        engine->RegisterScene("Empty", [](eng::Engine&) {});
        engine->LoadScene("Empty");
        engine->ApplyPendingScene();
    }
    void StepSeconds(double s) { Step(static_cast<int>(s * 60 + 0.5)); }
    void Back() {
        engine->input.Back();
        Step();
    }
    // The menu with its shop open, as a player reaches it from a run's first menu.
    ShopPanelScript* OpenShop() {
        UIControl::alreadyStarted = true;
        engine->LoadScene("MainMenu");
        engine->ApplyPendingScene();
        StepSeconds(1);
        Tap("ShowShop");
        Step();
        return UIControl::Instance->shopPanel->Get<ShopPanelScript>();
    }
    size_t HostCalls(const std::string& method, const std::string& arg) const {
        size_t n = 0;
        for (auto& c : host.calls) n += c.method == method && c.arg.value_or("") == arg;
        return n;
    }
    std::vector<std::string> HostArgs(const std::string& method, size_t from = 0) const {
        std::vector<std::string> out;
        for (size_t i = from; i < host.calls.size(); ++i)
            if (host.calls[i].method == method) out.push_back(host.calls[i].arg.value_or(""));
        return out;
    }
    static bool Shown(const eng::Ref<eng::Object>& o) { return o && o->activeSelf(); }
    static std::string Text(const eng::Ref<eng::UILabel>& l) { return l ? l->text : "<none>"; }
};
