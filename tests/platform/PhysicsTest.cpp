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

// Bodies are placed where scripts put their objects, whatever the object's frame: top level,
// turned past a full turn, mirrored, or under a moved and turned parent.
TEST_F(EngineTest, PlacedObjectPutsItsBodyWhereItStands) {
    struct Case {
        const char* name;
        Vec2 pos;
        float deg;
        Vec2 scale;
        bool underParent;
    };
    const Case cases[] = {
        {"top level", {2, -1}, 30, {1, 1}, false},
        {"past a full turn", {-3, 4}, 370, {1, 1}, false},
        {"turned backwards", {0.5f, 0.25f}, -200, {2, 1}, false},
        {"mirrored", {1, 1}, 30, {-1, 1}, false},
        {"under a parent", {1, 0}, 45, {1, 1}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RigidBody* rb = nullptr;
        Scene("S", [&](Engine& e) {
            Object* parent = e.CreateObject("Parent");
            parent->SetLocalPose({5, 2, 0}, 90);
            Object* o = e.CreateObject("Box");
            if (c.underParent) o->SetParent(parent);
            rb = o->Add<RigidBody>();
            rb->type = BodyType::Kinematic;
            o->Add<BoxCollider>()->size = {1, 0.5f};
        });
        engine->Frame();
        Object& o = rb->object();
        o.SetLocalScale({c.scale.x, c.scale.y, 1});
        o.SetLocalPose({c.pos.x, c.pos.y, 0}, c.deg);
        Vec3 want = o.position();
        float wantDeg = o.rotation();
        engine->Frames(3);
        EXPECT_NEAR(rb->bodyPosition().x, want.x, 1e-4f);
        EXPECT_NEAR(rb->bodyPosition().y, want.y, 1e-4f);
        EXPECT_NEAR(std::remainder(rb->bodyRotation() - wantDeg, 360.0f), 0, 1e-2f);
        // Placed, not thrown: the object stays where it was put.
        EXPECT_NEAR(o.position().x, want.x, 1e-4f);
        EXPECT_NEAR(o.position().y, want.y, 1e-4f);
    }
}

// The body's type and gravity scale are public fields: set on a live body, they take effect at the
// next step, and setting them back works too.
TEST_F(EngineTest, TypeAndGravityFieldsSetOnALiveBodyTakeEffect) {
    RigidBody* rb = nullptr;
    Scene("S", [&](Engine& e) {
        Object* o = e.CreateObject("Crate");
        rb = o->Add<RigidBody>();
        o->Add<BoxCollider>();
    });
    engine->Frames(10);
    rb->gravityScale = 0;
    rb->SetVelocity({});
    engine->Frames(2);
    float y = rb->bodyPosition().y;
    engine->Frames(10);
    EXPECT_NEAR(rb->bodyPosition().y, y, 1e-4f) << "no gravity, no fall";
    rb->gravityScale = 1;
    engine->Frames(10);
    EXPECT_LT(rb->bodyPosition().y, y - 0.01f) << "gravity back";
    rb->type = BodyType::Kinematic;
    rb->SetVelocity({});
    engine->Frames(2);
    y = rb->bodyPosition().y;
    engine->Frames(10);
    EXPECT_NEAR(rb->bodyPosition().y, y, 1e-4f) << "kinematic, held";
    rb->type = BodyType::Dynamic;
    engine->Frames(10);
    EXPECT_LT(rb->bodyPosition().y, y - 0.01f) << "dynamic again, falls";
}
