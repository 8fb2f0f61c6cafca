// The benchmark world must carry the same work as the other programs that build it: the same
// share of projectiles in flight, and relaunched projectiles as heavy and as fast as new ones.
#include <cmath>

#include "platform/Physics.h"
#include "scenes/Scenes.h"
#include "support/EngineFixture.h"

using namespace eng;

TEST_F(EngineTest, BenchWorldKeepsTheSharedShareOfProjectilesInFlight) {
    int saved = LaunchOptions::benchProjectiles;
    LaunchOptions::benchProjectiles = 50;
    RegisterAllScenes(*engine);
    engine->LoadScene("Bench");
    engine->ApplyPendingScene();
    std::vector<RigidBody*> shots;
    for (Object* o : engine->FindAll("Projectile")) shots.push_back(o->Get<RigidBody>());
    ASSERT_EQ(shots.size(), 50u);
    float fastest = 0;
    for (int frame = 0; frame < 3600; ++frame) {
        engine->Frame();
        for (RigidBody* rb : shots)
            if (rb->GetType() == BodyType::Dynamic) fastest = std::max(fastest, rb->velocity().Length());
    }
    LaunchOptions::benchProjectiles = saved;
    // A program that lets a relaunch forget the projectile's mass fires it thousands of times
    // faster; launched at 25 units/s at most, gravity adds no more than a fall across the world.
    EXPECT_LT(fastest, 31);
    for (RigidBody* rb : shots) EXPECT_NEAR(rb->mass, 1.5f, 1e-6f);
    // 4.28 per step for 50 projectiles over 3600 steps, as the other program reads on this world.
    EXPECT_NEAR(BenchProjectilesInFlight(), 4.28, 0.43);
}
