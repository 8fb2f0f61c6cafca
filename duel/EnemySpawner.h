#pragma once
// Keeps the duel going: one second after each enemy's death it brings in the next enemy, of the
// kind that the enemy number selects, clears away old bodies, and sets the obstacle and the
// platforms for the stage. In a two-player match it also replaces the fallen left player.
#include <array>
#include <cstdint>

#include "duel/WeaponKinds.h"
#include "platform/Engine.h"
#include "platform/Object.h"

class EnemyControl;
class PlatformController;
class PlayerControl;

class EnemySpawner : public eng::Component {
public:
    // Scene references.
    eng::Template archerPrefab, knifeThrowerPrefab, axeThrowerPrefab, spearThrowerPrefab, bombThrowerPrefab,
        shurikenThrowerPrefab, maceThrowerPrefab;
    eng::Ref<EnemyControl> previousEnemy;
    eng::Object* enemySpawnPos = nullptr;
    PlatformController* obstacle = nullptr;
    PlatformController* playerPlatform = nullptr;
    PlatformController* enemyPlatform = nullptr;
    eng::Template playerPrefab;
    eng::Ref<PlayerControl> newPlayer;
    // Starts a fresh match as if this many minus one enemies had already come (0: a plain fresh
    // match); set from the command line for trying stages.
    int startEnemyNumber = 0;

    // How many enemies this match has brought in; also the stage number. Survives scene loads.
    static inline int32_t enemyNumber = 0;

    std::array<eng::Ref<EnemyControl>, 3> enemiesOnScene;
    int nextEnemyIndex = 0;
    int enemyIndexToDestroy = 0;
    bool destroyAfterSpawn = false;
    const eng::Template* enemyPrefab = nullptr;
    eng::Ref<EnemyControl> newEnemy;
    eng::Ref<EnemyControl> enemyToDestroy;
    eng::Ref<PlayerControl> playerToDestory;

    static constexpr float kEnemyScale = 0.375f;  // every fighter's scale (enemies mirrored in x)
    // Where a fighter's root stands from the centre of its platform: a little behind it, with the
    // soles on the platform's top.
    static constexpr eng::Vec2 kPlayerOffsetOnPlatform{-0.3f, 1.47f};

    // The kind of enemy an enemy number brings (two-player matches always bring archers), and its
    // template.
    static WeaponKind KindFor(int32_t number);
    const eng::Template& TemplateFor(int32_t number) const;

    void SpawnEnemy();
    void Delay();
    void DecideOnPlatformBehaviour();
    void DestroyEnemy();
    void DestroBowAfterSpawn();
    void DestroAfterSpawn();
    void SpawnPlayer();
    void DelayForPlayer();
    void DestroyPreviousPlayer();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void RemoveBowOf(EnemyControl* enemy);
    bool subscribedPlayer_ = false;
    // The enemy the scene held at the start of a fresh match: it goes in ring mode when the third
    // enemy after it arrives, like every other body.
    eng::Ref<EnemyControl> sceneEnemy_;
};
