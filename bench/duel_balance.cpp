// Balance report of the duel: how often each kind of enemy hits a player who just stands there,
// by body part, on the still stage of the first enemies; and the frame time of the busiest stage.
// Headless, fixed frame time and seed: the same build prints the same table.
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/HeavyStage.h"
#include "duel/ArrowScript.h"
#include "duel/BowControl.h"
#include "duel/CollectablesControl.h"
#include "duel/EnemyArrowControl.h"
#include "duel/EnemyBow.h"
#include "duel/EnemyControl.h"
#include "duel/EnemySpawner.h"
#include "duel/PlatformController.h"
#include "duel/PlayerControl.h"
#include "match/GameUIControl.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/Render.h"
#include "scenes/ClassWideValues.h"
#include "scenes/DuelTemplates.h"
#include "scenes/Scenes.h"

using namespace eng;
using art::Weapon;

namespace {

constexpr int kShots = 200;
using bench::kSeed;
using bench::Match;

struct Kind {
    Weapon weapon;
    const char* name;
};
const Kind kKinds[] = {{Weapon::Bow, "archer (Arrow)"}, {Weapon::Knife, "knives (Knife)"},
                       {Weapon::Axe, "axes (Axe)"},     {Weapon::Spear, "spears (Spear)"},
                       {Weapon::Bomb, "bombs (Bomb)"},  {Weapon::Shuriken, "shurikens (Shuriken)"},
                       {Weapon::Mace, "maces (Mace)"}};

struct Tally {
    int shots = 0;
    std::map<std::string, int> parts;  // "Head", "Body", "leg", "arm", "miss"
    int hits() const { return shots - (parts.count("miss") ? parts.at("miss") : 0); }
};

const char* PartOf(const std::string& name) {
    if (name == "Head") return "Head";
    if (name == "Body") return "Body";
    if (name == "leg" || name == "LegB") return "leg";
    return "arm";
}

// The registry's template of a kind, made heavier or lighter (for trying masses with --sweep).
Template& RegistryTemplate(Weapon w) {
    return EnemyArrowControl::Instance->*KindInfo(w).projectile;
}

Tally RunKind(const Kind& kind, float mass = 0, int stage = 0) {
    Match m(0);
    Engine& e = *m.engine;
    if (stage > 0) {
        // The stage of another enemy number, with the obstacle as that stage sets it.
        EnemySpawner::enemyNumber = stage;
        e.FindComponent<EnemySpawner>()->DecideOnPlatformBehaviour();
    }
    if (mass > 0) {
        Template& t = RegistryTemplate(kind.weapon);
        Template original = t;
        t.build = [original, mass](Object& root) {
            original.build(root);
            root.Get<RigidBody>()->mass = mass;
        };
    }
    // The scene's archer makes way for the kind under test, on the same spot.
    EnemySpawner* spawner = e.FindComponent<EnemySpawner>();
    if (EnemyControl* old = m.LivingEnemy()) {
        if (EnemyBow* b = old->bow.get()) e.Destroy(&b->object());
        e.Destroy(&old->object());
    }
    Vec3 at = spawner->enemySpawnPos->position();
    Object* enemy = e.Instantiate(duel::Enemy(kind.weapon), {at.x, at.y, 0});
    enemy->name = "Enemy 1";
    enemy->SetLocalScale({-EnemySpawner::kEnemyScale, EnemySpawner::kEnemyScale, EnemySpawner::kEnemyScale});
    Object* player = &m.Player()->object();

    Tally t;
    // Every enemy projectile alive, and whether its shot has been counted. Dead ones leave the list
    // before new ones are looked for, so a new projectile in an old one's memory is still new.
    struct Tracked {
        Ref<ArrowScript> ref;
        bool counted;
    };
    std::vector<Tracked> tracked;
    for (long frame = 0; t.shots < kShots && frame < 400000; ++frame) {
        e.Frame();
        std::erase_if(tracked, [](const Tracked& x) { return !x.ref; });
        for (ArrowScript* a : e.FindComponents<ArrowScript>()) {
            if (!a->enemyArrow || !a->moving) continue;
            bool known = false;
            for (auto& x : tracked) known |= x.ref.get() == a;
            if (!known) tracked.push_back({a, false});
        }
        for (auto& x : tracked) {
            ArrowScript* a = x.ref.get();
            if (x.counted || a->moving) continue;
            x.counted = true;
            Object* in = a->object().parent();
            bool onPlayer = in && in->root() == player;
            ++t.parts[onPlayer ? PartOf(in->name) : "miss"];
            ++t.shots;
        }
    }
    return t;
}

double Share(const Tally& t, const char* part) {
    auto it = t.parts.find(part);
    return t.shots ? 100.0 * (it == t.parts.end() ? 0 : it->second) / t.shots : 0;
}

void HeaviestStage() {
    bench::HeavyStage stage;
    Engine& e = stage.engine();
    auto measure = [&](bool drawList, int frames, int& minArrows, int& maxArrows) {
        e.SetRender(drawList);
        minArrows = 1 << 30, maxArrows = 0;
        double total = 0;
        for (int f = 0; f < frames; ++f) {
            auto t0 = std::chrono::steady_clock::now();
            stage.Frame();
            total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            int n = stage.Arrows();
            minArrows = std::min(minArrows, n), maxArrows = std::max(maxArrows, n);
        }
        return total / frames;
    };
    int lo = 0, hi = 0, lo2 = 0, hi2 = 0;
    double sim = measure(false, 1800, lo, hi);
    double withList = measure(true, 1800, lo2, hi2);
    int bodies = 0;
    for (auto* en : e.FindComponents<EnemyControl>()) bodies += !en->alive();
    PlatformController* ob = e.FindComponent<EnemySpawner>()->obstacle;
    std::printf(
        "\nHeaviest stage: enemy %d, %d bodies on screen, obstacle %s, %d..%d player arrows, %zu physics "
        "bodies\n",
        EnemySpawner::enemyNumber, bodies, ob && ob->rotate ? "moving and turning" : "still",
        std::min(lo, lo2), std::max(hi, hi2), e.physics().BodyCount());
    std::printf("  mean frame: %.3f ms (simulation), %.3f ms (with the frame's draw list)\n", sim, withList);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "--sweep") {
        // Hit shares over a range of masses, for choosing them.
        for (const Kind& k : kKinds) {
            std::printf("%-22s", k.name);
            for (float mass = 1.0f; mass <= 5.01f; mass += 0.5f) {
                Tally t = RunKind(k, mass);
                std::printf(" %.1f:%4.0f%%", mass, t.shots ? 100.0 * t.hits() / t.shots : 0);
                std::fflush(stdout);
            }
            std::printf("\n");
        }
        return 0;
    }
    std::printf("Enemy shots at a standing player, enemy 1's stage, %d shots each, seed %llu\n\n", kShots,
                static_cast<unsigned long long>(kSeed));
    std::printf("%-22s %7s %7s %7s %7s %7s %8s  %-11s  %s\n", "kind", "hits", "Head", "Body", "leg", "arm",
                "miss", "goal 25-75%", "hits, obstacle standing (enemy 7)");
    bool allIn = true;
    for (const Kind& k : kKinds) {
        Tally t = RunKind(k);
        double hit = t.shots ? 100.0 * t.hits() / t.shots : 0;
        bool in = hit >= 25 && hit <= 75;
        allIn &= in;
        Tally o = RunKind(k, 0, 7);
        std::printf("%-22s %6.1f%% %6.1f%% %6.1f%% %6.1f%% %6.1f%% %7.1f%%  %-11s  %.1f%%\n", k.name, hit,
                    Share(t, "Head"), Share(t, "Body"), Share(t, "leg"), Share(t, "arm"), Share(t, "miss"),
                    in ? "in" : "OUT", o.shots ? 100.0 * o.hits() / o.shots : 0);
    }
    std::printf("\nMasses: ");
    for (const Kind& k : kKinds) std::printf("%s %.2f  ", k.name, KindInfo(k.weapon).mass);
    std::printf("\n");
    HeaviestStage();
    return allIn ? 0 : 1;
}
