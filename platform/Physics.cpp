#include "platform/Physics.h"

#include <box2d/b2_broad_phase.h>
#include <box2d/b2_timer.h>
#include <sys/time.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstring>
#include <map>
#include <set>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/PhysicsInternal.h"

// The physics library times every stage of its step, and every island it solves, for a profile
// the game never reads: a clock read or two per island, which came to 7 to 13 % of the step. The
// library is a shared object that calls its timer through the symbol table, so the definitions
// below (in the program itself) are the ones it runs. They read the clock only while the
// library's profile is asked for.
namespace {
bool libraryTiming = false;
}

b2Timer::b2Timer() {
    Reset();
}

void b2Timer::Reset() {
    m_start_sec = m_start_usec = 0;
    if (!libraryTiming) return;
    timeval t;
    gettimeofday(&t, nullptr);
    m_start_sec = static_cast<unsigned long long>(t.tv_sec);
    m_start_usec = static_cast<unsigned long long>(t.tv_usec);
}

float b2Timer::GetMilliseconds() const {
    if (!libraryTiming || (m_start_sec == 0 && m_start_usec == 0)) return 0;
    timeval t;
    gettimeofday(&t, nullptr);
    double start = static_cast<double>(m_start_sec) * 1000 + static_cast<double>(m_start_usec) / 1000;
    double now = static_cast<double>(t.tv_sec) * 1000 + static_cast<double>(t.tv_usec) / 1000;
    return static_cast<float>(now - start);
}

// The physics library's broad phase gathers, for every proxy that moved in a step, each proxy whose
// box overlaps it into a pair buffer, and only afterwards asks whether the two may touch at all.
// The buffer never shrinks. N projectiles leaving one launch point together, which never pair with
// each other, overlapped pairwise and grew it to N²/2 pairs: 36 MB for 3000, 400 MB for 10000.
//
// As with the timer above, the library calls this member through its symbol table, so the
// definition below is the one it runs. It is the library's own (version 2.4.1), with its cheap
// refusals moved ahead of the buffer: the same body, a filter that keeps the two apart (the world
// keeps the library's default filter), or neither body dynamic. The pairs it drops are the ones
// the contact manager would have dropped at once, and those it keeps come in the same order, so
// the contacts made are the same; the buffer holds only pairs that can touch, linear in the
// number of bodies.
static_assert(sizeof(b2Pair) == 2 * sizeof(int32));

bool b2BroadPhase::QueryCallback(int32 proxyId) {
    // A proxy cannot form a pair with itself.
    if (proxyId == m_queryProxyId) return true;
    // Both proxies are moving: the pair is made once, from the one with the larger id.
    if (m_tree.WasMoved(proxyId) && proxyId > m_queryProxyId) return true;

    const b2Fixture* a = static_cast<b2FixtureProxy*>(m_tree.GetUserData(m_queryProxyId))->fixture;
    const b2Fixture* b = static_cast<b2FixtureProxy*>(m_tree.GetUserData(proxyId))->fixture;
    const b2Body* bodyA = a->GetBody();
    const b2Body* bodyB = b->GetBody();
    if (bodyA == bodyB) return true;
    if (bodyA->GetType() != b2_dynamicBody && bodyB->GetType() != b2_dynamicBody) return true;
    const b2Filter& fa = a->GetFilterData();
    const b2Filter& fb = b->GetFilterData();
    if (fa.groupIndex == fb.groupIndex && fa.groupIndex != 0) {
        if (fa.groupIndex < 0) return true;
    } else if ((fa.maskBits & fb.categoryBits) == 0 || (fa.categoryBits & fb.maskBits) == 0) {
        return true;
    }

    if (m_pairCount == m_pairCapacity) {
        b2Pair* old = m_pairBuffer;
        m_pairCapacity = m_pairCapacity + (m_pairCapacity >> 1);
        m_pairBuffer = static_cast<b2Pair*>(b2Alloc(m_pairCapacity * static_cast<int32>(sizeof(b2Pair))));
        std::memcpy(m_pairBuffer, old, static_cast<size_t>(m_pairCount) * sizeof(b2Pair));
        b2Free(old);
    }
    m_pairBuffer[m_pairCount].proxyIdA = b2Min(proxyId, m_queryProxyId);
    m_pairBuffer[m_pairCount].proxyIdB = b2Max(proxyId, m_queryProxyId);
    ++m_pairCount;
    return true;
}

namespace {
// An explicit instantiation may name a private member; this one lends the broad phase's buffer
// size, which the library keeps to itself, to the reader below.
template <int32 b2BroadPhase::*Member>
struct PairCapacityOf {
    friend int32 PairCapacity(const b2BroadPhase& bp) { return bp.*Member; }
};
template struct PairCapacityOf<&b2BroadPhase::m_pairCapacity>;
int32 PairCapacity(const b2BroadPhase& bp);
}  // namespace

namespace eng {

size_t PhysicsWorld::LibraryPairCapacity() const {
    return static_cast<size_t>(PairCapacity(world_->GetContactManager().m_broadPhase));
}

size_t PhysicsWorld::LibraryContactCount() const {
    return static_cast<size_t>(world_->GetContactCount());
}

void PhysicsWorld::SetLibraryTiming(bool on) {
    libraryTiming = on;
}

float PhysicsWorld::libraryProfileStepMs() const {
    return world_->GetProfile().step;
}

namespace {
Collider* ColliderOf(b2Fixture* f) {
    return reinterpret_cast<Collider*>(f->GetUserData().pointer);
}

bool FiltersMeet(const b2Filter& a, const b2Filter& b) {
    if (a.groupIndex == b.groupIndex && a.groupIndex != 0) return a.groupIndex > 0;
    return (a.maskBits & b.categoryBits) != 0 && (a.categoryBits & b.maskBits) != 0;
}

b2BodyType ToB2(BodyType t) {
    switch (t) {
        case BodyType::Static:
            return b2_staticBody;
        case BodyType::Kinematic:
            return b2_kinematicBody;
        case BodyType::Dynamic:
            return b2_dynamicBody;
    }
    return b2_dynamicBody;
}

bool Near(Vec2 a, Vec2 b) {
    return std::fabs(a.x - b.x) < detail::kSameScale && std::fabs(a.y - b.y) < detail::kSameScale;
}

constexpr size_t kNoSlot = static_cast<size_t>(-1);  // in no list
// Half a turn in radians; a difference of angles within it is its own remainder of a whole turn.
constexpr float kHalfTurn = 3.14159265f;

// A list that keeps its order and lets an entry go in constant time, so that tearing down a scene
// of N bodies costs N, not N²: the entry leaves a hole, and the holes close, in order, before the
// list is walked again. Each entry keeps its own place in the list.
template <class T, size_t T::*Slot>
struct SlotList {
    std::vector<T*> items;
    size_t holes = 0;

    bool Has(const T* t) const {
        size_t s = t->*Slot;
        return s < items.size() && items[s] == t;
    }
    void Add(T* t) {
        if (Has(t)) return;
        t->*Slot = items.size();
        items.push_back(t);
    }
    void Remove(T* t) {
        if (Has(t)) {
            items[t->*Slot] = nullptr;
            ++holes;
        }
        t->*Slot = kNoSlot;
    }
    // The entries in order, holes closed.
    const std::vector<T*>& Live() {
        if (holes) {
            size_t n = 0;
            for (T* t : items)
                if (t) {
                    t->*Slot = n;
                    items[n++] = t;
                }
            items.resize(n);
            holes = 0;
        }
        return items;
    }
    // Empties the list, handing over what it held.
    std::vector<T*> Take() {
        Live();
        std::vector<T*> out = std::move(items);
        items.clear();
        for (T* t : out) t->*Slot = kNoSlot;
        return out;
    }
};

// Pairs of colliders that touch, found from either one: forgetting a collider costs its own pairs,
// not a walk over every pair in the world.
class TouchingPairs {
public:
    void Add(Collider* a, Collider* b) {
        partners_[a].insert(b);
        partners_[b].insert(a);
    }
    void Remove(Collider* a, Collider* b) {
        Drop(a, b);
        Drop(b, a);
    }
    bool Has(Collider* a, Collider* b) const {
        auto it = partners_.find(a);
        return it != partners_.end() && it->second.count(b);
    }
    void Forget(Collider* c) {
        auto it = partners_.find(c);
        if (it == partners_.end()) return;
        for (Collider* other : it->second) Drop(other, c);
        partners_.erase(it);
    }

private:
    void Drop(Collider* from, Collider* other) {
        auto it = partners_.find(from);
        if (it == partners_.end()) return;
        it->second.erase(other);
        if (it->second.empty()) partners_.erase(it);
    }
    std::map<Collider*, std::set<Collider*>> partners_;
};
}  // namespace

struct PhysicsWorld::Impl : public b2ContactListener {
    struct Event {
        Collider* a;
        Collider* b;
        bool begin;
    };
    std::vector<Event> events, delivering;
    SlotList<RigidBody, &RigidBody::slot_> bodies;
    // Bodies told of a change since the last step, a bit for each place in the list of bodies;
    // bodies looked at every step; those of this step; the settings assignments seen at the last
    // step.
    std::vector<uint64_t> toldMarks;
    std::vector<RigidBody*> visiting;
    SlotList<RigidBody, &RigidBody::polledSlot_> polled;
    // Bodies a step may move: every dynamic one, and the kinematic ones given a velocity. A body
    // leaves once a step finds it static or kinematic and still, and comes back when it is made
    // dynamic or given a velocity.
    SlotList<RigidBody, &RigidBody::movingSlot_> moving;
    unsigned settingsSeen = 0;
    SlotList<Collider, &Collider::ownSlot_> ownBodyColliders;
    SlotList<Collider, &Collider::pendingSlot_> pendingBuild;  // switched on since the last step
    // What scripts did to bodies since the last step, handed to the library just before it steps,
    // so that the time of the library's own work (moving proxies in its broad phase, waking
    // islands) is measured with the step it belongs to.
    struct Push {
        // Every field starts set: the library's vector leaves its numbers unset when
        // default-constructed, so a push made with {} would carry whatever the stack held.
        b2Body* body = nullptr;
        b2Vec2 pos{0, 0};
        float angle = 0;
        b2Vec2 velocity{0, 0};
        float omega = 0;
        bool teleport = false;     // place at pos and angle
        bool setVelocity = false;  // set velocity
        bool setOmega = false;     // set omega
        bool wake = false;
    };
    std::vector<Push> pushes;
    // Places handed over by RigidBody::PlaceAt since the last step, in the order given; the next
    // step makes them before the pushes gathered from the objects.
    std::vector<detail::BodyPlace> placed;
    // Turns handed over by RigidBody::TurnTo since the last step: the object's transform version
    // after the turn, which a later move or turn of the object in another way changes (that one
    // stands then, and is among the pushes).
    struct Turn {
        RigidBody* rb;
        float angle;
        unsigned version;
    };
    std::vector<Turn> turned;
    // Notes a body for the look after the step, once.
    void Flag(RigidBody* rb) {
        if (!rb->flagged_) flagged.push_back(rb);
        rb->flagged_ = true;
    }
    std::vector<RigidBody*> sweepers;  // enabled dynamic bodies whose triggers sweep, this step
    // Bodies the step begins with something to undo or look back at after it (a turn, move
    // requests, a sweep), in the world's order; and the bodies whose objects follow them.
    std::vector<RigidBody*> flagged, pulling;
    // A trigger's swept hit on another collider, at a fraction of the trigger's path this step.
    struct Hit {
        Collider* self;
        Collider* other;
        float fraction;
        RigidBody* rb;
    };
    std::vector<Hit> hits;  // this step's, by body and then nearest first
    TouchingPairs touching;
    std::map<std::pair<Collider*, Collider*>, long> swept;  // pair -> step of the swept hit
    std::set<std::string> refused;                          // kinds of refused calls already logged
    long step = 0;

    static std::pair<Collider*, Collider*> Key(Collider* a, Collider* b) {
        return a < b ? std::pair{a, b} : std::pair{b, a};
    }
    // Contacts begin and end in the library's step, and also outside it, when a body or shape is
    // destroyed or changed; those are not told (the list is emptied before each step), so they
    // are not kept either: a scene torn down would otherwise gather one per touching pair, each
    // searched at every collider's removal.
    bool stepping = false;
    void BeginContact(b2Contact* c) override {
        if (stepping) events.push_back({ColliderOf(c->GetFixtureA()), ColliderOf(c->GetFixtureB()), true});
    }
    void EndContact(b2Contact* c) override {
        if (stepping) events.push_back({ColliderOf(c->GetFixtureA()), ColliderOf(c->GetFixtureB()), false});
    }
};

PhysicsWorld::PhysicsWorld(Engine&) : impl_(std::make_unique<Impl>()) {
    world_ = std::make_unique<b2World>(b2Vec2(gravity.x, gravity.y));
    world_->SetContactListener(impl_.get());
}

PhysicsWorld::~PhysicsWorld() {
    world_->SetContactListener(nullptr);
    world_.reset();
}

bool PhysicsWorld::Sane(const Affine& w) {
    // The frame's scale must also leave room for the shapes built in it.
    return Sane(w.a) && Sane(w.b) && Sane(w.c) && Sane(w.d) && Sane(w.tx) && Sane(w.ty) &&
           std::isfinite(w.RotationDeg());
}

bool PhysicsWorld::Refuse(const char* what, const Object& o) {
    if (impl_->refused.insert(what).second)
        Log::Line(std::string("Physics: refused ") + what + " of " + o.name +
                  " (not a finite number in range); further ones are skipped silently");
    return false;
}

void PhysicsWorld::SetGravity(Vec2 g) {
    if (!Sane(g)) {
        Log::Line("Physics: refused a gravity that is not a finite number in range");
        return;
    }
    gravity = g;
    world_->SetGravity(b2Vec2(g.x, g.y));
}

size_t PhysicsWorld::BodyCount() const {
    return static_cast<size_t>(world_->GetBodyCount());
}

void PhysicsWorld::ForgetCollider(Collider* c) {
    // Also the step's events and hits still being delivered: a callback that destroys or switches
    // off a collider leaves none of them naming it for a later one.
    for (auto* list : {&impl_->events, &impl_->delivering})
        for (auto& e : *list)
            if (e.a == c || e.b == c) e.a = e.b = nullptr;
    for (auto& h : impl_->hits)
        if (h.self == c || h.other == c) h.self = h.other = nullptr;
    impl_->touching.Forget(c);
    // The swept hits of the last two steps only (older ones are dropped as it grows).
    std::erase_if(impl_->swept, [c](auto& p) { return p.first.first == c || p.first.second == c; });
}

void PhysicsWorld::BuildPending() {
    for (Collider* c : impl_->pendingBuild.Take())
        if (c->isActiveAndEnabled()) c->Rebuild();
}

namespace {
[[gnu::noinline]] void GrowMarks(std::vector<uint64_t>& marks, size_t word) {
    marks.resize(word + 1, 0);
}
}  // namespace

[[gnu::always_inline]] inline void RigidBody::Mark() {
    told_ = true;
    std::vector<uint64_t>& marks = *toldMarks_;
    size_t w = slot_ / 64;
    if (w >= marks.size()) GrowMarks(marks, w);
    marks[w] |= uint64_t{1} << (slot_ % 64);
}

void RigidBody::Tell() {
    if (!told_ && body_) Mark();
}

// An object's first body has its body in the library as long as it is the object's.
void Object::TellBody() {
    if (!movedBody_->told_) movedBody_->Mark();
}

void PhysicsWorld::SyncBody(RigidBody* rb) {
    if (!rb || !rb->body_) return;
    Affine w = rb->object().WorldMatrix();
    if (!Sane(w)) {
        Refuse("a body position", rb->object());
        return;
    }
    rb->body_->SetTransform(b2Vec2(w.tx, w.ty), w.RotationDeg() * kDeg2Rad);
    rb->syncedVersion_ = rb->object().TransformVersion();
}

namespace {
// Rebuilds a body's shapes when its object's world scale changed (a mirror, for instance).
void RebuildShapesIfScaled(RigidBody* rb, Vec2& bodyScale, Vec2 now) {
    if (Near(bodyScale, now)) return;
    bodyScale = now;
    for (auto* c : rb->object().GetAll<Collider>())
        if (c->isActiveAndEnabled()) c->Rebuild();
}
// Where an object stands in the world, for handing to its body. A top-level object that is not
// mirrored is read off its own fields; anything else goes through its world matrix.
struct WorldPose {
    Vec2 pos;
    float deg;
    Vec2 scale;
    bool sane;
};
WorldPose PoseOf(const Object& o) {
    Vec3 s = o.localScale();
    if (!o.parent() && s.x > 0 && s.y > 0) {
        Vec3 p = o.localPosition();
        float deg = o.localRotation();
        bool sane = PhysicsWorld::Sane(p.x) && PhysicsWorld::Sane(p.y) && PhysicsWorld::Sane(deg) &&
                    PhysicsWorld::Sane(s.x) && PhysicsWorld::Sane(s.y);
        // An angle within a half turn is its own remainder (the common case, and cheaper).
        float turned = !sane ? 0 : std::fabs(deg) <= 180 ? deg : std::remainder(deg, 360.0f);
        return {p.xy(), turned, {s.x, s.y}, sane};
    }
    Affine w = o.WorldMatrix();
    bool sane = PhysicsWorld::Sane(w);
    return {{w.tx, w.ty}, sane ? w.RotationDeg() : 0, w.ScaleXY(), sane};
}
}  // namespace

void PhysicsWorld::Step(float dt) {
    ++impl_->step;
    BuildPending();
    PushPoses(dt);
    StepLibrary(dt);
    PullPoses();
    SweepFastTriggers();
    DeliverContacts();
}

namespace {
// A body standing where its object is, within the library's float noise: a change of the object
// is then a turn in place, not a move.
bool StandsAt(const b2Vec2& p, float x, float y) {
    return std::fabs(p.x - x) < 1e-5f && std::fabs(p.y - y) < 1e-5f;
}
}  // namespace

// A trigger turned in place (a projectile along its path): it turns during the step instead of
// teleporting, which would move it in the broad phase twice.
void PhysicsWorld::TurnInPlace(RigidBody* rb, float angle, float dt) {
    Impl& im = *impl_;
    TurnBy(rb, angle, dt);
    im.pushes.push_back({rb->body_, {0, 0}, 0, {0, 0}, rb->turnOmega_, false, false, true, true});
    im.Flag(rb);
}

// The spin that turns a body to angle during one step, its own spin kept to give back after it.
void PhysicsWorld::TurnBy(RigidBody* rb, float angle, float dt) {
    b2Body* b = rb->body_;
    // A difference within half a turn is its own remainder of a whole one.
    float d = angle - b->GetAngle();
    if (!(std::fabs(d) <= kHalfTurn)) d = std::remainder(d, 2 * kHalfTurn);
    rb->savedOmega_ = b->GetAngularVelocity();
    rb->turnOmega_ = d / dt;
    rb->turning_ = true;
}

// Bodies follow what scripts did to their objects: gathers the changes to hand to the library.
//
// Which bodies to look at: those told of a change since the last step (their object moved, a move
// was asked, the type was set) and those looked at every step (a body under a parent, whose place
// follows its parent's; a sweeping one; a second body on one object), in the world's order, so
// that the library is handed the same changes in the same order as if every body were looked
// at. Every body is looked at after a setting was assigned on the fields of any body.
void PhysicsWorld::PushPoses(float dt) {
    Impl& im = *impl_;
    im.pushes.clear();
    im.flagged.clear();
    // Bodies that left since the last step moved the others' places in the list, which the marks
    // of told bodies are kept by: every body is looked at then too.
    bool everyBody = im.settingsSeen != detail::bodySettingsVersion || im.bodies.holes != 0;
    im.settingsSeen = detail::bodySettingsVersion;
    const std::vector<RigidBody*>& all = im.bodies.Live();
    std::vector<RigidBody*>& visit = im.visiting;
    visit.clear();
    std::vector<uint64_t>& marks = im.toldMarks;
    if (!everyBody) {
        for (RigidBody* rb : im.polled.Live()) rb->Mark();
        // The marks read in order give the bodies in the world's order.
        for (size_t w = 0; w < marks.size(); ++w)
            for (uint64_t m = marks[w]; m; m &= m - 1)
                visit.push_back(all[w * 64 + static_cast<size_t>(std::countr_zero(m))]);
    }
    std::fill(marks.begin(), marks.end(), 0);
    for (RigidBody* rb : everyBody ? all : visit) {
        rb->told_ = false;
        Object& obj = rb->object();
        // Looked at every step, or only when told of a change.
        const bool sweeps = rb->sweepTriggers;
        bool poll = obj.parent_ || sweeps || obj.movedBody_ != rb;
        if (poll != im.polled.Has(rb)) poll ? im.polled.Add(rb) : im.polled.Remove(rb);
        b2Body* body = rb->body_;
        // The common changes, read straight off the fields: a top-level object that is not
        // mirrored was placed anew or turned in place, and nothing else is asked of its enabled
        // body. The general path below gives the same push for either.
        if (!poll && !rb->hasMoveTarget_ && !rb->hasRotTarget_ && body && rb->type == rb->appliedType_ &&
            rb->gravityScale == rb->appliedGravity_ && obj.version_ != rb->syncedVersion_ &&
            body->IsEnabled()) {
            const Transform& t = obj.transform_;
            const float x = t.localPosition.x, y = t.localPosition.y, deg = t.localRotation;
            if (rb->ScaledAsBuilt(t) && Sane(t.localScale.x) && Sane(t.localScale.y) && Sane(x) && Sane(y) &&
                std::fabs(deg) <= 180) {
                const float angle = deg * kDeg2Rad;
                const BodyType type = rb->type;
                const b2Vec2 p = body->GetPosition();
                if (type == BodyType::Dynamic && StandsAt(p, x, y)) {
                    if (rb->onlyTriggers()) {
                        TurnInPlace(rb, angle, dt);  // as below
                        rb->syncedVersion_ = obj.version_;
                        continue;
                    }
                } else {
                    const bool kinematic = type == BodyType::Kinematic;
                    im.pushes.push_back({body, {x, y}, angle, {0, 0}, 0, true, kinematic, kinematic, true});
                    rb->lastPos_ = {x, y};
                    rb->lastAngle_ = angle;
                    rb->syncedVersion_ = obj.version_;
                    continue;
                }
            }
        }
        // A body whose object stands as it was synced, with nothing asked of it, needs nothing
        // (the library's body is not even looked at: most bodies are like this at any step).
        if (rb->object().TransformVersion() == rb->syncedVersion_ && !rb->hasMoveTarget_ &&
            !rb->hasRotTarget_ && rb->type == rb->appliedType_ && rb->gravityScale == rb->appliedGravity_ &&
            !rb->sweepTriggers)
            continue;
        b2Body* b = rb->body_;
        if (!b || !b->IsEnabled()) continue;
        // Settings changed on the fields themselves take effect at the next step.
        if (rb->type != rb->appliedType_) rb->SetType(rb->type);
        if (rb->gravityScale != rb->appliedGravity_ && Sane(rb->gravityScale)) {
            b->SetGravityScale(rb->gravityScale);
            rb->appliedGravity_ = rb->gravityScale;
        }
        Object& o = rb->object();
        unsigned v = o.TransformVersion();
        bool targets = rb->hasMoveTarget_ || rb->hasRotTarget_;
        // What the step leaves to undo or to look back at is done for the bodies noted here.
        if (targets || rb->sweepTriggers) im.Flag(rb);
        if (rb->sweepTriggers) {  // only a sweep looks back at where the step began
            rb->lastPos_ = {b->GetPosition().x, b->GetPosition().y};
            rb->lastAngle_ = b->GetAngle();
        }
        if (v == rb->syncedVersion_ && !targets) continue;
        WorldPose w = PoseOf(o);
        if (!w.sane || (rb->hasMoveTarget_ && !Sane(rb->moveTarget_)) ||
            (rb->hasRotTarget_ && !Sane(rb->rotTarget_ * kDeg2Rad))) {
            // The body stays where it was; the object is put back on it after the step.
            Refuse("a body position", o);
            rb->hasMoveTarget_ = rb->hasRotTarget_ = false;
            rb->syncedVersion_ = ~v;
            continue;
        }
        RebuildShapesIfScaled(rb, rb->bodyScale_, w.scale);
        if (rb->type != BodyType::Kinematic && targets && v == rb->syncedVersion_) continue;
        if (v != rb->syncedVersion_ && rb->type == BodyType::Dynamic) {
            b2Vec2 p = b->GetPosition();
            if (StandsAt(p, w.pos.x, w.pos.y) && rb->onlyTriggers()) {
                TurnInPlace(rb, w.deg * kDeg2Rad, dt);
                rb->syncedVersion_ = v;
                continue;
            }
        }
        Impl::Push& push = im.pushes.emplace_back();
        push.body = b;
        if (rb->type == BodyType::Kinematic && targets) {
            b2Vec2 p = b->GetPosition();
            if (rb->hasMoveTarget_) {
                push.setVelocity = true;
                push.velocity = {(rb->moveTarget_.x - p.x) / dt, (rb->moveTarget_.y - p.y) / dt};
            }
            if (rb->hasRotTarget_) {
                push.setOmega = true;
                push.omega = (rb->rotTarget_ * kDeg2Rad - b->GetAngle()) / dt;
            }
        } else if (v != rb->syncedVersion_) {
            float angle = w.deg * kDeg2Rad;
            push.teleport = true;
            push.pos = {w.pos.x, w.pos.y};
            push.angle = angle;
            // The library keeps the position and angle it is given as they are.
            rb->lastPos_ = w.pos;
            rb->lastAngle_ = angle;
            if (rb->type == BodyType::Kinematic) push.setVelocity = push.setOmega = true;
            push.wake = true;
            rb->syncedVersion_ = v;
        }
    }
    for (Collider* c : im.ownBodyColliders.Live()) {
        if (!c || !c->ownBody_ || c->fixtures_.empty()) continue;
        Object& o = c->object();
        unsigned v = o.TransformVersion();
        if (v == c->ownSynced_) continue;
        Affine w = o.WorldMatrix();
        if (!Sane(w)) {
            Refuse("a collider position", o);
            c->ownSynced_ = v;
            continue;
        }
        if (!Near(c->ownScale_, w.ScaleXY())) {
            c->ownScale_ = w.ScaleXY();
            c->Rebuild();
        }
        im.pushes.push_back(
            {c->ownBody_, {w.tx, w.ty}, w.RotationDeg() * kDeg2Rad, {0, 0}, 0, true, false, false, false});
        c->ownSynced_ = v;
    }
}

// Hands the gathered changes to the library and steps it, timing both when asked to.
void PhysicsWorld::StepLibrary(float dt) {
    Impl& im = *impl_;
    im.events.clear();
    im.stepping = true;
    // The turns handed over by TurnTo are worked out here, ahead of the library's timed work.
    for (const Impl::Turn& t : im.turned) {
        RigidBody* rb = t.rb;
        if (rb->object().version_ != t.version || !rb->body_) continue;
        TurnBy(rb, t.angle, dt);
        rb->body_->SetAngularVelocity(rb->turnOmega_);
        rb->body_->SetAwake(true);
    }
    im.turned.clear();
    const bool timed = timeLibrary_;
    std::chrono::steady_clock::time_point t0;
    if (timed) t0 = std::chrono::steady_clock::now();
    for (const detail::BodyPlace& p : im.placed) {
        p.body->SetTransform(b2Vec2(p.x, p.y), p.angle);
        // A kinematic body placed stops there, as one placed through its object does.
        if (p.body->GetType() == b2_kinematicBody) {
            p.body->SetLinearVelocity(b2Vec2(0, 0));
            p.body->SetAngularVelocity(0);
        }
        p.body->SetAwake(true);
    }
    im.placed.clear();
    for (const Impl::Push& p : im.pushes) {
        if (p.teleport) p.body->SetTransform(p.pos, p.angle);
        if (p.setVelocity) p.body->SetLinearVelocity(p.velocity);
        if (p.setOmega) p.body->SetAngularVelocity(p.omega);
        if (p.wake) p.body->SetAwake(true);
    }
    world_->Step(dt, velocityIterations, positionIterations);
    if (timed)
        libraryStepMs_ +=
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    im.stepping = false;
}

// Objects follow their simulated bodies. Only the bodies that may move are looked at (see
// Impl::moving), and of those the ones awake after the step; the bodies the step began with
// something to undo (a turn, a move request, a sweep) come from the list the pushes made. Top-level
// objects are set first; the others in the order of the world's list whenever one of them has a
// parent, whose place its child's is read against.
void PhysicsWorld::PullPoses() {
    Impl& im = *impl_;
    im.sweepers.clear();
    std::vector<RigidBody*>& pull = im.pulling;
    pull.clear();
    bool parented = false;
    // Only the bodies that may move are looked at (most sit stuck or still at any step). A
    // kinematic body standing still has not moved, and leaves the list until it is given a
    // velocity (one with a move request is in the list below, whatever its velocity).
    const std::vector<RigidBody*>& moving = im.moving.Live();
    for (size_t i = 0; i < moving.size(); ++i) {
        RigidBody* rb = moving[i];
        b2Body* b = rb ? rb->body_ : nullptr;
        if (!b) continue;
        const b2BodyType type = b->GetType();
        if (type == b2_staticBody ||
            (type == b2_kinematicBody && !(b->GetLinearVelocity().LengthSquared() > 0) &&
             b->GetAngularVelocity() == 0)) {
            im.moving.Remove(rb);
            continue;
        }
        if (rb->flagged_) continue;  // in the list below
        if (rb->turning_) {          // turned by TurnTo: its own spin back
            b->SetAngularVelocity(rb->savedOmega_);
            rb->turning_ = false;
        }
        if (!b->IsAwake() || !b->IsEnabled()) continue;
        // Awake, or kinematic and under way: it moved. A top-level object that is not mirrored
        // follows at once, its place depending on no other's; the rest below.
        Object& o = rb->object();
        if (!o.parent_ && rb->bodyScale_.x * rb->bodyScale_.y > 0) {
            const b2Vec2& p = b->GetPosition();
            o.FollowBody({p.x, p.y, o.transform_.localPosition.z}, b->GetAngle() * kRad2Deg);
            rb->syncedVersion_ = o.version_;
            continue;
        }
        pull.push_back(rb);
        parented |= o.parent_ != nullptr;
    }
    if (!im.flagged.empty()) {
        for (RigidBody* rb : im.flagged) parented |= rb->object().parent() != nullptr;
        if (parented) {
            pull.insert(pull.end(), im.flagged.begin(), im.flagged.end());
        } else {
            // Sweeping bodies stay in the world's order, for the order of their hits.
            pull.insert(pull.begin(), im.flagged.begin(), im.flagged.end());
        }
        im.flagged.clear();
    }
    if (parented)
        std::sort(pull.begin(), pull.end(),
                  [](const RigidBody* a, const RigidBody* b) { return a->slot_ < b->slot_; });
    for (RigidBody* rb : pull) {
        b2Body* b = rb->body_;
        rb->flagged_ = false;
        bool targets = rb->hasMoveTarget_ || rb->hasRotTarget_;
        if (rb->turning_) {
            b->SetAngularVelocity(rb->savedOmega_);
            rb->turning_ = false;
        }
        // A kinematic body moves by its move requests or by a velocity it was given.
        bool moved = rb->type == BodyType::Dynamic
                         ? b->IsAwake()
                         : targets || (b->IsAwake() && (b->GetLinearVelocity().LengthSquared() > 0 ||
                                                        b->GetAngularVelocity() != 0));
        if (rb->type == BodyType::Kinematic && targets) {
            b->SetLinearVelocity(b2Vec2(0, 0));
            b->SetAngularVelocity(0);
            rb->hasMoveTarget_ = rb->hasRotTarget_ = false;
        }
        if (rb->sweepTriggers && rb->type == BodyType::Dynamic) im.sweepers.push_back(rb);
        if (!moved) continue;
        Object& o = rb->object();
        Vec2 p{b->GetPosition().x, b->GetPosition().y};
        float deg = b->GetAngle() * kRad2Deg;
        if (!o.parent() && rb->bodyScale_.x * rb->bodyScale_.y > 0) {
            o.FollowBody({p.x, p.y, o.localPosition().z}, deg);
        } else {
            Affine want = Affine::TRS(p, deg, rb->bodyScale_);
            Affine parent = o.parent() ? o.parent()->WorldMatrix() : Affine{};
            Affine local = parent.Inverse() * want;
            o.FollowBody({local.tx, local.ty, o.localPosition().z}, local.RotationDeg());
        }
        rb->syncedVersion_ = o.TransformVersion();
    }
}

// Sweeps: hits along the path of fast triggers, nearest first.
void PhysicsWorld::SweepFastTriggers() {
    Impl& im = *impl_;
    std::vector<Impl::Hit>& hits = im.hits;
    hits.clear();
    for (RigidBody* rb : im.sweepers) {
        b2Body* b = rb->body_;
        Vec2 now{b->GetPosition().x, b->GetPosition().y};
        if (Distance(now, rb->lastPos_) < 0.02f) continue;
        const size_t first = hits.size();
        b2Transform oldXf(b2Vec2(rb->lastPos_.x, rb->lastPos_.y), b2Rot(rb->lastAngle_));
        const b2Transform& newXf = b->GetTransform();
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
            if (!f->IsSensor()) continue;
            Collider* self = ColliderOf(f);
            std::vector<b2Vec2> samples;
            if (f->GetType() == b2Shape::e_polygon) {
                auto* poly = static_cast<b2PolygonShape*>(f->GetShape());
                samples.push_back(poly->m_centroid);
                for (int i = 0; i < poly->m_count; ++i) samples.push_back(poly->m_vertices[i]);
            } else {
                samples.push_back(b2Vec2(0, 0));
            }
            // The nearest fraction per collider, in the order the library first reported them (a
            // map by address would order equally near hits by where the allocator put them).
            std::vector<std::pair<Collider*, float>> best;
            for (const b2Vec2& s : samples) {
                b2Vec2 p1 = b2Mul(oldXf, s), p2 = b2Mul(newXf, s);
                if (b2DistanceSquared(p1, p2) < 1e-8f) continue;
                struct CB : b2RayCastCallback {
                    b2Fixture* self;
                    std::vector<std::pair<Collider*, float>>* best;
                    float ReportFixture(b2Fixture* other, const b2Vec2&, const b2Vec2&, float fr) override {
                        if (other->GetBody() == self->GetBody()) return -1;
                        if (!FiltersMeet(self->GetFilterData(), other->GetFilterData())) return -1;
                        Collider* c = ColliderOf(other);
                        auto it =
                            std::find_if(best->begin(), best->end(), [c](auto& e) { return e.first == c; });
                        if (it == best->end())
                            best->push_back({c, fr});
                        else if (fr < it->second)
                            it->second = fr;
                        return 1;  // keep going: report everything on the path
                    }
                } cb;
                cb.self = f;
                cb.best = &best;
                world_->RayCast(&cb, p1, p2);
            }
            for (auto& [other, fr] : best) {
                auto key = Impl::Key(self, other);
                auto sw = im.swept.find(key);
                bool recent = sw != im.swept.end() && im.step - sw->second <= 2;
                if (!im.touching.Has(self, other) && !recent) hits.push_back({self, other, fr, rb});
            }
        }
        // Each body's hits nearest first; bodies keep their order of registration.
        std::stable_sort(hits.begin() + first, hits.end(),
                         [](const Impl::Hit& a, const Impl::Hit& b) { return a.fraction < b.fraction; });
    }
}

// Tells both colliders' components of a contact that began or ended.
void PhysicsWorld::Deliver(Collider* a, Collider* b, bool begin) {
    if (!a || !b) return;
    Object& oa = a->object();
    Object& ob = b->object();
    if (begin && (!a->isActiveAndEnabled() || !b->isActiveAndEnabled() || a->fixtures_.empty() ||
                  b->fixtures_.empty()))
        return;
    if (oa.destroyed() || ob.destroyed()) return;
    bool trigger = a->isTrigger || b->isTrigger;
    // A callback may destroy either object at once: each call first checks that both are still
    // there, through references that turn empty when they go.
    const Ref<Object> refA(&oa), refB(&ob);
    auto send = [&](Object& o, Collider& other) {
        for (size_t i = 0; refA && refB && i < o.components().size(); ++i) {
            Component* c = o.components()[i].get();
            if (!c->isActiveAndEnabled()) continue;
            if (trigger)
                begin ? c->OnTriggerEnter(other) : c->OnTriggerExit(other);
            else
                begin ? c->OnCollisionEnter(other) : c->OnCollisionExit(other);
        }
    };
    send(oa, *b);
    if (refA && refB && !ob.destroyed()) send(ob, *a);
}

// Delivers the swept hits, each with its trigger standing where it met the other collider, then
// the contacts the library began and ended during the step.
void PhysicsWorld::DeliverContacts() {
    Impl& im = *impl_;
    if (im.hits.empty() && im.events.empty()) return;  // most steps: nothing began or ended
    std::set<RigidBody*> stuck;
    for (const Impl::Hit& h : im.hits) {
        if (!h.self || !h.other || !h.rb || stuck.count(h.rb)) continue;
        im.swept[Impl::Key(h.self, h.other)] = im.step;
        b2Body* b = h.rb->body_;
        if (!b) continue;
        // The trigger is told of the hit while it stands where it met the other collider; if it
        // stops there (switched off or no longer simulated) it stays, else it goes on to where
        // the step took it.
        Object& o = h.rb->object();
        Vec2 end{b->GetPosition().x, b->GetPosition().y};
        Vec2 at = h.rb->lastPos_ + (end - h.rb->lastPos_) * h.fraction;
        float z = o.position().z;
        o.SetPosition({at.x, at.y, z});
        b->SetTransform(b2Vec2(at.x, at.y), b->GetAngle());
        Deliver(h.self, h.other, true);
        if (!h.rb) continue;  // its object was destroyed by the call
        b = h.rb->body_;
        bool stopped = !b || !h.self || h.self->fixtures_.empty() || h.rb->type != BodyType::Dynamic ||
                       !h.rb->isActiveAndEnabled();
        if (stopped) {
            stuck.insert(h.rb);
        } else if (Distance(o.position().xy(), at) < 1e-5f) {
            o.SetPosition({end.x, end.y, z});
            b->SetTransform(b2Vec2(end.x, end.y), b->GetAngle());
        }
        if (b) h.rb->syncedVersion_ = o.TransformVersion();
    }
    // The step's events are handed over to a list kept for it, so that neither allocates anew
    // each step.
    std::vector<Impl::Event>& events = im.delivering;
    events.swap(im.events);
    im.events.clear();
    for (auto& e : events) {
        if (!e.a || !e.b) continue;
        auto key = Impl::Key(e.a, e.b);
        if (e.begin) {
            im.touching.Add(e.a, e.b);
            auto it = im.swept.find(key);
            if (it != im.swept.end() && im.step - it->second <= 2) continue;  // already told by the sweep
            Deliver(e.a, e.b, true);
        } else {
            im.touching.Remove(e.a, e.b);
            Deliver(e.a, e.b, false);
        }
    }
    events.clear();
    if (im.swept.size() > 256) std::erase_if(im.swept, [&](auto& p) { return im.step - p.second > 2; });
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(Vec2 from, Vec2 to) const {
    std::vector<RaycastHit> out;
    if (!Sane(from) || !Sane(to) || Distance(from, to) < 1e-6f) return out;
    struct CB : b2RayCastCallback {
        std::vector<RaycastHit>* out;
        float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float fr) override {
            out->push_back({ColliderOf(f), {p.x, p.y}, {n.x, n.y}, fr});
            return 1;
        }
    } cb;
    cb.out = &out;
    world_->RayCast(&cb, b2Vec2(from.x, from.y), b2Vec2(to.x, to.y));
    // Equally near hits keep the library's order, the same with every standard library.
    std::stable_sort(out.begin(), out.end(), [](auto& a, auto& b) { return a.fraction < b.fraction; });
    return out;
}

// ---- RigidBody ----

void RigidBody::Awake() {
    PhysicsWorld& pw = engine().physics();
    Affine w = object().WorldMatrix();
    b2BodyDef def;
    def.type = ToB2(type);
    // A body made where no number is sane starts at the origin; the next step moves it to its
    // object as soon as the object stands somewhere real.
    if (PhysicsWorld::Sane(w)) {
        def.position.Set(w.tx, w.ty);
        def.angle = w.RotationDeg() * kDeg2Rad;
    } else {
        pw.Refuse("a body position", object());
    }
    if (PhysicsWorld::Sane(gravityScale)) def.gravityScale = gravityScale;
    if (PhysicsWorld::Sane(linearDamping) && linearDamping >= 0) def.linearDamping = linearDamping;
    if (PhysicsWorld::Sane(angularDamping) && angularDamping >= 0) def.angularDamping = angularDamping;
    def.fixedRotation = fixedRotation;
    def.enabled = false;  // switched on by OnEnable
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    body_ = PhysicsAccess::World(pw).CreateBody(&def);
    appliedType_ = type;
    appliedGravity_ = def.gravityScale;
    bodyScale_ = w.ScaleXY();
    syncedVersion_ = object().TransformVersion();
    pw.impl_->bodies.Add(this);
    pw.impl_->moving.Add(this);
    // The object tells its first body of each move; any other is looked at every step.
    if (!object().movedBody_) object().movedBody_ = this;
    pw.impl_->polled.Add(this);  // until its first step sorts it
    toldMarks_ = &pw.impl_->toldMarks;
    places_ = &pw.impl_->placed;
    // Colliders that woke before their body move onto it.
    for (auto* c : object().GetAll<Collider>())
        if (c->awake()) {
            c->body_ = this;
            if (c->ownBody_) {
                c->DestroyFixtures();
                PhysicsAccess::World(pw).DestroyBody(c->ownBody_);
                pw.impl_->ownBodyColliders.Remove(c);
                c->ownBody_ = nullptr;
            }
            if (c->isActiveAndEnabled()) c->OnEnable();
        }
    UpdateMassData();
}

void RigidBody::OnEnable() {
    if (!body_) return;
    engine().physics().SyncBody(this);
    body_->SetEnabled(simulated_);
}

void RigidBody::OnDisable() {
    if (body_) body_->SetEnabled(false);
}

void RigidBody::OnDestroy() {
    if (!body_) return;
    PhysicsWorld& pw = engine().physics();
    for (auto* c : object().GetAll<Collider>())
        if (c->body_ == this) {
            pw.ForgetCollider(c);
            c->fixtures_.clear();  // destroyed with the body
            c->body_ = nullptr;
        }
    for (auto& h : pw.impl_->hits)
        if (h.rb == this) h.rb = nullptr;
    std::erase_if(pw.impl_->placed, [this](const detail::BodyPlace& p) { return p.body == body_; });
    std::erase_if(pw.impl_->turned, [this](const PhysicsWorld::Impl::Turn& t) { return t.rb == this; });
    // The library destroys the body's joints with it; each knows the hinge that made it.
    for (b2JointEdge* je = body_->GetJointList(); je; je = je->next)
        if (auto* j = reinterpret_cast<HingeJoint*>(je->joint->GetUserData().pointer)) {
            j->joint_ = nullptr;
            j->a_ = j->b_ = nullptr;
        }
    pw.impl_->bodies.Remove(this);
    pw.impl_->polled.Remove(this);
    pw.impl_->moving.Remove(this);
    told_ = false;  // its mark goes when the list closes its place
    if (object().movedBody_ == this) object().movedBody_ = nullptr;
    PhysicsAccess::World(pw).DestroyBody(body_);
    body_ = nullptr;
}

void RigidBody::SetType(BodyType t) {
    type.value_ = t;  // applied here, so the world need not look for it
    appliedType_ = t;
    placedVersion_ = 0;  // a dynamic body is not placed straight (see PlaceAt)
    Tell();
    if (body_ && movingSlot_ == kNoSlot) ListMoving();
    if (body_ && body_->GetType() != ToB2(t)) {
        body_->SetType(ToB2(t));
        if (t == BodyType::Dynamic && densityMass_ != mass) UpdateMassData();
        body_->SetAwake(true);
    }
}

void RigidBody::SetSimulated(bool on) {
    simulated_ = on;
    if (body_ && isActiveAndEnabled()) {
        if (on) engine().physics().SyncBody(this);
        body_->SetEnabled(on);
    }
}

void RigidBody::SetGravityScale(float g) {
    if (!PhysicsWorld::Sane(g)) {
        engine().physics().Refuse("a gravity scale", object());
        return;
    }
    gravityScale.value_ = g;
    if (body_) {
        body_->SetGravityScale(g);
        appliedGravity_ = g;
        body_->SetAwake(true);
    }
}

void RigidBody::SetMass(float m) {
    if (!PhysicsWorld::Sane(m) || m < 0) {
        engine().physics().Refuse("a mass", object());
        return;
    }
    mass = m;
    UpdateMassData();
}

void RigidBody::UpdateMassData() {
    if (!body_) return;
    if (!PhysicsWorld::Sane(mass) || mass < 0) mass = 1;  // set on the field itself
    // Shapes coming or going move the centre of mass; the body keeps the velocity it had, not a
    // share of its spin turned into sideways speed.
    b2Vec2 v = body_->GetLinearVelocity();
    float area = 0;
    for (b2Fixture* f = body_->GetFixtureList(); f; f = f->GetNext()) {
        b2MassData md;
        f->GetShape()->ComputeMass(&md, 1);
        area += md.mass;
    }
    densityMass_ = -1;
    if (area > 1e-9f) {
        for (b2Fixture* f = body_->GetFixtureList(); f; f = f->GetNext()) f->SetDensity(mass / area);
        body_->ResetMassData();
        densityMass_ = mass;
    } else if (body_->GetType() == b2_dynamicBody) {
        b2MassData md;
        md.mass = mass;
        md.center.SetZero();
        md.I = mass * 0.05f;
        body_->SetMassData(&md);
    }
    body_->SetLinearVelocity(v);
}

Vec2 RigidBody::velocity() const {
    if (!body_) return {};
    b2Vec2 v = body_->GetLinearVelocity();
    return {v.x, v.y};
}
void RigidBody::ListMoving() {
    engine().physics().impl_->moving.Add(this);
}
void RigidBody::SetVelocity(Vec2 v) {
    if (!body_) return;
    if (!PhysicsWorld::Sane(v)) [[unlikely]]
        return (void)Checked(v, "a velocity");
    body_->SetLinearVelocity(b2Vec2(v.x, v.y));
    if (movingSlot_ == kNoSlot) ListMoving();
}
float RigidBody::angularVelocity() const {
    return body_ ? body_->GetAngularVelocity() * kRad2Deg : 0;
}
void RigidBody::SetAngularVelocity(float d) {
    if (!body_) return;
    if (!PhysicsWorld::Sane(d * kDeg2Rad)) [[unlikely]]
        return (void)Checked({d * kDeg2Rad, 0}, "an angular velocity");
    body_->SetAngularVelocity(d * kDeg2Rad);
    if (movingSlot_ == kNoSlot) ListMoving();
}
void RigidBody::AddImpulse(Vec2 j) {
    if (body_ && Checked(j, "an impulse")) body_->ApplyLinearImpulseToCenter(b2Vec2(j.x, j.y), true);
}
void RigidBody::AddImpulseAt(Vec2 j, Vec2 p) {
    if (body_ && Checked(j, "an impulse") && Checked(p, "an impulse point"))
        body_->ApplyLinearImpulse(b2Vec2(j.x, j.y), b2Vec2(p.x, p.y), true);
}
void RigidBody::AddTorqueImpulse(float t) {
    if (body_ && Checked({t, 0}, "a torque")) body_->ApplyAngularImpulse(t, true);
}
void RigidBody::AddForce(Vec2 f) {
    if (body_ && Checked(f, "a force")) body_->ApplyForceToCenter(b2Vec2(f.x, f.y), true);
}
bool RigidBody::Checked(Vec2 v, const char* what) {
    return PhysicsWorld::Sane(v) || engine().physics().Refuse(what, object());
}
void RigidBody::MovePosition(Vec2 p) {
    if (type == BodyType::Kinematic) {
        hasMoveTarget_ = true;
        moveTarget_ = p;
        Tell();
    } else {
        object().SetPosition({p.x, p.y, object().position().z});
    }
}
void RigidBody::MoveRotation(float deg) {
    if (type == BodyType::Kinematic) {
        hasRotTarget_ = true;
        rotTarget_ = deg;
        Tell();
    } else {
        object().SetRotation(deg);
    }
}
Vec2 RigidBody::bodyPosition() const {
    if (!body_) return object().position().xy();
    return {body_->GetPosition().x, body_->GetPosition().y};
}
float RigidBody::bodyRotation() const {
    return body_ ? body_->GetAngle() * kRad2Deg : object().rotation();
}

// Handed straight to the body under what the step's look at the object would find for a turn in
// place: a top-level object that is not mirrored and stands where its body is (nothing moved it
// since the body was last synced with it), the first body on it, dynamic and applied so, with only
// trigger shapes, no move request or sweep.
void RigidBody::TurnTo(float deg) {
    Object& o = object();
    if (!body_ || o.parent_ || o.movedBody_ != this || o.version_ != syncedVersion_ ||
        appliedType_ != BodyType::Dynamic || type.value_ != appliedType_ || sweepTriggers.value_ ||
        hasMoveTarget_ || hasRotTarget_ || gravityScale.value_ != appliedGravity_ ||
        !ScaledAsBuilt(o.transform_) || !PhysicsWorld::Sane(deg) || !(std::fabs(deg) <= 180) ||
        !body_->IsEnabled() || !onlyTriggers()) {
        o.SetRotation(deg);
        return;
    }
    o.FollowBody(o.transform_.localPosition, deg);
    syncedVersion_ = o.version_;
    engine().physics().impl_->turned.push_back({this, deg * kDeg2Rad, o.version_});
}

void RigidBody::PlaceThroughObject(Vec2 p, float deg) {
    object().SetPosition({p.x, p.y, object().localPosition().z});
    object().SetRotation(deg);
}

// ---- Collider ----

bool RigidBody::onlyTriggers() const {
    if (!body_ || !body_->GetFixtureList()) return false;
    for (b2Fixture* f = body_->GetFixtureList(); f; f = f->GetNext())
        if (!f->IsSensor()) return false;
    return true;
}

b2Body* Collider::TargetBody() const {
    return body_ ? body_->body_ : ownBody_;
}

void Collider::Awake() {
    body_ = object().Get<RigidBody>();
    if (body_ && !body_->body_) body_ = nullptr;  // its body wakes later and takes this collider
    if (!body_ && !object().Get<RigidBody>()) {
        PhysicsWorld& pw = engine().physics();
        Affine w = object().WorldMatrix();
        b2BodyDef def;
        def.type = b2_kinematicBody;
        if (PhysicsWorld::Sane(w)) {
            def.position.Set(w.tx, w.ty);
            def.angle = w.RotationDeg() * kDeg2Rad;
        } else {
            pw.Refuse("a collider position", object());
        }
        ownBody_ = PhysicsAccess::World(pw).CreateBody(&def);
        ownScale_ = w.ScaleXY();
        ownSynced_ = object().TransformVersion();
        pw.impl_->ownBodyColliders.Add(this);
    }
}

// A collider's first shapes are built at the next step, so that settings made right after it was
// added (size, offset, trigger) are the ones that count. Switched on again later, it builds at
// once: a shot switches its trigger on and pushes the body in the same breath.
void Collider::OnEnable() {
    if (builtOnce_ && TargetBody()) {
        Rebuild();
        return;
    }
    engine().physics().impl_->pendingBuild.Add(this);
}

void Collider::OnDisable() {
    if (!engine().physics().impl_) return;
    engine().physics().impl_->pendingBuild.Remove(this);
    engine().physics().ForgetCollider(this);
    DestroyFixtures();
}

void Collider::OnDestroy() {
    PhysicsWorld& pw = engine().physics();
    pw.impl_->pendingBuild.Remove(this);
    pw.ForgetCollider(this);
    DestroyFixtures();
    if (ownBody_) {
        pw.impl_->ownBodyColliders.Remove(this);
        PhysicsAccess::World(pw).DestroyBody(ownBody_);
        ownBody_ = nullptr;
    }
}

void Collider::SetTrigger(bool t) {
    isTrigger = t;
    for (b2Fixture* f : fixtures_) f->SetSensor(t);
}

namespace {
// A body's shapes changed: its densities are to be set anew (a collider's own body has none).
void ShapesChanged(b2Body* b) {
    if (auto* rb = reinterpret_cast<RigidBody*>(b->GetUserData().pointer)) PhysicsAccess::ShapesChanged(*rb);
}
}  // namespace

void Collider::DestroyFixtures() {
    b2Body* b = TargetBody();
    if (b && !fixtures_.empty()) ShapesChanged(b);
    if (b)
        for (b2Fixture* f : fixtures_) b->DestroyFixture(f);
    fixtures_.clear();
    if (body_) body_->UpdateMassData();
}

void Collider::Rebuild() {
    b2Body* b = TargetBody();
    if (!b) return;
    DestroyFixtures();
    Affine w = object().WorldMatrix();
    Vec2 s = w.ScaleXY();
    // A collider without a sane frame has no shapes until it is rebuilt in one.
    if (!PhysicsWorld::Sane(w)) {
        engine().physics().Refuse("a collider frame", object());
        return;
    }
    if (ownBody_) {
        ownBody_->SetTransform(b2Vec2(w.tx, w.ty), w.RotationDeg() * kDeg2Rad);
        ownScale_ = s;
        ownSynced_ = object().TransformVersion();
    }
    area_ = 0;
    builtOnce_ = true;
    CreateShapes(b, Affine::TRS({}, 0, s));
    if (body_) body_->UpdateMassData();
}

bool Collider::ShapeSane(std::initializer_list<Vec2> points, float extent) {
    bool ok = PhysicsWorld::Sane(extent) && extent > 0;
    for (Vec2 p : points) ok = ok && PhysicsWorld::Sane(p);
    return ok || engine().physics().Refuse("a collider size", object());
}

void Collider::AddFixture(b2Body* body, const void* shape) {
    b2FixtureDef def;
    def.shape = static_cast<const b2Shape*>(shape);
    def.density = 1;
    def.friction = friction;
    def.restitution = restitution;
    def.isSensor = isTrigger;
    def.filter.categoryBits = category;
    def.filter.maskBits = mask;
    def.filter.groupIndex = static_cast<int16>(groupIndex);
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    fixtures_.push_back(body->CreateFixture(&def));
    ShapesChanged(body);
}

void BoxCollider::CreateShapes(b2Body* body, const Affine& toBody) {
    Affine local = toBody * Affine::TRS(offset, angle, {1, 1});
    Vec2 h = size * 0.5f;
    b2Vec2 v[4];
    Vec2 corners[4] = {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}};
    for (int i = 0; i < 4; ++i) corners[i] = local.Apply(corners[i]);
    // Box2D welds corners closer than half its linear slop and asserts on what is left, so a
    // box needs both sides clear of that.
    float shortest = std::min(Distance(corners[0], corners[1]), Distance(corners[1], corners[2]));
    if (!ShapeSane({corners[0], corners[1], corners[2], corners[3]}, shortest - b2_linearSlop)) return;
    for (int i = 0; i < 4; ++i) v[i].Set(corners[i].x, corners[i].y);
    b2PolygonShape shape;
    shape.Set(v, 4);
    area_ = std::fabs(size.x * size.y * toBody.Det());
    AddFixture(body, &shape);
}

void CircleCollider::CreateShapes(b2Body* body, const Affine& toBody) {
    b2CircleShape shape;
    Vec2 c = toBody.Apply(offset);
    if (!ShapeSane({c}, radius * toBody.Scale())) return;
    shape.m_p.Set(c.x, c.y);
    shape.m_radius = radius * toBody.Scale();
    area_ = 3.14159265f * shape.m_radius * shape.m_radius;
    AddFixture(body, &shape);
}

void EdgeCollider::CreateShapes(b2Body* body, const Affine& toBody) {
    for (size_t i = 1; i < points.size(); ++i) {
        Vec2 a = toBody.Apply(points[i - 1] + offset), b = toBody.Apply(points[i] + offset);
        if (!ShapeSane({a, b}, 1)) return;
        if (Distance(a, b) < b2_linearSlop) continue;
        b2EdgeShape shape;
        shape.SetTwoSided(b2Vec2(a.x, a.y), b2Vec2(b.x, b.y));
        AddFixture(body, &shape);
    }
}

// ---- HingeJoint ----

void HingeJoint::Start() {
    Create();
}

void HingeJoint::OnEnable() {
    if (!joint_ && started_once_) Create();
}

void HingeJoint::OnDisable() {
    DestroyJoint();
}

void HingeJoint::OnDestroy() {
    DestroyJoint();
}

void HingeJoint::Create() {
    started_once_ = true;
    DestroyJoint();
    auto* own = object().Get<RigidBody>();
    RigidBody* other = connectedBody.get();
    if (!own || !other || !PhysicsAccess::Body(*own) || !PhysicsAccess::Body(*other)) return;
    PhysicsWorld& pw = engine().physics();
    pw.SyncBody(own);
    pw.SyncBody(other);
    Affine w = object().WorldMatrix();
    Vec2 p = w.Apply(anchor);
    if (!PhysicsWorld::Sane(p) || !PhysicsWorld::Sane(lowerAngle * kDeg2Rad) ||
        !PhysicsWorld::Sane(upperAngle * kDeg2Rad)) {
        pw.Refuse("a joint anchor", object());
        return;
    }
    b2RevoluteJointDef def;
    def.Initialize(PhysicsAccess::Body(*other), PhysicsAccess::Body(*own), b2Vec2(p.x, p.y));
    def.collideConnected = false;
    def.enableLimit = useLimits;
    // A mirrored limb bends the other way.
    float lo = lowerAngle, hi = upperAngle;
    if (w.Det() < 0) lo = -upperAngle, hi = -lowerAngle;
    def.lowerAngle = lo * kDeg2Rad;
    def.upperAngle = hi * kDeg2Rad;
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    joint_ = PhysicsAccess::World(pw).CreateJoint(&def);
    a_ = PhysicsAccess::Body(*other);
    b_ = PhysicsAccess::Body(*own);
}

void HingeJoint::DestroyJoint() {
    if (joint_) PhysicsAccess::World(engine().physics()).DestroyJoint(joint_);
    joint_ = nullptr;
    a_ = b_ = nullptr;
}

}  // namespace eng
