// Physics details the engine adds around the library: kinematic bodies moved by velocity, and the
// library's step timers.
#include "support/EngineFixture.h"

using namespace eng;

TEST_F(EngineTest, KinematicBodyGivenAVelocityCarriesItsObjectAndSpin) {
    RigidBody* rb = nullptr;
    Scene("S", [&](Engine& e) {
        Object* o = e.CreateObject("Lift");
        rb = o->Add<RigidBody>();
        rb->type = BodyType::Kinematic;
        o->Add<BoxCollider>()->size = {3, 0.6f};
    });
    engine->Frame();
    rb->SetVelocity({0, 1.5f});
    rb->SetAngularVelocity(120);
    engine->Frames(60);
    // One second at 1.5 units/s and 120 degrees/s; the object stands where its body is.
    EXPECT_NEAR(rb->object().position().y, 1.5f, 0.03f);
    EXPECT_NEAR(rb->object().rotation(), 120, 2.5f);
    EXPECT_NEAR(rb->object().position().y, rb->bodyPosition().y, 1e-5f);
    // Stopped, it stays: the object is not pushed back to an older place.
    rb->SetVelocity({});
    rb->SetAngularVelocity(0);
    engine->Frames(10);
    EXPECT_NEAR(rb->object().position().y, rb->bodyPosition().y, 1e-5f);
    EXPECT_NEAR(rb->bodyPosition().y, 1.5f, 0.05f);
}

TEST_F(EngineTest, LibraryStepTimersReadTheClockOnlyWhenAskedTo) {
    Scene("S", [&](Engine& e) {
        for (int i = 0; i < 50; ++i) {
            Object* o = e.CreateObject("Box");
            o->SetLocalPosition({static_cast<float>(i % 10), static_cast<float>(i / 10)});
            o->Add<RigidBody>();
            o->Add<BoxCollider>();
        }
    });
    engine->Frames(5);
    EXPECT_EQ(engine->physics().libraryProfileStepMs(), 0);
    PhysicsWorld::SetLibraryTiming(true);
    float timed = 0;
    for (int i = 0; i < 20 && timed == 0; ++i) {
        engine->Frame();
        timed = engine->physics().libraryProfileStepMs();
    }
    PhysicsWorld::SetLibraryTiming(false);
    EXPECT_GT(timed, 0);
}
