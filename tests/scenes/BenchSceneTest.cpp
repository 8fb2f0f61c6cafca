// The benchmark world must carry the same work as the other programs that build it: the same
// share of projectiles in flight, relaunched projectiles as heavy and as fast as new ones, and
// fighters that stay on their platforms.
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
    // 2.47 per step for 50 projectiles over 3600 steps, as the other program reads on this world
    // (one seed here; seeds 1 to 5 read 2.39 to 2.57).
    EXPECT_NEAR(BenchProjectilesInFlight(), 2.47, 0.25);
    // A fighter's limbs share its group and never push its top box off its platform, which
    // travels between -4.2 and 2.6 with the box standing 1.2 above it.
    for (int f = 0; f < 2; ++f) {
        float x = 0, y = 0;
        ASSERT_TRUE(BenchFighterPosition(f, x, y));
        EXPECT_NEAR(x, f ? 8.0f : -8.0f, 0.05f);
        EXPECT_GT(y, -4.2f + 1.1f);
        EXPECT_LT(y, 2.6f + 1.3f);
    }
}
