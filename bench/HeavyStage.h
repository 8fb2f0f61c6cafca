#pragma once
// A match scene of its own, run headless from a fresh start, and the busiest stage of the duel
// built on it: enemy 40 with the bodies of enemies 38 and 39 on screen, platforms moving, the
// obstacle moving and turning, and about 30 of the player's arrows flying or stuck.
#include <memory>
#include <string>

#include "duel/ArrowScript.h"
#include "duel/BowControl.h"
#include "duel/CollectablesControl.h"
#include "duel/EnemyControl.h"
#include "duel/FighterRules.h"
#include "duel/PlayerControl.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Render.h"
#include "platform/RenderBackend.h"
#include "scenes/ClassWideValues.h"
#include "scenes/Scenes.h"

namespace bench {

constexpr unsigned long long kSeed = 20240601;

struct Match {
    std::unique_ptr<eng::RenderBackend> backend;  // a memory screen, when one was asked for
    std::unique_ptr<eng::Engine> engine;
    // width 0: no screen at all (simulation only).
    explicit Match(int enemyNumber, int width = 0, int height = 0) {
        eng::Log::SetQuiet(true);
        ResetGameClassWideValues();
        LaunchOptions::enemyNumber = enemyNumber;
        eng::Engine::Options o;
        if (width > 0) {
            std::string error;
            backend = eng::RenderBackend::Create(true, width, height, "bench", error);
            if (!backend) throw std::runtime_error(error);
            o.width = width, o.height = height;
        }
        engine = std::make_unique<eng::Engine>(o);
        engine->SetRenderBackend(backend.get());
        engine->random.Seed(kSeed);
        RegisterGameOnePlayerScene(*engine);
        engine->LoadScene("GameOnePlayer");
        engine->ApplyPendingScene();
        engine->Frame();
        // The player only stands there: nothing it is hit by may end the run.
        Player()->health = 1000000;
        // No power-ups float in the way.
        for (auto* c : engine->FindComponents<CollectablesControl>()) {
            c->SetEnabled(false);
            c->DeactivateCollectables();
        }
    }
    PlayerControl* Player() const { return engine->FindComponent<PlayerControl>(); }
    EnemyControl* LivingEnemy() const {
        for (auto* e : engine->FindComponents<EnemyControl>())
            if (e->alive()) return e;
        return nullptr;
    }
};

class HeavyStage {
public:
    explicit HeavyStage(int width = 0, int height = 0) : m_(38, width, height) {
        eng::Engine& e = *m_.engine;
        for (int kill = 0; kill < 2; ++kill) {
            EnemyControl* en = m_.LivingEnemy();
            en->TakeDamage(nullptr, {3, 1}, en->object().FindChild("Head")->Get<eng::Collider>(), 1);
            e.Frames(75);
        }
        for (int f = 0; f < 600; ++f) Frame();  // until the arrows come and go in their rhythm
    }
    eng::Engine& engine() { return *m_.engine; }
    eng::RenderBackend* backend() { return m_.backend.get(); }
    Match& match() { return m_; }

    // One frame of play: a shot every tenth frame, and nobody dies. The health bars show full
    // health, as they would in play, not the health that keeps the fighters standing.
    void Frame() {
        if (frame_++ % 10 == 0) Shoot();
        EnemyControl* en = m_.LivingEnemy();
        if (en) en->health = 1000000;
        m_.Player()->health = 1000000;
        m_.engine->Frame();
        if (en) fighter::ShowHealth(*en->fillBar, 100, en->fullHealthColor);
        fighter::ShowHealth(*m_.Player()->fillBar, 100, m_.Player()->fullHealthColor);
    }
    int Arrows() const {
        int n = 0;
        for (auto* a : m_.engine->FindComponents<ArrowScript>())
            n += !a->enemyArrow && a->object().activeInHierarchy();
        return n;
    }

private:
    void Shoot() {
        // Pulls spread over the enemy's side of the screen, like a player trying different heights.
        BowControl* bow = m_.Player()->bow.get();
        eng::Camera* cam = m_.engine->mainCamera();
        float k = static_cast<float>(shot_++ % 12) / 11.0f;
        eng::Vec3 from = cam->WorldToScreenPoint({-3, 0, 0});
        eng::Vec3 to = cam->WorldToScreenPoint({-3 - 6.5f, -2.0f - 3.5f * k, 0});
        bow->DrawBow(from.xy());
        bow->AimBow(to.xy());
        bow->ReleseBow();
    }
    Match m_;
    long shot_ = 0, frame_ = 0;
};

}  // namespace bench
