#pragma once
// The real match scene, headless, with helpers to drive the pointer, run time and read the trace.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "duel/ArrowScript.h"
#include "duel/EnemyBow.h"
#include "duel/EnemyControl.h"
#include "duel/EnemySpawner.h"
#include "duel/PlayerControl.h"
#include "frontend/AudioManager.h"
#include "frontend/UIControl.h"
#include "match/GameUIControl.h"
#include "platform/Audio.h"
#include "platform/Render.h"
#include "scenes/Scenes.h"
#include "support/EngineFixture.h"

class DuelSceneTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterGameOnePlayerScene(*engine);
    }
    void TearDown() override {
        engine.reset();
        eng::Log::CloseTrace();
        audio.reset();
        EngineTest::TearDown();
    }
    // Sounds are only traced when clips exist: a silent device loads them.
    void WithSound() {
        audio = std::make_unique<eng::AudioDevice>(true);
        engine->SetAudio(audio.get());
        tracePath = trace / "trace.jsonl";
        eng::Log::OpenTrace(tracePath);
    }
    // Every sound traced so far. The trace is written through a buffer: closing it flushes, and it
    // is opened afresh for what follows.
    std::vector<std::string> Sounds() {
        eng::Log::CloseTrace();
        std::ifstream in(tracePath);
        for (std::string line; std::getline(in, line);) {
            auto k = line.find("\"clip\":\"");
            if (line.find("\"kind\":\"sound\"") == std::string::npos || k == std::string::npos) continue;
            k += 8;
            sounds.push_back(line.substr(k, line.find('"', k) - k));
        }
        eng::Log::OpenTrace(tracePath);
        return sounds;
    }
    size_t Count(const std::vector<std::string>& v, const std::string& s) {
        return static_cast<size_t>(std::count(v.begin(), v.end(), s));
    }
    void LoadMatch(int enemyNumber = 0) {
        LaunchOptions::enemyNumber = enemyNumber;
        engine->LoadScene("GameOnePlayer");
        engine->ApplyPendingScene();
        engine->Frame();  // the fighters' start-up
    }
    PlayerControl* Player() const { return engine->FindComponent<PlayerControl>(); }
    EnemySpawner* Spawner() const { return engine->FindComponent<EnemySpawner>(); }
    // The living enemy, or else the newest.
    EnemyControl* Enemy() const {
        EnemyControl* last = nullptr;
        for (auto* e : engine->FindComponents<EnemyControl>()) {
            if (e->alive() && e->object().activeInHierarchy()) return e;
            last = e;
        }
        return last;
    }
    eng::Collider* Part(eng::Component* fighter, const char* name) const {
        eng::Object* o = fighter->object().FindChild(name);
        return o ? o->Get<eng::Collider>() : nullptr;
    }
    eng::Vec2 Screen(eng::Vec2 world) const {
        return engine->mainCamera()->WorldToScreenPoint({world.x, world.y, 0}).xy();
    }
    // Pointer input, one frame per event.
    void Down(eng::Vec2 p) {
        engine->input.PointerDown(p);
        Step();
    }
    void Move(eng::Vec2 p) {
        engine->input.PointerMove(p);
        Step();
    }
    void Up() {
        engine->input.PointerUp();
        Step();
    }
    void Seconds(double s) { Step(static_cast<int>(std::lround(s * 60))); }
    // Projectiles in flight or stuck: every object named as a weapon kind.
    std::vector<ArrowScript*> Projectiles(const std::string& kind) const {
        std::vector<ArrowScript*> out;
        for (auto* a : engine->FindComponents<ArrowScript>())
            if (a->object().name == kind) out.push_back(a);
        return out;
    }

    TempDir trace;
    std::string tracePath;
    std::vector<std::string> sounds;
    std::unique_ptr<eng::AudioDevice> audio;
};
