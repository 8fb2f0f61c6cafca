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
    // Set going again after standing still, it carries its object on, by a spin alone too.
    rb->SetVelocity({1, 0});
    engine->Frames(30);
    EXPECT_NEAR(rb->object().position().x, 0.5f, 0.03f);
    rb->SetVelocity({});
    engine->Frames(5);
    const float turned = rb->object().rotation();
    rb->SetAngularVelocity(60);
    engine->Frames(30);
    EXPECT_NEAR(rb->object().rotation() - turned, 30, 1.5f);
}

// A body held still as kinematic for a while falls with its object once it is dynamic again,
// whether made so by SetType or by its type field.
TEST_F(EngineTest, ABodyMadeDynamicAfterStandingStillFallsWithItsObject) {
    for (bool byField : {false, true}) {
        SCOPED_TRACE(byField ? "by the field" : "by SetType");
        RigidBody* rb = nullptr;
        Scene("S", [&](Engine& e) {
            Object* o = e.CreateObject("Crate");
            rb = o->Add<RigidBody>();
            o->Add<BoxCollider>();
        });
        engine->Frame();
        rb->SetType(BodyType::Kinematic);
        rb->SetVelocity({});
        engine->Frames(10);
        const float held = rb->object().position().y;
        if (byField)
            rb->type = BodyType::Dynamic;
        else
            rb->SetType(BodyType::Dynamic);
        engine->Frames(30);
        EXPECT_LT(rb->object().position().y, held - 1);
        EXPECT_NEAR(rb->object().position().y, rb->bodyPosition().y, 1e-5f);
    }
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
    EXPECT_EQ(engine->physics().libraryStepMs(), 0);
    PhysicsWorld::SetLibraryTiming(true);
    engine->physics().TimeLibrarySteps(true);
    float timed = 0;
    for (int i = 0; i < 20 && timed == 0; ++i) {
        engine->Frame();
        timed = engine->physics().libraryProfileStepMs();
    }
    PhysicsWorld::SetLibraryTiming(false);
    EXPECT_GT(timed, 0);
    EXPECT_GT(engine->physics().libraryStepMs(), 0);
}

// Bodies are placed where scripts put their objects, whatever the object's frame: top level,
// turned past a full turn, mirrored, or under a moved and turned parent; placed through the
// object or handed to the body (PlaceAt), alike. A body handed a place straight once is scaled or
// given its parent only afterwards, so that the next PlaceAt has to see what changed since.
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
    for (bool byPlaceAt : {false, true})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (byPlaceAt ? ", by PlaceAt" : ""));
            RigidBody* rb = nullptr;
            Object* parent = nullptr;
            Scene("S", [&](Engine& e) {
                parent = e.CreateObject("Parent");
                parent->SetLocalPose({5, 2, 0}, 90);
                Object* o = e.CreateObject("Box");
                if (c.underParent && !byPlaceAt) o->SetParent(parent);
                rb = o->Add<RigidBody>();
                rb->type = BodyType::Kinematic;
                o->Add<BoxCollider>()->size = {1, 0.5f};
            });
            engine->Frame();
            Object& o = rb->object();
            if (byPlaceAt) {
                rb->PlaceAt({-1, -1}, 10);
                engine->Frame();
                if (c.underParent) o.SetParent(parent);
            }
            o.SetLocalScale({c.scale.x, c.scale.y, 1});
            Vec3 want{c.pos.x, c.pos.y, 0};
            float wantDeg = c.deg;
            if (byPlaceAt) {
                rb->PlaceAt(c.pos, c.deg);  // a place in the world
                EXPECT_NEAR(o.position().x, want.x, 1e-4f);
                EXPECT_NEAR(o.position().y, want.y, 1e-4f);
            } else {
                o.SetLocalPose({c.pos.x, c.pos.y, 0}, c.deg);
                want = o.position();
                wantDeg = o.rotation();
            }
            engine->Frames(3);
            EXPECT_NEAR(rb->bodyPosition().x, want.x, 1e-4f);
            EXPECT_NEAR(rb->bodyPosition().y, want.y, 1e-4f);
            EXPECT_NEAR(std::remainder(rb->bodyRotation() - wantDeg, 360.0f), 0, 1e-2f);
            // Placed, not thrown: the object stays where it was put.
            EXPECT_NEAR(o.position().x, want.x, 1e-4f);
            EXPECT_NEAR(o.position().y, want.y, 1e-4f);
        }
}

// PlaceAt and a place set on the object, in one frame: the last one asked for stands. A moving
// kinematic body placed stops there. A body placed and then destroyed before the next step leaves
// that step nothing to place.
TEST_F(EngineTest, APlaceHandedToABodyIsTheLastOneAskedFor) {
    RigidBody* rb = nullptr;
    Scene("S", [&](Engine& e) {
        Object* o = e.CreateObject("Limb");
        rb = o->Add<RigidBody>();
        rb->type = BodyType::Kinematic;
        o->Add<BoxCollider>();
    });
    engine->Frame();
    auto bodyX = [&] { return rb->bodyPosition().x; };
    rb->PlaceAt({1, 0}, 0);
    rb->PlaceAt({2, 0}, 0);
    engine->Frame();
    EXPECT_NEAR(bodyX(), 2, 1e-5f);
    rb->object().SetPosition({3, 0, 0});
    rb->PlaceAt({4, 0}, 0);
    engine->Frame();
    EXPECT_NEAR(bodyX(), 4, 1e-5f);
    rb->PlaceAt({5, 0}, 0);
    rb->object().SetPosition({6, 0, 0});
    engine->Frame();
    EXPECT_NEAR(bodyX(), 6, 1e-5f);
    rb->SetVelocity({3, 0});
    engine->Frames(2);
    rb->PlaceAt({0, 0}, 0);
    engine->Frames(3);
    EXPECT_NEAR(bodyX(), 0, 1e-5f);
    EXPECT_NEAR(rb->object().position().x, 0, 1e-5f);

    struct PlaceAndGo : Component {
        RigidBody* body = nullptr;
        void LateUpdate() override {
            body->PlaceAt({8, 0}, 0);
            engine().Destroy(&object());
        }
    };
    rb->object().Add<PlaceAndGo>()->body = rb;
    engine->Frames(3);  // (a sanitized build sees a place kept for a gone body)
    EXPECT_TRUE(engine->FindComponents<RigidBody>().empty());
}

// A body turned by TurnTo goes exactly as one turned through its object's SetRotation: a trigger in
// flight that spins (handed straight to its body), bodies that are not handed so (solid, kinematic,
// under a parent), and a turn followed in the same frame by a move, another turn or a turn through
// the object, where the last one asked for stands. A body turned and destroyed before the step
// leaves that step nothing to turn.
TEST_F(EngineTest, ABodyTurnedByTurnToGoesAsOneTurnedThroughItsObject) {
    struct Case {
        const char* name;
        bool trigger;
        BodyType type;
        bool underParent;
        int then;  // 0 nothing, 1 a move, 2 another TurnTo, 3 a turn through the object
    };
    const Case cases[] = {
        {"spinning trigger", true, BodyType::Dynamic, false, 0},
        {"solid body", false, BodyType::Dynamic, false, 0},
        {"kinematic trigger", true, BodyType::Kinematic, false, 0},
        {"under a parent", true, BodyType::Dynamic, true, 0},
        {"then moved", true, BodyType::Dynamic, false, 1},
        {"then turned again", true, BodyType::Dynamic, false, 2},
        {"then turned through the object", true, BodyType::Dynamic, false, 3},
    };
    struct Pose {
        Vec2 pos, vel;
        float deg, spin;
    };
    auto run = [&](const Case& c, bool byTurnTo) {
        RigidBody* rb = nullptr;
        Scene("S", [&](Engine& e) {
            Object* parent = e.CreateObject("Parent");
            parent->SetLocalPose({1, 1, 0}, 30);
            Object* o = e.CreateObject("Shot");
            if (c.underParent) o->SetParent(parent);
            rb = o->Add<RigidBody>();
            rb->type = c.type;
            auto* box = o->Add<BoxCollider>();
            box->size = {0.8f, 0.1f};
            box->isTrigger = c.trigger;
        });
        engine->Frame();
        rb->SetVelocity({3, 4});
        rb->SetAngularVelocity(90);
        for (int i = 0; i < 4; ++i) {
            const float deg = 40.0f - 25.0f * static_cast<float>(i);
            byTurnTo ? rb->TurnTo(deg) : rb->object().SetRotation(deg);
            if (c.then == 1) rb->object().SetPosition({0.5f * static_cast<float>(i), 2, 0});
            if (c.then == 2) byTurnTo ? rb->TurnTo(-deg) : rb->object().SetRotation(-deg);
            if (c.then == 3) rb->object().SetRotation(deg + 7);
            engine->Frame();
        }
        return Pose{rb->bodyPosition(), rb->velocity(), rb->bodyRotation(), rb->angularVelocity()};
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Pose want = run(c, false), got = run(c, true);
        EXPECT_FLOAT_EQ(got.pos.x, want.pos.x);
        EXPECT_FLOAT_EQ(got.pos.y, want.pos.y);
        EXPECT_FLOAT_EQ(got.vel.x, want.vel.x);
        EXPECT_FLOAT_EQ(got.vel.y, want.vel.y);
        EXPECT_FLOAT_EQ(got.deg, want.deg);
        EXPECT_FLOAT_EQ(got.spin, want.spin);
    }

    RigidBody* rb = nullptr;
    Scene("S", [&](Engine& e) {
        Object* o = e.CreateObject("Shot");
        rb = o->Add<RigidBody>();
        o->Add<BoxCollider>()->isTrigger = true;
    });
    engine->Frame();
    rb->TurnTo(30);
    engine->Destroy(&rb->object());
    engine->Frames(3);  // (a sanitized build sees a turn kept for a gone body)
    EXPECT_TRUE(engine->FindComponents<RigidBody>().empty());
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

namespace {
struct TriggerCount : Component {
    int entered = 0;
    void OnTriggerEnter(Collider&) override { ++entered; }
};
}  // namespace

// The library's broad phase keeps every overlapping pair of moved proxies until the contact
// manager refuses most of them; the engine refuses them first. Projectiles that never pair with
// each other, leaving one point together, must leave its pair buffer linear in their number,
// and every pair that may touch must still meet.
TEST_F(EngineTest, ProjectilesLeavingOnePointKeepTheBroadPhaseLinear) {
    constexpr int kShots = 1000;
    std::vector<TriggerCount*> shots;
    Scene("S", [&](Engine& e) {
        e.CreateObject("Floor")->Add<BoxCollider>()->size = {4, 4};
        for (int i = 0; i < kShots; ++i) {
            Object* o = e.CreateObject("Shot");
            o->Add<RigidBody>()->gravityScale = 0;
            auto* box = o->Add<BoxCollider>();
            box->size = {0.8f, 0.1f};
            box->isTrigger = true;
            box->category = 2;
            box->mask = static_cast<unsigned short>(0xFFFF & ~2);
            shots.push_back(o->Add<TriggerCount>());
        }
    });
    engine->Frames(3);
    for (TriggerCount* s : shots) EXPECT_EQ(s->entered, 1);
    // Unrefused, the buffer held kShots²/2 pairs (500,000 here).
    EXPECT_LT(engine->physics().LibraryPairCapacity(), static_cast<size_t>(4 * kShots));
}

// Pairs the engine refuses ahead of the library are exactly those the library refuses: its
// filter (a shared negative group never meets, a shared positive one always does, otherwise
// category against mask both ways) and at least one dynamic body.
TEST_F(EngineTest, BroadPhaseRefusesOnlyPairsTheLibraryWould) {
    struct Case {
        const char* name;
        BodyType typeA, typeB;
        int groupA, groupB;
        unsigned short categoryA, maskA, categoryB, maskB;
        bool meet;
    };
    const Case cases[] = {
        {"plain", BodyType::Dynamic, BodyType::Static, 0, 0, 1, 0xFFFF, 1, 0xFFFF, true},
        {"shared negative group", BodyType::Dynamic, BodyType::Dynamic, -1, -1, 1, 0xFFFF, 1, 0xFFFF, false},
        {"shared positive group over masks", BodyType::Dynamic, BodyType::Dynamic, 3, 3, 2, 1, 2, 1, true},
        {"different negative groups", BodyType::Dynamic, BodyType::Dynamic, -1, -2, 1, 0xFFFF, 1, 0xFFFF,
         true},
        {"masked one way", BodyType::Dynamic, BodyType::Static, 0, 0, 2, 0xFFFF, 1, 1, false},
        {"masked other way", BodyType::Dynamic, BodyType::Static, 0, 0, 1, 2, 1, 0xFFFF, false},
        {"kinematic and dynamic", BodyType::Kinematic, BodyType::Dynamic, 0, 0, 1, 0xFFFF, 1, 0xFFFF, true},
        {"kinematic and static", BodyType::Kinematic, BodyType::Static, 0, 0, 1, 0xFFFF, 1, 0xFFFF, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TriggerCount* seen = nullptr;
        Scene(c.name, [&](Engine& e) {
            auto add = [&](const char* name, BodyType type, int group, unsigned short category,
                           unsigned short mask) {
                Object* o = e.CreateObject(name);
                auto* rb = o->Add<RigidBody>();
                rb->type = type;
                rb->gravityScale = 0;
                auto* box = o->Add<BoxCollider>();
                box->isTrigger = true;
                box->groupIndex = group;
                box->category = category;
                box->mask = mask;
                return o;
            };
            seen = add("A", c.typeA, c.groupA, c.categoryA, c.maskA)->Add<TriggerCount>();
            add("B", c.typeB, c.groupB, c.categoryB, c.maskB);
        });
        engine->Frames(3);
        EXPECT_EQ(seen->entered, c.meet ? 1 : 0);
    }
}

// Bodies leave the world's lists out of order, some while others are pinned to them: the rest go
// on falling with their objects, and a hinge whose other body died forgets its joint (its own
// removal later must not free it a second time).
TEST_F(EngineTest, BodiesDestroyedOutOfOrderLeaveTheRestSimulated) {
    std::vector<Object*> boxes;
    HingeJoint* hinge = nullptr;
    Scene("S", [&](Engine& e) {
        for (int i = 0; i < 6; ++i) {
            Object* o = e.CreateObject("Box");
            o->SetLocalPosition({static_cast<float>(i) * 2, 0});
            o->Add<RigidBody>();
            o->Add<BoxCollider>();
            boxes.push_back(o);
        }
        hinge = boxes[5]->Add<HingeJoint>();
        hinge->connectedBody = boxes[4]->Get<RigidBody>();
    });
    engine->Frames(2);
    engine->Destroy(boxes[1]);
    engine->Destroy(boxes[4]);
    engine->Frames(2);
    engine->Destroy(boxes[3]);  // its place in the list moved when the others left
    engine->Frames(30);
    for (int i : {0, 2, 5}) {
        SCOPED_TRACE(i);
        RigidBody* rb = boxes[static_cast<size_t>(i)]->Get<RigidBody>();
        EXPECT_LT(rb->object().position().y, -1);  // half a second of falling
        EXPECT_NEAR(rb->object().position().y, rb->bodyPosition().y, 1e-5f);
    }
    EXPECT_EQ(engine->physics().BodyCount(), 3u);
    engine->Destroy(boxes[5]);
    engine->Frames(1);
    EXPECT_EQ(engine->physics().BodyCount(), 2u);
}

// A body whose object hangs under another body's object: after each step the child's object is
// set against where its parent's object now stands, so both objects stand on their bodies. Both
// bodies fall, the parent's turning, so that a child set against its parent's old place shows.
TEST_F(EngineTest, ABodyUnderAnotherBodysObjectStandsOnItsBody) {
    RigidBody *parentBody = nullptr, *childBody = nullptr;
    Scene("S", [&](Engine& e) {
        Object* parent = e.CreateObject("Parent");
        parentBody = parent->Add<RigidBody>();
        parent->Add<BoxCollider>();
        Object* child = parent->AddChild("Child");
        child->SetLocalPosition({3, 0});
        childBody = child->Add<RigidBody>();
        child->Add<BoxCollider>();
    });
    engine->Frame();
    parentBody->SetAngularVelocity(90);
    engine->Frames(20);
    for (RigidBody* rb : {parentBody, childBody}) {
        SCOPED_TRACE(rb->object().name);
        EXPECT_LT(rb->bodyPosition().y, -0.2f);
        EXPECT_NEAR(rb->object().position().x, rb->bodyPosition().x, 1e-4f);
        EXPECT_NEAR(rb->object().position().y, rb->bodyPosition().y, 1e-4f);
    }
}

// A body is looked at when its own object moves, and every step while it hangs under a parent,
// whose moves do not touch the object itself: put under a parent after it started, it follows
// the parent, and taken out again it follows its own object's moves.
TEST_F(EngineTest, ABodyPutUnderAParentLaterFollowsTheParentsMoves) {
    RigidBody* rb = nullptr;
    Object* parent = nullptr;
    Scene("S", [&](Engine& e) {
        parent = e.CreateObject("Parent");
        Object* o = e.CreateObject("Box");
        rb = o->Add<RigidBody>();
        rb->type = BodyType::Kinematic;
        o->Add<BoxCollider>();
    });
    engine->Frames(2);
    rb->object().SetParent(parent);
    engine->Frames(2);
    parent->SetLocalPosition({4, 1});
    engine->Frames(2);
    EXPECT_NEAR(rb->bodyPosition().x, 4, 1e-4f);
    EXPECT_NEAR(rb->bodyPosition().y, 1, 1e-4f);
    rb->object().SetParent(nullptr);
    engine->Frames(2);
    rb->object().SetLocalPosition({-2, 3});
    engine->Frames(2);
    EXPECT_NEAR(rb->bodyPosition().x, -2, 1e-4f);
    EXPECT_NEAR(rb->bodyPosition().y, 3, 1e-4f);
}

// Made dynamic again (a stuck projectile relaunched), a body has its mass: the one it had, or the
// one set on its field meanwhile, with its shapes as they are now.
TEST_F(EngineTest, ABodyMadeDynamicAgainHasItsMass) {
    RigidBody* rb = nullptr;
    BoxCollider* box = nullptr;
    Scene("S", [&](Engine& e) {
        Object* o = e.CreateObject("Arrow");
        rb = o->Add<RigidBody>();
        rb->gravityScale = 0;
        rb->mass = 2;
        box = o->Add<BoxCollider>();
        box->size = {0.8f, 0.1f};
        box->offset = {0.3f, 0};
    });
    engine->Frame();
    auto relaunchAndPush = [&] {
        rb->SetType(BodyType::Kinematic);
        rb->SetVelocity({});
        engine->Frames(2);
        rb->SetType(BodyType::Dynamic);
        rb->SetVelocity({});
        rb->AddImpulse({0, 12});
        return rb->velocity().y;
    };
    EXPECT_NEAR(relaunchAndPush(), 6, 1e-4f);  // 12 / 2
    rb->mass = 3;
    EXPECT_NEAR(relaunchAndPush(), 4, 1e-4f);
    box->SetEnabled(false);  // shapes gone and back while it stands
    rb->SetType(BodyType::Kinematic);
    engine->Frame();
    box->SetEnabled(true);
    engine->Frame();
    EXPECT_NEAR(relaunchAndPush(), 4, 1e-4f);
}
