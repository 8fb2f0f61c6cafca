#include "duel/EnemySpawner.h"

#include <optional>

#include "duel/EnemyBow.h"
#include "duel/EnemyControl.h"
#include "duel/PlatformController.h"
#include "duel/PlayerControl.h"
#include "duel/WeaponKinds.h"
#include "match/GameUIControl.h"
#include "platform/Log.h"
#include "platform/Render.h"
#include "platform/Wiring.h"

using namespace eng;

namespace {
constexpr float kSpawnDelay = 1;
constexpr float kPlayerRespawnDelay = 1;
constexpr float kBowRemovalDelay = 0.3f;
constexpr float kBodyRemovalDelay = 0.5f;
}  // namespace

void EnemySpawner::Awake() {
    Expose("SpawnEnemy", [this] { SpawnEnemy(); });
    Expose("Delay", [this] { Delay(); });
    Expose("DecideOnPlatformBehaviour", [this] { DecideOnPlatformBehaviour(); });
    Expose("DestroyEnemy", [this] { DestroyEnemy(); });
    Expose("DestroBowAfterSpawn", [this] { DestroBowAfterSpawn(); });
    Expose("DestroAfterSpawn", [this] { DestroAfterSpawn(); });
    Expose("SpawnPlayer", [this] { SpawnPlayer(); });
    Expose("DelayForPlayer", [this] { DelayForPlayer(); });
    Expose("DestroyPreviousPlayer", [this] { DestroyPreviousPlayer(); });
}

void EnemySpawner::OnEnable() {
    for (const WeaponKindInfo& k : kWeaponKinds) RequireWired(*this, this->*k.fighter, k.name);
    REQUIRE_WIRED(playerPrefab);
    REQUIRE_WIRED(enemySpawnPos);
    REQUIRE_WIRED(obstacle);
    REQUIRE_WIRED(playerPlatform);
    REQUIRE_WIRED(enemyPlatform);
    EnemyControl::OnDeath.Add(this, "SpawnEnemy", [this] { SpawnEnemy(); });
    subscribedPlayer_ = GameUIControl::isMultiplayer;
    if (subscribedPlayer_) PlayerControl::OnPlayerDeath.Add(this, "SpawnPlayer", [this] { SpawnPlayer(); });
    nextEnemyIndex = 0;
    enemyIndexToDestroy = 0;
    enemiesOnScene = {};
    enemiesOnScene[0] = previousEnemy;
    sceneEnemy_ = nullptr;

    // The way old bodies go is chosen before any enemy is brought in: the revive's first one
    // below must go the way of every later one.
    float aspect = engine().mainCamera()
                       ? engine().mainCamera()->aspect()
                       : static_cast<float>(engine().screenWidth()) / engine().screenHeight();
    if (aspect > 1.3f && aspect < 1.36f) {
        Log::Line("4:3");
        destroyAfterSpawn = true;
    } else {
        destroyAfterSpawn = false;
    }
    if (GameUIControl::isMultiplayer) destroyAfterSpawn = true;

    bool tryingStage = false;
    if (GameUIControl::isContinue) {
        // Resumed after a revive: the enemy that killed the player is replaced by the next one.
        if (EnemyControl* e = previousEnemy.get()) e->object().SetActive(false);
        Delay();
    } else {
        enemyNumber = 0;
        sceneEnemy_ = previousEnemy;
        tryingStage = startEnemyNumber > 0;
    }

    playerPlatform->move = false;
    enemyPlatform->move = false;
    DecideOnPlatformBehaviour();

    if (tryingStage) {
        // The stages before the one asked for are walked through, so that the settings they
        // carry forward are in force, and its enemy takes the place of the scene's own.
        for (enemyNumber = 1; enemyNumber < startEnemyNumber; ++enemyNumber) DecideOnPlatformBehaviour();
        enemyNumber = startEnemyNumber - 1;
        if (EnemyControl* e = previousEnemy.get()) {
            RemoveBowOf(e);
            engine().Destroy(&e->object());
        }
        sceneEnemy_ = nullptr;
        enemiesOnScene[0] = nullptr;
        Delay();
    }
}

void EnemySpawner::OnDisable() {
    EnemyControl::OnDeath.Remove(this, "SpawnEnemy");
    if (subscribedPlayer_) PlayerControl::OnPlayerDeath.Remove(this, "SpawnPlayer");
    subscribedPlayer_ = false;
}

WeaponKind EnemySpawner::KindFor(int32_t n) {
    if (GameUIControl::isMultiplayer || n <= 5) return WeaponKind::Bow;
    if (n <= 10) return WeaponKind::Knife;
    if (n <= 15) return WeaponKind::Axe;
    if (n <= 25) return WeaponKind::Spear;
    if (n <= 35) return WeaponKind::Bomb;
    if (n <= 45) return WeaponKind::Shuriken;
    return WeaponKind::Mace;
}

const Template& EnemySpawner::TemplateFor(int32_t n) const {
    return this->*KindInfo(KindFor(n)).fighter;
}

void EnemySpawner::SpawnEnemy() {
    Invoke("Delay", kSpawnDelay);
}

void EnemySpawner::RemoveBowOf(EnemyControl* enemy) {
    if (!enemy) return;
    if (EnemyBow* b = enemy->bow.get()) engine().Destroy(&b->object());
}

void EnemySpawner::Delay() {
    ++enemyNumber;
    enemyPrefab = &TemplateFor(enemyNumber);
    Vec3 at = enemySpawnPos->position();
    Object* o = engine().Instantiate(*enemyPrefab, {at.x, at.y, 0});
    o->name = "Enemy " + std::to_string(enemyNumber);
    o->SetLocalScale({-kEnemyScale, kEnemyScale, kEnemyScale});
    newEnemy = o->Get<EnemyControl>();

    if (destroyAfterSpawn) {
        Invoke("DestroBowAfterSpawn", kBowRemovalDelay);
        Invoke("DestroAfterSpawn", kBodyRemovalDelay);
    } else if (enemyNumber >= 4) {
        // Also after a revive: otherwise every body of a long revived match would stay.
        EnemyControl* old = enemiesOnScene[enemyIndexToDestroy].get();
        RemoveBowOf(old);
        enemyToDestroy = old;
        Invoke("DestroyEnemy", kBodyRemovalDelay);
        enemyIndexToDestroy = (enemyIndexToDestroy + 1) % 3;
    } else if (enemyNumber == 3 && sceneEnemy_ && !GameUIControl::isContinue) {
        RemoveBowOf(sceneEnemy_.get());
        enemyToDestroy = sceneEnemy_;
        sceneEnemy_ = nullptr;
        Invoke("DestroyEnemy", kBodyRemovalDelay);
    }

    enemiesOnScene[nextEnemyIndex] = newEnemy;
    nextEnemyIndex = (nextEnemyIndex + 1) % 3;
    DecideOnPlatformBehaviour();
}

namespace {
// One row of the stage table; an empty value leaves what is in force.
struct Stage {
    int32_t upTo;  // last enemy number of the row
    std::optional<bool> obstacleShown, obstacleMove, obstacleRotate;
    std::optional<float> obstacleAngle, obstacleSpeed;
    std::optional<bool> playerPlatformMove, enemyPlatformMove;
    // Written to EnemyControl::fireRate, which every enemy then overwrites with its own interval
    // when it begins to fight (EnemyControl::Start): the column changes nothing in play. It is kept
    // because the stage rows carry it.
    std::optional<float> fireRate;
};
constexpr bool T = true, F = false;
const Stage kStages[] = {
    {6, F, {}, {}, {}, {}, {}, {}, 2.0f}, {11, T, {}, F, {}, 0, F, F, 1.7f}, {14, T, F, F, 0, 0, F, T, 1.6f},
    {16, {}, {}, {}, {}, {}, {}, {}, {}}, {21, T, {}, F, 0, 0, T, T, 1.5f},  {26, T, T, T, 2, 2, T, T, 1.4f},
    {31, T, T, T, 2, 3, T, T, 1.3f},      {36, T, {}, {}, 2, 3, T, T, 1.2f}, {41, T, T, T, 3, 3, T, T, 1.1f},
};
template <class V>
void Apply(const std::optional<V>& v, V& field) {
    if (v) field = *v;
}
}  // namespace

void EnemySpawner::DecideOnPlatformBehaviour() {
    for (const Stage& st : kStages) {
        if (enemyNumber > st.upTo) continue;
        if (st.obstacleShown) obstacle->object().SetActive(*st.obstacleShown);
        Apply(st.obstacleMove, obstacle->move);
        Apply(st.obstacleRotate, obstacle->rotate);
        Apply(st.obstacleAngle, obstacle->angle);
        Apply(st.obstacleSpeed, obstacle->speed);
        Apply(st.playerPlatformMove, playerPlatform->move);
        Apply(st.enemyPlatformMove, enemyPlatform->move);
        Apply(st.fireRate, EnemyControl::fireRate);  // overwritten, see Stage::fireRate
        return;
    }
    // From 42 on the last stage stays in force.
}

void EnemySpawner::DestroyEnemy() {
    if (EnemyControl* e = enemyToDestroy.get()) engine().Destroy(&e->object());
}

void EnemySpawner::DestroBowAfterSpawn() {
    RemoveBowOf(previousEnemy.get());
}

void EnemySpawner::DestroAfterSpawn() {
    if (EnemyControl* e = previousEnemy.get()) engine().Destroy(&e->object());
    previousEnemy = newEnemy;
}

void EnemySpawner::SpawnPlayer() {
    Invoke("DelayForPlayer", kPlayerRespawnDelay);
}

void EnemySpawner::DelayForPlayer() {
    Invoke("DestroyPreviousPlayer", kBodyRemovalDelay);
    playerToDestory = newPlayer;
    Vec3 p = playerPlatform->object().position();
    Object* o = engine().Instantiate(playerPrefab,
                                     {p.x + kPlayerOffsetOnPlatform.x, p.y + kPlayerOffsetOnPlatform.y, 0});
    newPlayer = o->Get<PlayerControl>();
}

void EnemySpawner::DestroyPreviousPlayer() {
    if (PlayerControl* p = playerToDestory.get()) engine().Destroy(&p->object());
}
