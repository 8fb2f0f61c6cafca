#pragma once
// 2D physics components over Box2D. The game sees bodies, colliders and joints as components;
// Box2D itself stays inside the engine: the library's types appear here only in private members,
// and platform code reaches them through platform/PhysicsInternal.h.
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

#include "platform/Object.h"

class b2World;
class b2Body;
class b2Fixture;
class b2Joint;

namespace eng {

class PhysicsWorld;

enum class BodyType { Static, Kinematic, Dynamic };

namespace detail {
inline unsigned bodySettingsVersion = 1;  // counts assignments to bodies' setting fields
// Two scales nearer than this in each direction are the same to a body's shapes.
inline constexpr float kSameScale = 1e-4f;
// A place handed to a body for the next step (RigidBody::PlaceAt), the angle in radians.
struct BodyPlace {
    b2Body* body;
    float x, y, angle;
};
}  // namespace detail

// A body's setting that scripts may also assign as a plain field on a live body: each assignment
// is counted, so that the world looks through every body for the change only at a step after one.
template <class T>
class BodySetting {
public:
    BodySetting(T v) : value_(v) {}
    BodySetting(const BodySetting&) = default;
    BodySetting& operator=(T v) {
        value_ = v;
        ++detail::bodySettingsVersion;
        return *this;
    }
    BodySetting& operator=(const BodySetting& o) { return *this = o.value_; }
    operator T() const { return value_; }

private:
    friend class RigidBody;
    T value_;
};

class RigidBody : public Component {
public:
    // Scene settings (read when the body is created, at Awake).
    BodySetting<BodyType> type = BodyType::Dynamic;
    float mass = 1;  // the body's total mass; colliders share it by area
    BodySetting<float> gravityScale = 1.0f;
    float linearDamping = 0;
    float angularDamping = 0.05f;
    bool fixedRotation = false;
    // Sweeps the path of its trigger colliders every step, so that a fast trigger cannot pass
    // through a thin collider between two steps.
    BodySetting<bool> sweepTriggers = false;

    void SetType(BodyType t);
    BodyType GetType() const { return type; }
    bool isKinematic() const { return type == BodyType::Kinematic; }
    void SetKinematic(bool k) { SetType(k ? BodyType::Kinematic : BodyType::Dynamic); }
    // The engine's "simulated" switch: a body that is not simulated takes part in nothing.
    void SetSimulated(bool on);
    bool simulated() const { return simulated_; }
    void SetGravityScale(float g);
    void SetMass(float m);
    Vec2 velocity() const;
    void SetVelocity(Vec2 v);
    float angularVelocity() const;  // degrees per second
    void SetAngularVelocity(float degPerSec);
    void AddImpulse(Vec2 impulse);  // at the centre of mass
    void AddImpulseAt(Vec2 impulse, Vec2 worldPoint);
    void AddTorqueImpulse(float torque);
    void AddForce(Vec2 force);
    // Position and rotation requests: a kinematic body travels there during the next step.
    void MovePosition(Vec2 p);
    void MoveRotation(float deg);
    Vec2 bodyPosition() const;
    float bodyRotation() const;
    // Places the object at p turned deg, as its SetPosition and SetRotation do, and hands the place
    // to the body straight away for the next step: for a kinematic or static body placed anew
    // before every step (a puppet's limb). Any other body is placed through its object.
    void PlaceAt(Vec2 p, float deg);
    // Turns the object to deg where it stands, as its SetRotation does, and hands the turn to the
    // body straight away for the next step: for a dynamic body with only trigger shapes turned
    // before every step (a projectile along its path). Any other body is turned through its object.
    void TurnTo(float deg);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsWorld;
    friend class Collider;
    friend class Object;
    friend struct PhysicsAccess;
    void UpdateMassData();
    // The mass the shapes' densities were last set for, -1 once the shapes changed since: made
    // dynamic again with the same shapes and mass, the library's own reckoning gives it already.
    float densityMass_ = -1;
    bool onlyTriggers() const;
    bool Checked(Vec2 v, const char* what);
    b2Body* body_ = nullptr;
    bool turning_ = false;
    bool flagged_ = false;  // in the world's list of bodies to look at after this step
    bool told_ = false;     // in the world's list of bodies told of a change before the next step
    void Tell();            // notes a change for the next step to look at
    void Mark();
    std::vector<uint64_t>* toldMarks_ = nullptr;        // the world's, which outlives its bodies
    std::vector<detail::BodyPlace>* places_ = nullptr;  // the world's places for the next step
    void PlaceThroughObject(Vec2 p, float deg);
    // The object's scale is positive and the one the shapes were built for: the body stands as its
    // object does, with nothing to mirror or rebuild.
    bool ScaledAsBuilt(const Transform& t) const {
        return t.localScale.x > 0 && t.localScale.y > 0 &&
               std::fabs(bodyScale_.x - t.localScale.x) < detail::kSameScale &&
               std::fabs(bodyScale_.y - t.localScale.y) < detail::kSameScale;
    }
    // The object's transform version and the setting fields' count after the last PlaceAt that
    // went straight to the body: while both stand, the next one may too (see PlaceAt).
    unsigned placedVersion_ = 0, placedSettings_ = 0;
    float savedOmega_ = 0;
    float turnOmega_ = 0;  // the spin of a turn in place for the coming step
    bool simulated_ = true;
    bool hasMoveTarget_ = false, hasRotTarget_ = false;
    Vec2 moveTarget_;
    float rotTarget_ = 0;
    Vec2 bodyScale_{1, 1};  // signed world scale when the shapes were built
    unsigned syncedVersion_ = 0;
    // The type and gravity scale the body has now, kept here so that noticing a change of the
    // public fields does not read the library's body every step.
    BodyType appliedType_ = BodyType::Dynamic;
    float appliedGravity_ = 1;
    Vec2 lastPos_;  // for the trigger sweep
    float lastAngle_ = 0;
    size_t slot_ = static_cast<size_t>(-1);        // place in the world's list of bodies
    size_t polledSlot_ = static_cast<size_t>(-1);  // and in its list of those looked at every step
    size_t movingSlot_ = static_cast<size_t>(-1);  // and in its list of those that may move in one
    void ListMoving();
};

class Collider : public Component {
public:
    bool isTrigger = false;
    Vec2 offset;
    float friction = 0.6f;
    float restitution = 0;
    // Collision filtering: colliders of one fighter share a negative group and never touch.
    int groupIndex = 0;
    unsigned short category = 1;
    unsigned short mask = 0xFFFF;

    void SetTrigger(bool t);
    // Box2D shape(s) in the body's frame; rebuilt when the collider is switched on.
    RigidBody* attachedBody() const { return body_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Rebuild();

protected:
    float Area() const { return area_; }
    float area_ = 0;

private:
    friend class PhysicsWorld;
    friend class RigidBody;
    friend class BoxCollider;
    friend class CircleCollider;
    friend class EdgeCollider;
    virtual void CreateShapes(b2Body* body, const Affine& toBody) = 0;
    void AddFixture(b2Body* body, const void* shape);  // shape is a b2Shape*
    // Whether a shape's points are sane and its extent positive; refuses (and logs) otherwise.
    bool ShapeSane(std::initializer_list<Vec2> points, float extent);
    void DestroyFixtures();
    b2Body* TargetBody() const;
    RigidBody* body_ = nullptr;
    b2Body* ownBody_ = nullptr;  // a collider on an object without a body moves with the object
    bool builtOnce_ = false;
    unsigned ownSynced_ = 0;
    Vec2 ownScale_{1, 1};
    std::vector<b2Fixture*> fixtures_;
    // Places in the world's lists of colliders with a body of their own and of colliders to build.
    size_t ownSlot_ = static_cast<size_t>(-1), pendingSlot_ = static_cast<size_t>(-1);
};

class BoxCollider : public Collider {
public:
    Vec2 size{1, 1};
    float angle = 0;  // degrees, in the object's frame

private:
    void CreateShapes(b2Body* body, const Affine& toBody) override;
};

class CircleCollider : public Collider {
public:
    float radius = 0.5f;

private:
    void CreateShapes(b2Body* body, const Affine& toBody) override;
};

class EdgeCollider : public Collider {
public:
    std::vector<Vec2> points{{-0.5f, 0}, {0.5f, 0}};

private:
    void CreateShapes(b2Body* body, const Affine& toBody) override;
};

// A pin between this object's body and another body, with angle limits (ragdoll joints).
class HingeJoint : public Component {
public:
    Ref<RigidBody> connectedBody;
    Vec2 anchor;  // in this object's frame
    bool useLimits = true;
    float lowerAngle = -45, upperAngle = 45;  // degrees, as authored (mirrored objects flip them)

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Create();

private:
    friend class PhysicsWorld;
    friend class RigidBody;
    void DestroyJoint();
    b2Joint* joint_ = nullptr;
    bool started_once_ = false;
    b2Body* a_ = nullptr;
    b2Body* b_ = nullptr;
};

struct RaycastHit {
    Collider* collider = nullptr;
    Vec2 point;
    Vec2 normal;
    float fraction = 0;
};

class PhysicsWorld {
public:
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    Vec2 gravity{0, -9.81f};
    // The 3D gravity setting, which the trajectory preview reads.
    Vec3 gravity3D{0, -9.81f, 0};
    int velocityIterations = 8, positionIterations = 3;

    void SetGravity(Vec2 g);
    // One fixed step: sync bodies from transforms, step, sync transforms, sweep, dispatch contacts.
    void Step(float dt);
    std::vector<RaycastHit> RaycastAll(Vec2 from, Vec2 to) const;
    size_t BodyCount() const;
    // The library's step is timed only when asked: two clock reads a step weigh on a short frame.
    void TimeLibrarySteps(bool on) { timeLibrary_ = on; }
    // Time spent in the physics library for its timed steps, accumulated (milliseconds): placing
    // the bodies scripts moved, then the step itself.
    double libraryStepMs() const { return libraryStepMs_; }
    // The library's own profile of its last step (its stage timers); off by default, as the clock
    // reads cost more than the game ever needed from it.
    static void SetLibraryTiming(bool on);
    float libraryProfileStepMs() const;
    // How many pairs the library's broad phase can hold; its buffer never shrinks, so this is the
    // most it ever held (the engine keeps pairs that cannot touch out of it).
    size_t LibraryPairCapacity() const;
    // Contacts the library keeps now (pairs whose boxes overlap and that may touch).
    size_t LibraryContactCount() const;

    // Destroyed bodies must leave every pending contact.
    void ForgetCollider(Collider* c);
    // Puts a body where its object stands now (before joints are made, for instance).
    void SyncBody(RigidBody* rb);
    // Builds the shapes of colliders switched on since the last step (done by Step itself).
    void BuildPending();

    // Box2D asserts, and so aborts the process, on a non-finite or runaway number. Every value
    // handed to it is checked against these first; a refused call is skipped, and the first
    // refusal of each kind is logged with the object's name.
    static constexpr float kLimit = 1e6f;  // world units, units per second, radians, sizes
    // One comparison refuses both kinds of non-finite number: a NaN compares false, and an
    // infinity is out of range.
    static bool Sane(float v) { return std::fabs(v) <= kLimit; }
    static bool Sane(Vec2 v) { return Sane(v.x) && Sane(v.y); }
    static bool Sane(const Affine& w);
    bool Refuse(const char* what, const Object& o);

private:
    friend class RigidBody;
    friend class Collider;
    friend class HingeJoint;
    friend struct PhysicsAccess;
    struct Impl;
    // The steps of Step, in their order.
    void PushPoses(float dt);
    void TurnInPlace(RigidBody* rb, float angle, float dt);
    static void TurnBy(RigidBody* rb, float angle, float dt);
    void StepLibrary(float dt);
    void PullPoses();
    void SweepFastTriggers();
    void DeliverContacts();
    void Deliver(Collider* a, Collider* b, bool begin);
    std::unique_ptr<b2World> world_;
    std::unique_ptr<Impl> impl_;
    double libraryStepMs_ = 0;
    bool timeLibrary_ = false;
};

// Inline, for a puppet's limbs placed every step: what the step's look at the object would find
// to hand on is known here for a top-level object that is not mirrored, the first body on it, not
// dynamic (a dynamic one may turn instead), with no move request, sweep or unapplied type. Where
// the step began is looked back at only for a sweeping body, which is not placed so.
// Once a body has been placed so, the same holds while its object is not moved, scaled or given a
// parent in another way (its transform version) and no body's setting field is assigned; SetType
// forgets it. What may change without either is looked at every time.
inline void RigidBody::PlaceAt(Vec2 p, float deg) {
    Object& o = object();
    if (!body_ || o.movedBody_ != this || hasMoveTarget_ || hasRotTarget_ || !PhysicsWorld::Sane(p) ||
        !(std::fabs(deg) <= 180))
        return PlaceThroughObject(p, deg);
    if (o.version_ != placedVersion_ || detail::bodySettingsVersion != placedSettings_) {
        if (o.parent_ || appliedType_ == BodyType::Dynamic || type.value_ != appliedType_ ||
            sweepTriggers.value_ || !ScaledAsBuilt(o.transform_))
            return PlaceThroughObject(p, deg);
        placedSettings_ = detail::bodySettingsVersion;
    }
    o.FollowBody({p.x, p.y, o.transform_.localPosition.z}, deg);
    syncedVersion_ = placedVersion_ = o.version_;
    places_->push_back({body_, p.x, p.y, deg * kDeg2Rad});
}

}  // namespace eng
