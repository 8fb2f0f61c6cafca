// The benchmark world: a fixed layout that other engines build too, so that frame times can be
// compared on the same work. Every number here is part of that shared definition; what it leaves
// open (friction, damping) takes the physics library's defaults, as the other programs do.
#include <cmath>
#include <deque>

#include "platform/Engine.h"
#include "platform/Physics.h"
#include "platform/Random.h"
#include "platform/Render.h"
#include "scenes/Scenes.h"

using namespace eng;

namespace {

constexpr unsigned short kProjectileBit = 2;
constexpr float kLibraryFriction = 0.2f;
constexpr Vec2 kLaunchPoint{-6, 3.5f};  // clear of the left fighter and its platform's travel
constexpr long kStuckSteps = 5 * 60;    // 5 s at the fixed step of 1/60 s
// cos i and sin i for the limbs i = 1..6, whose swing is 0.2 sin(t + i).
const float kLimbCos[6] = {0.540302306f,  -0.416146837f, -0.989992497f,
                           -0.653643621f, 0.283662185f,  0.960170287f};
const float kLimbSin[6] = {0.841470985f,  0.909297427f,  0.141120008f,
                           -0.756802495f, -0.958924275f, -0.279415498f};
const Color kStone = Color::Hex(0x6b7785);
const Color kShaft = Color::Hex(0x8b5a2b);

double inFlightSum = 0;
long inFlightSamples = 0;

PictureRef Rect(Vec2 size, Color c) {
    auto p = std::make_shared<Picture>();
    p->Box(size * -0.5f, size * 0.5f, 0, c);
    return p;
}

RigidBody* Body(Engine& e, const char* name, Vec2 at, BodyType type) {
    Object* o = e.CreateObject(name);
    o->SetLocalPosition(at);
    auto* rb = o->Add<RigidBody>();
    rb->type = type;
    rb->angularDamping = 0;
    return rb;
}

BoxCollider* AddBox(RigidBody* rb, Vec2 size, Color c, int group = 0) {
    auto* box = rb->object().Add<BoxCollider>();
    box->size = size;
    box->friction = kLibraryFriction;
    box->groupIndex = group;
    rb->object().Add<PictureRenderer>()->picture = Rect(size, c);
    return box;
}

RigidBody* Box(Engine& e, const char* name, Vec2 at, Vec2 size, BodyType type, int group = 0) {
    RigidBody* rb = Body(e, name, at, type);
    AddBox(rb, size, kStone, group);
    return rb;
}

struct Mover {
    Ref<RigidBody> rb;
    float speed, top, bottom;
    float spinDegPerStep;
    float dir = 1;  // starts upwards
};

struct Fighter {
    Ref<RigidBody> top;
    Ref<RigidBody> limbs[6];
};

// Sticks at its first contact with anything that is not a projectile; the world stamps the step
// it stuck in and decides when it flies again.
class BenchProjectile : public Component {
public:
    Ref<RigidBody> rb;
    bool stuck = false;
    long stuckAt = -1;  // step index, -1 until the world has seen it stuck

    void OnTriggerEnter(Collider&) override {
        if (stuck) return;
        stuck = true;
        stuckAt = -1;
        rb->SetType(BodyType::Kinematic);
        rb->SetVelocity({});
        rb->SetAngularVelocity(0);
    }
    void Launch() {
        stuck = false;
        rb->SetType(BodyType::Dynamic);
        object().SetPosition({kLaunchPoint.x, kLaunchPoint.y, 0});
        object().SetRotation(0);
        float speed = engine().random.Range(15.0f, 25.0f),
              angle = engine().random.Range(20.0f, 60.0f) * kDeg2Rad;
        rb->SetVelocity({speed * std::cos(angle), speed * std::sin(angle)});
        rb->SetAngularVelocity(0);
    }
};

// Runs the whole world before each physics step, in the order the shared definition gives:
// last step's projectiles first (count, relaunch, turn along their paths), then the movers'
// velocities and the limbs' places for the coming step.
class BenchWorld : public Component {
public:
    std::vector<Mover> movers;
    std::vector<Fighter> fighters;
    std::vector<Ref<BenchProjectile>> projectiles;
    long step = 0;  // steps taken

    void Start() override {
        inFlightSum = 0;
        inFlightSamples = 0;
        flyingNow.clear();
        stuckQueue.clear();
        for (size_t i = 0; i < projectiles.size(); ++i)
            if (BenchProjectile* p = projectiles[i].get()) {
                p->Launch();
                flyingNow.push_back(i);
            }
    }

    void FixedUpdate() override {
        // Most projectiles sit stuck at any step, so only the flying ones are looked at, and the
        // stuck ones whose wait is over; both in the projectiles' order, which is the order of
        // their launches' draws.
        long flying = 0;
        size_t due = 0;
        for (; due < stuckQueue.size(); ++due) {
            BenchProjectile* q = projectiles[stuckQueue[due]].get();
            if (q && step - q->stuckAt < kStuckSteps) break;
        }
        flyingNext.clear();
        size_t fly = 0, wait = 0;
        while (fly < flyingNow.size() || wait < due) {
            if (wait < due && (fly == flyingNow.size() || stuckQueue[wait] < flyingNow[fly])) {
                size_t i = stuckQueue[wait++];
                if (BenchProjectile* q = projectiles[i].get()) {
                    q->Launch();
                    flyingNext.push_back(i);
                }
                continue;
            }
            size_t i = flyingNow[fly++];
            BenchProjectile* p = projectiles[i].get();
            if (!p) continue;
            if (p->stuck) {  // stuck in the last step: its wait starts now
                p->stuckAt = step;
                stuckQueue.push_back(i);
                continue;
            }
            ++flying;
            flyingNext.push_back(i);
            Vec2 at = p->rb->bodyPosition();
            if (std::fabs(at.x) > 12 || at.y < -8) {
                p->Launch();
                continue;
            }
            Vec2 v = p->rb->velocity();
            p->rb->TurnTo(std::atan2(v.y, v.x) * kRad2Deg);
        }
        if (due > 0)
            stuckQueue.erase(stuckQueue.begin(), stuckQueue.begin() + static_cast<std::ptrdiff_t>(due));
        flyingNow.swap(flyingNext);
        if (step > 0) {
            inFlightSum += static_cast<double>(flying);
            ++inFlightSamples;
        }
        float dt = engine().time.fixedDeltaTime;
        for (Mover& m : movers) {
            RigidBody* rb = m.rb.get();
            if (!rb) continue;
            float y = rb->bodyPosition().y;
            if (y >= m.top)
                m.dir = -1;
            else if (y <= m.bottom)
                m.dir = 1;
            rb->SetVelocity({0, m.speed * m.dir});
            if (m.spinDegPerStep != 0) rb->SetAngularVelocity(m.spinDegPerStep / dt);
        }
        ++step;
        float t = static_cast<float>(step) * dt;
        // Both fighters swing their limbs alike: the six sideways offsets are worked out once,
        // each sin(t + i) from sin t and cos t by the sum of angles, so one sine and one cosine a
        // step do for the six.
        const float sinT = std::sin(t), cosT = std::cos(t);
        float swing[6];
        for (int i = 0; i < 6; ++i) swing[i] = 0.2f * (sinT * kLimbCos[i] + cosT * kLimbSin[i]);
        for (Fighter& f : fighters) {
            if (!f.top) continue;
            Vec2 c = f.top->bodyPosition();
            for (int i = 1; i <= 6; ++i)
                if (RigidBody* limb = f.limbs[i - 1].get())
                    limb->PlaceAt({c.x + swing[i - 1], c.y + static_cast<float>(i - 3) * 0.3f}, 0);
        }
    }

private:
    // Projectiles by their place in the list: those flying (or stuck during the last step), in
    // order, and the stuck ones in the order they stuck (each batch in order).
    std::vector<size_t> flyingNow, flyingNext;
    std::deque<size_t> stuckQueue;
};

Ref<BenchWorld> lastWorld;  // the world built last, for its fighters' places at the end of a run

void BuildBench(Engine& e) {
    e.physics().SetGravity({0, -9.81f});
    e.time.fixedDeltaTime = 1.0f / 60;
    e.CreateObject("Main Camera")->Add<Camera>();
    auto* world = e.CreateObject("BenchWorld")->Add<BenchWorld>();
    lastWorld = world;

    RigidBody* ground = Body(e, "Ground", {0, 0}, BodyType::Static);
    auto* edge = ground->object().Add<EdgeCollider>();
    edge->points = {{-11, -6}, {11, -6}};
    edge->friction = kLibraryFriction;
    auto groundArt = std::make_shared<Picture>();
    groundArt->Stroke({-11, -6}, {11, -6}, 0.05f, kStone);
    ground->object().Add<PictureRenderer>()->picture = groundArt;
    Box(e, "WallL", {-10.67f, 0}, {0.2f, 12}, BodyType::Static);
    Box(e, "WallR", {10.67f, 0}, {0.2f, 12}, BodyType::Static);
    Box(e, "Ceiling", {0, 6.1f}, {22, 0.2f}, BodyType::Static);

    for (float x : {-8.0f, 8.0f})
        world->movers.push_back(
            {Box(e, "Platform", {x, -2}, {3, 0.6f}, BodyType::Kinematic), 1.5f, 2.6f, -4.2f, 0});
    world->movers.push_back({Box(e, "Obstacle", {0, 0}, {0.6f, 4}, BodyType::Kinematic), 2, 3.8f, -5.2f, 2});

    // A fighter's seven boxes share a negative group, so that they never touch each other, as a
    // ragdoll's parts do not (left fighter -1, right -2).
    for (int side = 0; side < 2; ++side) {
        float x = side ? 8.0f : -8.0f;
        int group = -1 - side;
        Fighter f{};
        f.top = Box(e, "Fighter", {x, -0.8f}, {0.6f, 1.8f}, BodyType::Dynamic, group);
        f.top->fixedRotation = true;
        f.top->mass = 0.6f * 1.8f;  // density 1
        for (auto& limb : f.limbs)
            limb = Box(e, "Limb", {x, -0.8f}, {0.15f, 0.6f}, BodyType::Kinematic, group);
        world->fighters.push_back(f);
    }

    for (int i = 0; i < LaunchOptions::benchProjectiles; ++i) {
        RigidBody* rb = Body(e, "Projectile", kLaunchPoint, BodyType::Dynamic);
        rb->mass = 1.5f;
        BoxCollider* box = AddBox(rb, {0.8f, 0.1f}, kShaft);
        box->isTrigger = true;
        box->category = kProjectileBit;
        box->mask = static_cast<unsigned short>(0xFFFF & ~kProjectileBit);
        auto* p = rb->object().Add<BenchProjectile>();
        p->rb = rb;
        world->projectiles.push_back(p);
    }
}

}  // namespace

double BenchProjectilesInFlight() {
    return inFlightSamples ? inFlightSum / static_cast<double>(inFlightSamples) : -1;
}

bool BenchFighterPosition(int fighter, float& x, float& y) {
    BenchWorld* w = lastWorld.get();
    if (!w || fighter < 0 || static_cast<size_t>(fighter) >= w->fighters.size()) return false;
    RigidBody* top = w->fighters[static_cast<size_t>(fighter)].top.get();
    if (!top) return false;
    Vec2 at = top->bodyPosition();
    x = at.x;
    y = at.y;
    return true;
}

void RegisterBenchScene(Engine& engine) {
    engine.RegisterScene("Bench", [](Engine& e) { BuildBench(e); });
}
