// The fighter rig: the parts the duel code finds by name, standing on a platform, the ragdoll
// holding together, mirrored colliders where the pictures are, the drawing hand on the string.
#include <cmath>
#include <string>

#include "duel/BowString.h"
#include "platform/Animation.h"
#include "platform/Render.h"
#include "scenes/Art.h"
#include "scenes/Rig.h"
#include "support/EngineFixture.h"

using namespace eng;

namespace {

class RigTest : public EngineTest {
protected:
    // A platform centred at `at`, and a fighter standing on it the way the match places one.
    art::FighterRig Place(art::Side side, art::Weapon weapon, Vec2 at, float width = 3) {
        art::FighterRig rig;
        Scene("Rig" + std::to_string(scenes++), [&](Engine& e) {
            Object* ground = e.CreateObject("Platform");
            ground->SetLocalPosition(at);
            auto* box = ground->Add<BoxCollider>();
            box->size = {width, 0.6f};
            box->category = art::kWorld;
            box->mask = art::MaskFor(art::kWorld);
            Object* root = e.CreateObject(side == art::Side::Player ? "Player" : "Enemy 1");
            root->SetLocalPosition({at.x, at.y + art::kRootAbovePlatform});
            float s = art::kFighterScale;
            root->SetLocalScale({side == art::Side::Player ? s : -s, s, s});
            rig = art::BuildFighter(*root, art::DefaultLook(side, weapon), -1);
        });
        return rig;
    }
    // What the ragdoll switch does when a fighter dies.
    static void GoLimp(const art::FighterRig& rig) {
        rig.animator->SetEnabled(false);
        for (auto* rb : rig.limbs) rb->SetKinematic(false);
        rig.root->Get<RigidBody>()->SetKinematic(true);
        rig.root->Get<BoxCollider>()->SetEnabled(false);
    }
    int scenes = 0;
};

struct Kind {
    art::Side side;
    art::Weapon weapon;
    const char* backLeg;
};

TEST_F(RigTest, PartsAreNamedTaggedAndKinematicForEveryKind) {
    const Kind kinds[] = {{art::Side::Player, art::Weapon::Bow, "LegB"},
                          {art::Side::Enemy, art::Weapon::Bow, "leg"},
                          {art::Side::Enemy, art::Weapon::Spear, "leg"},
                          {art::Side::Enemy, art::Weapon::Bomb, "leg"},
                          {art::Side::Enemy, art::Weapon::Mace, "leg"}};
    for (const Kind& k : kinds) {
        SCOPED_TRACE(std::string(k.side == art::Side::Player ? "player " : "enemy ") +
                     std::to_string(static_cast<int>(k.weapon)));
        auto rig = Place(k.side, k.weapon, {0, -2});
        engine->Frames(1);
        const std::string tag = k.side == art::Side::Player ? "Player" : "Enemy";
        const auto layer = k.side == art::Side::Player ? art::kPlayerBody : art::kEnemyBody;
        EXPECT_EQ(rig.root->FindChild("Head"), rig.head);
        EXPECT_EQ(rig.root->FindChild("Body"), rig.body);
        EXPECT_EQ(rig.root->FindChild("leg"), rig.legFront);
        EXPECT_EQ(rig.legBack->parent(), rig.root);
        EXPECT_EQ(rig.legBack->name, k.backLeg);
        for (Object* part : {rig.head, rig.body, rig.legFront, rig.legBack, rig.armBow, rig.forearmDraw}) {
            SCOPED_TRACE(part->name);
            EXPECT_EQ(part->tag, tag);
            auto* rb = part->Get<RigidBody>();
            ASSERT_NE(rb, nullptr);
            EXPECT_TRUE(rb->isKinematic());
            auto* c = part->Get<Collider>();
            ASSERT_NE(c, nullptr);
            EXPECT_FALSE(c->isTrigger);
            EXPECT_EQ(c->category, layer);
            EXPECT_LT(c->groupIndex, 0);
        }
        EXPECT_EQ(rig.armBow->parent(), rig.body);
        auto* standing = rig.root->Get<RigidBody>();
        EXPECT_EQ(standing->GetType(), BodyType::Dynamic);
        EXPECT_TRUE(standing->fixedRotation);
        EXPECT_EQ(rig.root->Get<BoxCollider>()->mask, art::kWorld);
        ASSERT_NE(rig.healthFill, nullptr);
        EXPECT_EQ(rig.healthFill->parent(), rig.healthBar);
        EXPECT_EQ(rig.healthFill->Get<PictureRenderer>(), rig.healthFillRenderer);
        ASSERT_NE(rig.legHitAnimator, nullptr);
        EXPECT_TRUE(rig.legHitAnimator->layers[0].states.count("legHitAnim"));
        EXPECT_TRUE(rig.bodyHitAnimator->layers[0].states.count("bodyhitAnim"));
        if (k.weapon == art::Weapon::Bow) {
            // The enemy's bow is not the player's blue-gripped one.
            EXPECT_EQ(rig.bow->ChildAt(0)->Get<PictureRenderer>()->picture,
                      k.side == art::Side::Player ? art::BowPicture(0) : art::EnemyBowPicture());
            EXPECT_EQ(rig.bowString->positionCount(), 3);
            EXPECT_FALSE(rig.bowBody->simulated());
            EXPECT_FALSE(rig.bowCollider->enabled());
            EXPECT_EQ(rig.bow->tag, "Untagged");  // a dropped bow is no body part to a projectile
            EXPECT_EQ(rig.animator->GetLayerWeight(1), 0);
        } else {
            EXPECT_EQ(rig.weaponHold->parent(), rig.thrower);
            EXPECT_EQ(rig.animator->GetLayerWeight(1), 1);  // lowered at rest
        }
        EXPECT_EQ(rig.shield != nullptr, k.side == art::Side::Player);
    }
}

TEST_F(RigTest, StandsOnItsPlatformAtTheMatchHeight) {
    for (auto side : {art::Side::Player, art::Side::Enemy}) {
        auto rig = Place(side, art::Weapon::Bow, {-8, -1});
        engine->Frames(90);
        EXPECT_NEAR(rig.root->position().y, -1 + art::kRootAbovePlatform, 0.03f);
        EXPECT_NEAR(rig.root->position().x, -8, 0.01f);
    }
}

TEST_F(RigTest, RagdollHoldsTogetherAndComesToRestOnTheGround) {
    for (auto side : {art::Side::Player, art::Side::Enemy}) {
        auto rig = Place(side, side == art::Side::Player ? art::Weapon::Bow : art::Weapon::Axe, {0, -4}, 30);
        engine->Frames(2);
        // Every joint's pin, seen from the connected part: the two must stay together.
        struct Pin {
            HingeJoint* joint;
            Vec2 onOther;
        };
        std::vector<Pin> pins;
        for (auto* j : rig.root->GetInChildren<HingeJoint>()) {
            ASSERT_TRUE(j->connectedBody);
            Vec2 at = j->object().TransformPoint(j->anchor);
            pins.push_back({j, j->connectedBody->object().InverseTransformPoint(at)});
        }
        EXPECT_GE(pins.size(), 7u);  // neck, hips, shoulders, elbows (and the player's bow)
        GoLimp(rig);
        rig.head->Get<RigidBody>()->AddImpulse({40, 10});  // an arrow's knock on the head
        engine->Frames(180);
        for (auto& pin : pins) {
            SCOPED_TRACE(pin.joint->object().name);
            Vec2 a = pin.joint->object().TransformPoint(pin.joint->anchor);
            Vec2 b = pin.joint->connectedBody->object().TransformPoint(pin.onOther);
            EXPECT_LT(Distance(a, b), 0.05f);
        }
        for (auto* rb : rig.limbs) {
            SCOPED_TRACE(rb->object().name);
            EXPECT_GT(rb->object().position().y, -4 + 0.3f - 0.05f);  // on the ground, not through it
            EXPECT_LT(rb->velocity().Length(), 0.3f);
        }
        EXPECT_GT(rig.body->position().x, 0.3f);  // the knock threw the body back
    }
}

TEST_F(RigTest, MirroredCollidersLieWhereThePicturesAre) {
    auto rig = Place(art::Side::Enemy, art::Weapon::Bow, {8, 0});
    rig.animator->SetEnabled(false);  // no breathing: bodies follow their objects a step late
    engine->Frames(30);               // and settled on the platform
    // Mirrored, the head sits on the other side of the hips than authored.
    Vec2 head = rig.head->position().xy();
    EXPECT_LT(head.x, 8);
    EXPECT_NEAR(Distance(rig.head->Get<RigidBody>()->bodyPosition(), head), 0, 1e-3f);
    // A ray across the head meets the head's collider at the drawn head's outline.
    float r = 0.55f * art::kFighterScale;
    auto hits = engine->physics().RaycastAll({head.x + 3, head.y}, {head.x - 3, head.y});
    bool found = false;
    for (auto& h : hits)
        if (&h.collider->object() == rig.head) {
            found = true;
            EXPECT_NEAR(h.point.x, head.x + r, 0.01f);
        }
    EXPECT_TRUE(found);
    // The front leg steps forward, which is to the left for an enemy: a ray across the shins meets
    // the front leg first.
    auto low = engine->physics().RaycastAll({5, 0.6f}, {11, 0.6f});
    float front = 100, back = 100;
    for (auto& h : low) {
        if (&h.collider->object() == rig.legFront) front = h.point.x;
        if (&h.collider->object() == rig.legBack) back = h.point.x;
    }
    EXPECT_LT(front, 8);
    EXPECT_LT(front, back - 0.1f);
    EXPECT_LT(back, 100);
}

TEST_F(RigTest, DrawLayerPullsTheFingerAndTheHandFollows) {
    struct Case {
        art::Side side;
        float aim, weight;  // degrees; layer 1 weight as the bow code sets it
    };
    const Case cases[] = {{art::Side::Player, 0, 0},      {art::Side::Player, 45, 0.5f},
                          {art::Side::Player, -45, 0.8f}, {art::Side::Player, 90, 1.0f},
                          {art::Side::Enemy, 10, 1.0f},   {art::Side::Enemy, -30, 0.3f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.aim) + " " + std::to_string(c.weight));
        auto rig = Place(c.side, art::Weapon::Bow, {0, 0});
        auto* reach = rig.root->Get<art::DrawArmReach>();
        ASSERT_NE(reach, nullptr);
        for (int i = 0; i < 2; ++i) {
            rig.bow->SetRotation(c.aim);
            rig.armBow->SetRotation(rig.bow->rotation());
            rig.animator->SetLayerWeight(1, c.weight);
            engine->Frames(1);
        }
        Vec2 grip = rig.grip->position().xy(), finger = rig.finger->position().xy();
        float pulled = Distance(grip, finger), rest = Distance(grip, rig.stringMid->position().xy());
        if (c.weight == 0) {
            EXPECT_LT(pulled, rest);  // not drawing: the finger waits
        } else if (c.weight >= 0.5f) {
            EXPECT_GT(pulled, rest + 0.25f * c.weight);  // drawn: well behind the string
        }
        // The hand holds the string at rest until the finger passes it, then the finger.
        Vec2 goal = pulled > rest ? finger : rig.stringMid->position().xy();
        Vec2 hand = rig.forearmDraw->TransformPoint({reach->forearmLength, 0});
        EXPECT_NEAR(Distance(hand, goal), 0, 1e-3f);
        // The elbow is never in front of the bow hand.
        Vec2 aimDir = (grip - rig.armBow->position().xy()).Normalized();
        EXPECT_LT(Dot(rig.forearmDraw->position().xy() - grip, aimDir), 0);
    }
}

TEST_F(RigTest, NockingAtNoPullLeavesTheStringWhereItRestsAndReleaseBringsTheFingerBack) {
    // The bow code's weight for an arrow on the string with no pull: grip-to-string over 1.6.
    auto rig = Place(art::Side::Player, art::Weapon::Bow, {0, 0});
    engine->Frames(1);
    Vec3 waiting = rig.finger->localPosition();
    rig.animator->SetLayerWeight(
        1, Distance(rig.grip->position().xy(), rig.stringMid->position().xy()) / kFullDrawDistance);
    engine->Frames(1);
    EXPECT_NEAR(Distance(rig.finger->position().xy(), rig.stringMid->position().xy()), 0, 1e-3f);
    // Full draw, then the release drops the weight to 0: the finger comes back.
    rig.animator->SetLayerWeight(1, 1);
    engine->Frames(1);
    EXPECT_GT(Distance(rig.finger->position().xy(), rig.stringMid->position().xy()), 0.3f);
    rig.animator->SetLayerWeight(1, 0);
    engine->Frames(1);
    EXPECT_NEAR(Distance(rig.finger->localPosition().xy(), waiting.xy()), 0, 1e-4f);
}

TEST_F(RigTest, HealthFillShrinksTowardTheLeftOfTheScreenOnBothSides) {
    for (auto side : {art::Side::Player, art::Side::Enemy}) {
        auto rig = Place(side, art::Weapon::Bow, {side == art::Side::Player ? -8.0f : 8.0f, 0});
        Vec2 left = rig.healthFill->TransformPoint({0, 0});
        rig.healthFill->SetLocalScale({0.3f, 1, 0});
        EXPECT_NEAR(Distance(rig.healthFill->TransformPoint({0, 0}), left), 0, 1e-5f);
        // The far end of the fill lies to the right of its anchor on screen.
        EXPECT_GT(rig.healthFill->TransformPoint({1, 0}).x, left.x);
        EXPECT_GT(rig.healthBar->position().y, rig.head->position().y);
    }
}

TEST_F(RigTest, HitFlinchesPlayOnceAndEndAtRest) {
    auto rig = Place(art::Side::Player, art::Weapon::Bow, {0, 0});
    engine->Frames(1);
    float bodyRest = rig.body->localRotation(), legRest = rig.legFront->localRotation();
    rig.bodyHitAnimator->Play("bodyhitAnim", 0);
    rig.legHitAnimator->Play("legHitAnim", 0);
    engine->Frames(6);
    EXPECT_GT(std::fabs(rig.body->localRotation() - bodyRest), 3);
    EXPECT_GT(std::fabs(rig.legFront->localRotation() - legRest), 3);
    engine->RunSeconds(0.6);
    EXPECT_NEAR(rig.body->localRotation(), bodyRest, 1e-3f);
    EXPECT_NEAR(rig.legFront->localRotation(), legRest, 1e-3f);
    EXPECT_FALSE(rig.bodyHitAnimator->layers[0].states.at("bodyhitAnim")->loop);
}

TEST(RigLayers, WhatMeetsWhat) {
    auto meets = [](art::Layer a, unsigned short maskA, art::Layer b, unsigned short maskB) {
        return (maskA & b) != 0 && (maskB & a) != 0;
    };
    using art::MaskFor;
    const unsigned short rootMask = art::kWorld;  // a fighter's standing box
    struct Row {
        art::Layer a, b;
        bool meet;
    } rows[] = {
        {art::kPlayerProjectile, art::kEnemyBody, true},
        {art::kPlayerProjectile, art::kPlayerBody, false},
        {art::kPlayerProjectile, art::kShield, false},
        {art::kEnemyProjectile, art::kShield, true},
        {art::kEnemyProjectile, art::kPlayerBody, true},
        {art::kEnemyProjectile, art::kEnemyBody, false},
        {art::kPlayerProjectile, art::kCollectable, true},
        {art::kEnemyBody, art::kWorld, true},
        {art::kPlayerProjectile, art::kWorld, true},
        {art::kPlayerProjectile, art::kEnemyProjectile, false},
    };
    for (auto& r : rows) EXPECT_EQ(meets(r.a, MaskFor(r.a), r.b, MaskFor(r.b)), r.meet) << r.a << " " << r.b;
    EXPECT_FALSE(meets(art::kEnemyProjectile, MaskFor(art::kEnemyProjectile), art::kPlayerBody, rootMask));
    EXPECT_TRUE(meets(art::kWorld, MaskFor(art::kWorld), art::kPlayerBody, rootMask));
}

}  // namespace
