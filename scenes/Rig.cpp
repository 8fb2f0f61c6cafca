// The fighters: bones, pictures, colliders, ragdoll joints and animations of the stick figures.
// All numbers are in the fighter's own units (scale 1, hips at the origin, facing +x); the scene
// places fighters at kFighterScale, where the soles end up 1.17 world units below the hips, on the
// top of a 0.6-thick platform whose centre is kRootAbovePlatform below the hips.
#include "scenes/Rig.h"

#include <cmath>
#include <memory>
#include <string>

#include "duel/BowString.h"
#include "platform/Engine.h"
#include "platform/Wiring.h"
#include "scenes/ArtFighters.h"
#include "scenes/ArtShapes.h"

namespace art {

using namespace eng;
using palette::kWhite;

unsigned short MaskFor(Layer category) {
    switch (category) {
        case kWorld:
            return kWorld | kPlayerBody | kEnemyBody | kPlayerProjectile | kEnemyProjectile;
        case kPlayerBody:
            return kWorld | kEnemyProjectile;
        case kEnemyBody:
            return kWorld | kPlayerProjectile;
        case kPlayerProjectile:
            return kWorld | kEnemyBody | kCollectable;
        case kEnemyProjectile:
            return kWorld | kPlayerBody | kCollectable | kShield;
        case kCollectable:
            return kPlayerProjectile | kEnemyProjectile;
        case kShield:
            return kEnemyProjectile;
    }
    return 0xFFFF;
}

namespace {

// The draw: the bow code sets layer 1's weight to the pull's distance from the grip over
// kFullDrawDistance, so the weight is already kRestWeight when an arrow is nocked at no pull. The
// finger goes from kFingerFrom (weight 0) to kFingerFull (weight 1) so that at kRestWeight it sits
// exactly on the string's rest and at full draw the hand is by the chin, within the arm's reach.
constexpr float kRestWeight = -kStringRest.x * kFighterScale / kFullDrawDistance;
constexpr float kFingerFull = -1.7f;
constexpr float kFingerFrom = (kStringRest.x - kRestWeight * kFingerFull) / (1 - kRestWeight);

// Masses (about 8 in all): an arrow's momentum knocks a head or an arm clearly, the torso less,
// and a struck body is thrown back without flying far off its platform.
constexpr float kMassBody = 3.0f, kMassHead = 0.9f, kMassLeg = 1.2f, kMassUpperArm = 0.45f,
                kMassForearm = 0.35f, kMassBow = 0.3f;

// ---- building blocks ----

Object* Part(Object& parent, const std::string& name, Vec2 pos, float rot = 0) {
    Object* o = parent.AddChild(name);
    o->SetLocalPosition(pos);
    o->SetLocalRotation(rot);
    return o;
}

PictureRenderer* Draw(Object& o, PictureRef pic, int order) {
    auto* r = o.Add<PictureRenderer>();
    r->picture = std::move(pic);
    r->sortingOrder = order;
    return r;
}

RigidBody* LimbBody(Object& o, float mass) {
    auto* rb = o.Add<RigidBody>();
    rb->type = BodyType::Kinematic;
    rb->mass = mass;
    rb->linearDamping = 0.1f;
    rb->angularDamping = 0.8f;
    return rb;
}

template <class C>
C* Solid(Object& o, Layer layer, int group) {
    auto* c = o.Add<C>();
    c->category = layer;
    c->mask = MaskFor(layer);
    c->groupIndex = group;
    c->friction = 0.8f;
    return c;
}

void Hinge(Object& o, RigidBody* to, Vec2 anchor, bool limits, float lo, float hi) {
    auto* j = o.Add<HingeJoint>();
    j->connectedBody = to;
    j->anchor = anchor;
    j->useLimits = limits;
    j->lowerAngle = lo;
    j->upperAngle = hi;
}

// Two-bone reach in the plane of the shoulder's parent: the arm's rotations that put the end of
// the forearm on target. The elbow always bends to the same side of the line from the shoulder to
// the hand, turned from it toward the bow's up side: with the arrow passing above the shoulder
// that is up and forward when the hand rests on the string and back, like an archer's, at full
// draw, and it never flips over on the way.
void Reach(Vec2 shoulder, Vec2 target, Vec2 aim, Vec2 up, float l1, float l2, float& upperDeg,
           float& foreDeg) {
    Vec2 d = target - shoulder;
    float r = d.Length();
    float a = r > 1e-5f ? std::atan2(d.y, d.x) : std::atan2(up.y, up.x);
    r = Clamp(r, std::fabs(l1 - l2) + 1e-3f, l1 + l2 - 1e-3f);
    float c = Clamp((l1 * l1 + r * r - l2 * l2) / (2 * l1 * r), -1, 1);
    float side = Cross(aim, up) >= 0 ? 1.0f : -1.0f;
    float ua = a + side * std::acos(c);
    Vec2 elbow = shoulder + Vec2{std::cos(ua), std::sin(ua)} * l1;
    Vec2 f = shoulder + Vec2{std::cos(a), std::sin(a)} * r - elbow;
    upperDeg = ua * kRad2Deg;
    foreDeg = std::atan2(f.y, f.x) * kRad2Deg - upperDeg;
}

ClipPtr Clip(AnimationClip c) {
    return std::make_shared<const AnimationClip>(std::move(c));
}

}  // namespace

void DrawArmReach::Start() {
    REQUIRE_WIRED(animator);
    const auto& order = object().components();
    auto at = [&](const Component* c) {
        for (size_t i = 0; i < order.size(); ++i)
            if (order[i].get() == c) return i;
        return order.size();
    };
    if (&animator->object() != &object() || at(animator.get()) > at(this))
        WiringFault(*this, "animator added before it on the same object (it corrects the animator's pose)");
}

void DrawArmReach::Solve() {
    Object* upper = this->upper.get();
    Object* forearm = this->forearm.get();
    Object* target = this->target.get();
    Object* aimFrame = this->aimFrame.get();
    Object* rest = this->rest.get();
    if (!upper || !forearm || !target || !aimFrame || upper->destroyed() || target->destroyed()) return;
    if (this->animator && !this->animator->isActiveAndEnabled()) return;
    if (auto* rb = upper->Get<RigidBody>(); rb && rb->GetType() == BodyType::Dynamic) return;
    Object* frame = upper->parent();
    if (!frame) return;
    // Until the pull brings the finger past the string's rest, the hand holds the string there.
    Object* goal = target;
    if (rest && aimFrame->InverseTransformPoint(rest->position().xy()).x <
                    aimFrame->InverseTransformPoint(target->position().xy()).x)
        goal = rest;
    Vec2 t = frame->InverseTransformPoint(goal->position().xy());
    Vec2 o = frame->InverseTransformPoint(aimFrame->TransformPoint({0, 0}));
    Vec2 up = frame->InverseTransformPoint(aimFrame->TransformPoint({0, 1})) - o;
    Vec2 aim = frame->InverseTransformPoint(aimFrame->TransformPoint({1, 0})) - o;
    float ud = 0, fd = 0;
    Reach(upper->localPosition().xy(), t, aim, up, upperLength, forearmLength, ud, fd);
    if (std::fabs(upper->localRotation() - ud) > 1e-4f) upper->SetLocalRotation(ud);
    if (std::fabs(forearm->localRotation() - fd) > 1e-4f) forearm->SetLocalRotation(fd);
}

FighterRig BuildFighter(Object& root, const FighterLook& look, int collisionGroup) {
    FighterRig rig;
    rig.root = &root;
    const bool player = look.side == Side::Player;
    const bool archer = look.weapon == Weapon::Bow;
    const std::string tag = player ? "Player" : "Enemy";
    const Layer layer = player ? kPlayerBody : kEnemyBody;
    const int group = collisionGroup > 0 ? -collisionGroup : (collisionGroup == 0 ? -1 : collisionGroup);
    const int o = kOrderFighter;
    root.tag = tag;

    // The standing body: one upright box from the soles to the top of the head.
    auto* rootBody = root.Add<RigidBody>();
    rootBody->type = BodyType::Dynamic;
    rootBody->mass = 5;
    rootBody->fixedRotation = true;
    auto* stand = root.Add<BoxCollider>();
    stand->size = {1.3f, kHeadTop - kSole};
    stand->offset = {0.05f, (kHeadTop + kSole) / 2};
    stand->category = layer;
    stand->mask = kWorld;  // stands on platforms; projectiles pass it and meet the limbs
    stand->groupIndex = group;
    stand->friction = 1;

    // Torso: the core of the ragdoll.
    rig.body = Part(root, "Body", {0, 0});
    rig.body->tag = tag;
    Object* torso = Part(*rig.body, "Torso", {0, 0});
    Draw(*torso, TorsoPicture(look), o + 3);
    auto gearBack = std::make_shared<Picture>(), gearFront = std::make_shared<Picture>();
    AddGear(*gearBack, *gearFront, look);
    if (!gearBack->shapes.empty()) Draw(*Part(*rig.body, "GearBack", {0, 0}), gearBack, o + 0);
    if (!gearFront->shapes.empty()) Draw(*Part(*rig.body, "GearFront", {0, 0}), gearFront, o + 5);
    RigidBody* bodyRb = LimbBody(*rig.body, kMassBody);
    auto* bodyBox = Solid<BoxCollider>(*rig.body, layer, group);
    bodyBox->size = {0.66f, kNeck.y - kHip + 0.2f};
    bodyBox->offset = {0.03f, (kNeck.y + kHip) / 2};
    rig.limbs.push_back(bodyRb);

    // Head.
    rig.head = Part(root, "Head", kHeadPos);
    rig.head->tag = tag;
    Draw(*rig.head, HeadPicture(look), o + 6);
    rig.limbs.push_back(LimbBody(*rig.head, kMassHead));
    Solid<CircleCollider>(*rig.head, layer, group)->radius = kHeadRadius;
    Hinge(*rig.head, bodyRb, kNeck - kHeadPos, true, -35, 35);

    // Legs: the front one first so FindChild("leg") finds it on either side.
    rig.legFront = Part(root, "leg", {0.02f, kHip});
    rig.legBack = Part(root, player ? "LegB" : "leg", {-0.02f, kHip});
    for (Object* leg : {rig.legFront, rig.legBack}) {
        bool front = leg == rig.legFront;
        leg->tag = tag;
        Draw(*leg, LegPicture(look, front), front ? o + 4 : o + 1);
        rig.limbs.push_back(LimbBody(*leg, kMassLeg));
        auto* box = Solid<BoxCollider>(*leg, layer, group);
        box->size = {0.62f, kHip - kSole - 0.1f};
        box->offset = {front ? 0.3f : -0.3f, (kSole - kHip) / 2};
        Hinge(*leg, bodyRb, {0, 0}, true, front ? -50.0f : -70.0f, front ? 70.0f : 50.0f);
    }

    // Arms hang under the torso, so a flinch of the torso carries them and the bow.
    auto arm = [&](const std::string& name, const std::string& foreName, bool back, int upperOrder,
                   int foreOrder, Vec2 foreEnd, Object*& upperOut, Object*& foreOut) {
        upperOut = Part(*rig.body, name, kShoulder);
        upperOut->tag = tag;
        Draw(*upperOut, BonePicture(look, kUpperArm, false, back), upperOrder);
        RigidBody* ub = LimbBody(*upperOut, kMassUpperArm);
        rig.limbs.push_back(ub);
        auto* ubox = Solid<BoxCollider>(*upperOut, layer, group);
        ubox->size = {kUpperArm + 0.1f, 0.36f};
        ubox->offset = {kUpperArm / 2, 0};
        Hinge(*upperOut, bodyRb, {0, 0}, false, 0, 0);
        foreOut = Part(*upperOut, foreName, {kUpperArm, 0});
        foreOut->tag = tag;
        Draw(*foreOut, BonePicture(look, kForearm, true, back, foreEnd), foreOrder);
        RigidBody* fb = LimbBody(*foreOut, kMassForearm);
        rig.limbs.push_back(fb);
        auto* fbox = Solid<BoxCollider>(*foreOut, layer, group);
        float len = foreEnd == Vec2{0, 0} ? kForearm : foreEnd.Length();
        fbox->size = {len + 0.2f, 0.36f};
        fbox->offset = (foreEnd == Vec2{0, 0} ? Vec2{kForearm, 0} : foreEnd) * 0.5f;
        fbox->angle = foreEnd == Vec2{0, 0} ? 0 : AngleOf(foreEnd);
        Hinge(*foreOut, ub, {0, 0}, false, 0, 0);
    };
    if (archer) {
        arm("ArmBow", "ForearmBow", true, o + 2, o + 7, kBowForearmEnd, rig.armBow, rig.forearmBow);
        // The drawing elbow goes back behind the head; the hand comes to the chin in front of it.
        arm("ArmDraw", "ForearmDraw", false, o + 5, o + 8, {0, 0}, rig.armDraw, rig.forearmDraw);
    } else {
        // The throwing arm goes up behind the head; the free arm points at the target in front.
        arm("ArmThrow", "ForearmThrow", true, o + 2, o + 2, {0, 0}, rig.armBow, rig.forearmBow);
        arm("ArmFree", "ForearmFree", false, o + 8, o + 8, {0, 0}, rig.armDraw, rig.forearmDraw);
    }

    auto* animator = root.Add<Animator>();
    rig.animator = animator;
    AnimationClip idle;
    idle.name = "Idle";
    idle.length = 2.4f;
    idle.loop = true;
    for (float t : {0.0f, 1.2f, 2.4f}) {
        bool in = t == 1.2f;
        idle.KeyPos("Head", t, {kHeadPos.x, kHeadPos.y - (in ? 0.05f : 0)});
        idle.KeyScale("Body/Torso", t, {1, in ? 0.975f : 1});
    }

    if (archer) {
        // The bow node at the bow hand; the code turns the arm and the bow together.
        rig.bow = Part(*rig.forearmBow, "Bow", kBowForearmEnd);
        Object* pic = Part(*rig.bow, "BowPicture", {0, 0});
        Draw(*pic, player ? BowPicture(0) : EnemyBowPicture(), o + 7);
        rig.stringTop = Part(*rig.bow, "StringTop", kStringTop);
        rig.stringMid = Part(*rig.bow, "StringMid", kStringRest);
        rig.stringBottom = Part(*rig.bow, "StringBottom", kStringBottom);
        rig.grip = Part(*rig.bow, "Grip", {0, 0});
        rig.finger = Part(*rig.bow, "Finger", {kFingerFrom, 0});
        auto* line = rig.bow->Add<LineRenderer>();
        line->useWorldSpace = true;
        line->width = 0.028f;
        line->color = kWhite;
        line->sortingOrder = o + 7;
        line->SetPositionCount(3);
        for (int i = 0; i < 3; ++i) {
            Object* n = i == 0 ? rig.stringTop : i == 1 ? rig.stringMid : rig.stringBottom;
            line->SetPosition(i, n->position());
        }
        rig.bowString = line;
        rig.bowBody = rig.bow->Add<RigidBody>();
        rig.bowBody->type = BodyType::Kinematic;
        rig.bowBody->mass = kMassBow;
        rig.bowBody->angularDamping = 0.5f;
        rig.bowBody->SetSimulated(false);
        rig.bowCollider = rig.bow->Add<EdgeCollider>();
        rig.bowCollider->points = {kStringTop, {-0.22f, 0.95f},  {0, 0.3f},
                                   {0, -0.3f}, {-0.22f, -0.95f}, kStringBottom};
        rig.bowCollider->category = kWorld;
        rig.bowCollider->mask = MaskFor(kWorld);
        rig.bowCollider->groupIndex = group;
        rig.bowCollider->SetEnabled(false);
        // The player's bow stays in the hand when the archer falls.
        if (player) Hinge(*rig.bow, rig.forearmBow->Get<RigidBody>(), {0, 0}, true, -40, 40);

        // Resting pose of the drawing hand on the string, then the reach keeps it there.
        auto* reach = root.Add<DrawArmReach>();
        reach->upper = rig.armDraw;
        reach->forearm = rig.forearmDraw;
        reach->target = rig.finger;
        reach->rest = rig.stringMid;
        reach->aimFrame = rig.bow;
        reach->animator = animator;
        reach->upperLength = kUpperArm;
        reach->forearmLength = kForearm;
        {
            // Authored pose: aim straight ahead, hand on the string at rest.
            Vec2 grip = kBowForearmEnd + Vec2{kUpperArm, 0};
            Vec2 t = kShoulder + grip + kStringRest;
            float ud, fd;
            Reach(kShoulder, t, {1, 0}, {0, 1}, kUpperArm, kForearm, ud, fd);
            rig.armDraw->SetLocalRotation(ud);
            rig.forearmDraw->SetLocalRotation(fd);
        }
        // Layer 0 holds the finger where it waits, so it comes back when the weight drops to 0.
        for (float t : {0.0f, 2.4f}) idle.KeyPos("Body/ArmBow/ForearmBow/Bow/Finger", t, {kFingerFrom, 0});
        AnimationClip draw;
        draw.name = "Draw";
        draw.length = 0.1f;
        // The pull carries the finger back; the arm follows it (DrawArmReach) and the head and torso
        // lean into the draw.
        draw.KeyPos("Body/ArmBow/ForearmBow/Bow/Finger", 0, {kFingerFull, 0});
        draw.Key("Head", 0, -7).Key("Body/Torso", 0, 4);
        animator->AddState(0, Clip(idle), true);
        animator->AddState(1, Clip(draw), true);
        animator->layers[1].name = "Draw";
        animator->SetLayerWeight(1, 0);
    } else {
        // The thrower node at the throwing hand, turned by the code with the aim.
        rig.thrower = Part(*rig.forearmBow, "Thrower", {kForearm, 0});
        rig.weaponHold = Part(*rig.thrower, "WeaponHold", {0, 0});
        // Layer 0 holds the weapon up behind the head, ready; layer 1 (weight 1 at rest) lowers it.
        const float raiseUpper = 150, raiseFore = -50, freeUpper = 12, freeFore = 14;
        const float restUpper = -100, restFore = 22, freeRestUpper = -76, freeRestFore = 18;
        for (float t : {0.0f, 1.2f, 2.4f}) {
            float sway = t == 1.2f ? 3.0f : 0.0f;
            idle.Key("Body/ArmThrow", t, raiseUpper + sway).Key("Body/ArmThrow/ForearmThrow", t, raiseFore);
            idle.Key("Body/ArmFree", t, freeUpper - sway).Key("Body/ArmFree/ForearmFree", t, freeFore);
        }
        AnimationClip rest;
        rest.name = "Rest";
        rest.length = 2.4f;
        rest.loop = true;
        for (float t : {0.0f, 1.2f, 2.4f}) {
            float sway = t == 1.2f ? 4.0f : 0.0f;
            rest.Key("Body/ArmThrow", t, restUpper + sway).Key("Body/ArmThrow/ForearmThrow", t, restFore);
            rest.Key("Body/ArmFree", t, freeRestUpper - sway)
                .Key("Body/ArmFree/ForearmFree", t, freeRestFore);
        }
        rig.armBow->SetLocalRotation(restUpper);
        rig.forearmBow->SetLocalRotation(restFore);
        rig.armDraw->SetLocalRotation(freeRestUpper);
        rig.forearmDraw->SetLocalRotation(freeRestFore);
        animator->AddState(0, Clip(idle), true);
        animator->AddState(1, Clip(rest), true);
        animator->layers[1].name = "Lowered";
        animator->SetLayerWeight(1, 1);
    }

    // Flinches. Each animator starts in an empty state, so nothing moves until a hit plays one.
    auto hitAnimator = [&](const std::string& state, auto keys) {
        auto* a = root.Add<Animator>();
        AnimationClip none;
        none.name = "None";
        none.length = 0.1f;
        a->AddState(0, Clip(none), true);
        AnimationClip c;
        c.name = state;
        c.length = 0.5f;
        keys(c);
        a->AddState(0, Clip(c));
        return a;
    };
    rig.legHitAnimator = hitAnimator("legHitAnim", [&](AnimationClip& c) {
        const float ks[][2] = {{0, 0}, {0.08f, 16}, {0.22f, -7}, {0.36f, 3}, {0.5f, 0}};
        for (auto& k : ks) {
            c.Key("leg", k[0], k[1]);
            // The player's back leg has a name of its own and buckles with the front one.
            if (player) c.Key("LegB", k[0], -k[1] * 0.6f);
        }
    });
    rig.bodyHitAnimator = hitAnimator("bodyhitAnim", [&](AnimationClip& c) {
        const float ks[][2] = {{0, 0}, {0.08f, 15}, {0.22f, -5}, {0.36f, 2}, {0.5f, 0}};
        for (auto& k : ks) {
            c.Key("Body", k[0], k[1]);
            // The head rides on the top of the torso, which turns about the hips.
            c.KeyPos("Head", k[0], Rot(kHeadPos, k[1])).Key("Head", k[0], k[1]);
        }
    });

    // Health bar above the head: the fill grows from the bar's left end. Mirrored fighters turn the
    // bar back so it always empties toward the left of the screen.
    rig.healthBar = Part(root, "HealthBar", {0.05f, kBarY});
    if (!player) rig.healthBar->SetLocalScale({-1, 1, 1});
    Draw(*rig.healthBar, BarBackPicture(), o + 9);
    rig.healthFill = Part(*rig.healthBar, "Fill", {-kBarWidth / 2, 0});
    rig.healthFillRenderer = Draw(*rig.healthFill, BarFillPicture(), o + 9);
    rig.healthFillRenderer->color = palette::kFullHealth;

    if (player) {
        // In world units in front of the archer; its collider catches enemy projectiles.
        rig.shield = Part(root, "Shield", {2.7f, (kHeadTop + kSole) / 2});
        rig.shield->SetLocalScale({1 / kFighterScale, 1 / kFighterScale, 1});
        Draw(*rig.shield, ShieldPicture(), kOrderEffect);
        auto* sc = rig.shield->Add<BoxCollider>();
        sc->size = {0.35f, kShieldSize.y};
        sc->category = kShield;
        sc->mask = MaskFor(kShield);
        rig.shield->SetActive(false);
    }
    return rig;
}

}  // namespace art
