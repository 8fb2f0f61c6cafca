// What the host may reach: the receivers of the message table and nothing else, whatever
// operations the scene's components expose for their own delayed calls.
#include <set>

#include "duel/EnemyBow.h"
#include "services/HostMessages.h"
#include "support/DuelScene.h"

namespace {

class HostMessagesTest : public DuelSceneTest {
protected:
    size_t DroppedLines() const {
        size_t n = 0;
        for (auto& l : eng::Log::History()) n += l.find("is not a message receiver") != std::string::npos;
        return n;
    }
    // Posts every operation that a component of the scene exposes and the message table does not
    // list, each to its object by name; returns how many.
    size_t PostEveryOperationOutsideTheTable() {
        std::set<std::pair<std::string, std::string>> table;
        for (const HostMessage& m : kHostMessages) table.insert({m.object, m.op});
        size_t posted = 0;
        for (eng::Component* c : engine->FindComponents<eng::Component>())
            for (const std::string& op : c->OperationNames())
                if (!table.count({c->object().name, op})) {
                    engine->PostMessage(c->object().name, op, "1");
                    ++posted;
                }
        return posted;
    }
    void KillEnemy() {
        EnemyControl* en = Enemy();
        en->TakeDamage(nullptr, {3, 1}, Part(en, "Head"), 100);
        ASSERT_FALSE(en->alive());
    }
};

}  // namespace

// The reported crash: a script line that named the spawner's internal step destroyed a living
// enemy's bow, and the enemy then used the freed body when it died.
TEST_F(HostMessagesTest, AnInternalOperationNamedByTheHostIsDroppedAndTheMatchGoesOn) {
    LoadMatch();
    EnemyBow* bow = Enemy()->bow.get();
    ASSERT_TRUE(bow);
    engine->PostMessage("EnemySpawner", "DestroBowAfterSpawn", "");
    Step(3);
    EXPECT_EQ(Enemy()->bow.get(), bow);
    EXPECT_EQ(DroppedLines(), 1u);
    KillEnemy();
    Seconds(2);
}

// The same removal reached the way the game itself uses it still leaves the dying enemy sound:
// its references to the bow's body read empty instead of pointing at freed memory.
TEST_F(HostMessagesTest, AnEnemyWhoseBowWasRemovedDiesWithoutTouchingIt) {
    LoadMatch();
    EnemySpawner* spawner = Spawner();
    spawner->previousEnemy = Enemy();
    spawner->DestroBowAfterSpawn();
    Step(2);
    EXPECT_FALSE(Enemy()->bow);
    EXPECT_FALSE(Enemy()->bowRB);
    KillEnemy();
    Seconds(2);
}

// Every operation that any component of the match scene exposes, sent to its object by name:
// only the table's pairs get through, each of the others is logged once and changes nothing.
TEST_F(HostMessagesTest, ASweepOfEveryExposedOperationReachesOnlyTheTable) {
    LoadMatch();
    const size_t posted = PostEveryOperationOutsideTheTable();
    ASSERT_GT(posted, 10u);
    EnemyControl* enemy = Enemy();
    int health = enemy->health;
    Step();
    EXPECT_EQ(DroppedLines(), posted);
    EXPECT_EQ(Enemy(), enemy);
    EXPECT_EQ(enemy->health, health);
    EXPECT_TRUE(enemy->bow);
    KillEnemy();
    Seconds(2);
}

// The same sweep over the start-up scene and the menu, where the answers' receivers live: nothing
// outside the table gets through, and the scene stays where it was.
TEST_F(HostMessagesTest, TheSweepOverTheStartUpSceneAndTheMenuReachesOnlyTheTable) {
    RegisterAllScenes(*engine);
    for (const char* scene : {"Varnholt", "MainMenu"}) {
        SCOPED_TRACE(scene);
        eng::Log::ClearHistory();
        engine->LoadScene(scene);
        engine->ApplyPendingScene();
        Step();
        const size_t posted = PostEveryOperationOutsideTheTable();
        ASSERT_GT(posted, 0u);
        Step();
        EXPECT_EQ(DroppedLines(), posted);
        EXPECT_EQ(engine->sceneName(), scene);
    }
}
