// The benchmark world: a fixed layout that other engines can build too, so that frame times can
// be compared. Every number here is part of that definition.
#include <cmath>

#include "platform/Engine.h"
#include "platform/Physics.h"
#include "platform/Random.h"
#include "platform/Render.h"
#include "scenes/Scenes.h"

using namespace eng;

namespace {

constexpr unsigned short kProjectileBit = 2;

PictureRef Rect(Vec2 size, Color c) {
    auto p = std::make_shared<Picture>();
    p->Box(size * -0.5f, size * 0.5f, 0, c);
    return p;
}

// Moves up and down between two turning heights, optionally turning every step.
class BenchMover : public Component {
public:
    RigidBody* rb = nullptr;
    float speed = 1.5f, top = 2.6f, bottom = -4.2f, spinPerStep = 0;
    bool up = true;
    void FixedUpdate() override {
        Vec2 p = rb->bodyPosition();
        float dt = engine().time.fixedDeltaTime;
        p.y += (up ? speed : -speed) * dt;
        if (p.y >= top) up = false;
        if (p.y <= bottom) up = true;
        rb->MovePosition(p);
        if (spinPerStep != 0) rb->MoveRotation(rb->bodyRotation() + spinPerStep);
    }
};

// Six kinematic limbs swung around a fighter's box every step.
class BenchLimbs : public Component {
public:
    RigidBody* fighter = nullptr;
    std::vector<RigidBody*> limbs;
    float phase = 0;
    void FixedUpdate() override {
        phase += engine().time.fixedDeltaTime * 4;
        Vec2 c = fighter->bodyPosition();
        for (size_t i = 0; i < limbs.size(); ++i) {
            float a = phase + static_cast<float>(i) * 1.047f;
            Vec2 off{0.55f * std::cos(a), 0.3f + 0.6f * std::sin(a)};
            limbs[i]->MovePosition(c + off);
            limbs[i]->MoveRotation(a * kRad2Deg);
        }
    }
};

class BenchProjectile : public Component {
public:
    RigidBody* rb = nullptr;
    Collider* box = nullptr;
    Vec2 home{-8, 0};  // where it is launched from
    bool stuck = false;
    double stuckAt = 0;
    void Awake() override {
        Expose("Launch", [this] { Launch(); });
    }
    void Launch() {
        stuck = false;
        rb->SetType(BodyType::Dynamic);
        object().SetPosition(home);
        float speed = engine().random.Range(15.0f, 25.0f),
              ang = engine().random.Range(20.0f, 60.0f) * kDeg2Rad;
        rb->SetVelocity({speed * std::cos(ang), speed * std::sin(ang)});
        rb->SetAngularVelocity(0);
    }
    void FixedUpdate() override {
        if (stuck) return;
        Vec2 p = rb->bodyPosition();
        if (std::fabs(p.x) > 12 || p.y < -8) {
            Launch();
            return;
        }
        Vec2 v = rb->velocity();
        object().SetRotation(std::atan2(v.y, v.x) * kRad2Deg);
    }
    void OnTriggerEnter(Collider&) override {
        if (stuck) return;
        stuck = true;
        rb->SetType(BodyType::Kinematic);
        rb->SetVelocity({});
        rb->SetAngularVelocity(0);
        Invoke("Launch", 5);
    }
};

RigidBody* StaticBox(Engine& e, const char* name, Vec2 at, Vec2 size, BodyType type = BodyType::Static) {
    Object* o = e.CreateObject(name);
    o->SetLocalPosition(at);
    auto* rb = o->Add<RigidBody>();
    rb->type = type;
    o->Add<BoxCollider>()->size = size;
    auto* r = o->Add<PictureRenderer>();
    r->picture = Rect(size, Color::Hex(0x6b7785));
    return rb;
}

void BuildBench(Engine& e) {
    e.physics().SetGravity({0, -9.81f});
    e.time.fixedDeltaTime = 1.0f / 60;
    e.CreateObject("Main Camera")->Add<Camera>();
    StaticBox(e, "Ground", {0, -6}, {22, 0.4f});
    StaticBox(e, "WallL", {-10.67f, 0}, {0.4f, 12});
    StaticBox(e, "WallR", {10.67f, 0}, {0.4f, 12});
    StaticBox(e, "Ceiling", {0, 6.1f}, {22, 0.4f});

    for (float x : {-8.0f, 8.0f}) {
        RigidBody* plat = StaticBox(e, "Platform", {x, -2}, {3, 0.6f}, BodyType::Kinematic);
        auto* mv = plat->object().Add<BenchMover>();
        mv->rb = plat;
        RigidBody* fighter = StaticBox(e, "Fighter", {x, -2 + 0.3f + 0.9f}, {0.6f, 1.8f}, BodyType::Dynamic);
        fighter->fixedRotation = true;
        fighter->mass = 70;
        auto* limbs = fighter->object().Add<BenchLimbs>();
        limbs->fighter = fighter;
        for (int i = 0; i < 6; ++i) {
            RigidBody* l = StaticBox(e, "Limb", {x, -1}, {0.15f, 0.6f}, BodyType::Kinematic);
            limbs->limbs.push_back(l);
        }
    }
    RigidBody* obstacle = StaticBox(e, "Obstacle", {0, 0}, {0.6f, 4}, BodyType::Kinematic);
    auto* om = obstacle->object().Add<BenchMover>();
    om->rb = obstacle;
    om->speed = 2, om->top = 3.8f, om->bottom = -5.2f, om->spinPerStep = 2;

    for (int i = 0; i < LaunchOptions::benchProjectiles; ++i) {
        // Launch points spread over a grid on the left: thousands of bodies on one point would
        // make every pair of them overlap in the broad phase.
        Vec2 home{-9.5f + static_cast<float>(i % 64) * 0.1f, -4.5f + static_cast<float>(i / 64 % 64) * 0.14f};
        Object* o = e.CreateObject("Projectile");
        o->SetLocalPosition(home);
        auto* rb = o->Add<RigidBody>();
        rb->mass = 1.5f;
        auto* box = o->Add<BoxCollider>();
        box->size = {0.8f, 0.1f};
        box->isTrigger = true;
        box->category = kProjectileBit;
        box->mask = static_cast<unsigned short>(0xFFFF & ~kProjectileBit);
        auto* r = o->Add<PictureRenderer>();
        r->picture = Rect({0.8f, 0.1f}, Color::Hex(0x8b5a2b));
        auto* p = o->Add<BenchProjectile>();
        p->rb = rb;
        p->box = box;
        p->home = home;
    }
}

// Launching needs the bodies, which exist once the scene is born.
class BenchStarter : public Component {
public:
    void Start() override {
        for (auto* p : engine().FindComponents<BenchProjectile>()) p->Launch();
    }
};

}  // namespace

void RegisterBenchScene(Engine& engine) {
    engine.RegisterScene("Bench", [](Engine& e) {
        BuildBench(e);
        e.CreateObject("BenchStarter")->Add<BenchStarter>();
    });
}
