// Contact rules of the projectiles, by the tag and name of what they touch.
#include <cmath>

#include "duel/ArrowScript.h"
#include "duel/EnemyArrowControl.h"
#include "platform/Physics.h"
#include "scenes/DuelTemplates.h"
#include "scenes/Rig.h"
#include "support/DuelScene.h"

using art::Weapon;
using eng::Vec2;

namespace {

class ContactTest : public DuelSceneTest {
protected:
    // A projectile let loose at a speed from a point.
    ArrowScript* Fire(const eng::Template& t, const char* kind, Vec2 from, Vec2 velocity, float angle = 0) {
        eng::Object* o = engine->Instantiate(t, {from.x, from.y, 0}, angle);
        o->name = kind;
        auto* a = o->Get<ArrowScript>();
        a->Init();
        a->Shoot(velocity * a->thisRb->mass);
        return a;
    }
    ArrowScript* EnemyWeapon(Weapon w, const char* kind, Vec2 from, Vec2 velocity) {
        return Fire(duel::EnemyProjectile(w), kind, from, velocity);
    }
    bool StuckIn(ArrowScript* a, const std::string& name) const {
        return a->object().parent() && a->object().parent()->name == name && !a->moving &&
               a->thisRb->isKinematic() && !a->boxCollider->enabled();
    }
};

TEST_F(ContactTest, ProjectilesPassEachOtherAndWhateverIsTaggedArrow) {
    LoadMatch();
    // A wall that projectiles would stick in, but tagged like a projectile.
    eng::Object* w = engine->CreateObject("ArrowTaggedWall");
    w->tag = "Arrow";
    w->SetLocalPosition({0, 1});
    w->Add<eng::RigidBody>()->SetType(eng::BodyType::Static);
    auto* box = w->Add<eng::BoxCollider>();
    box->size = {0.5f, 4};
    box->category = art::kWorld;
    box->mask = art::MaskFor(art::kWorld);
    box->Rebuild();

    ArrowScript* mine = Fire(duel::PlayerArrow(), "Arrow", {-3, 1}, {25, 0});
    ArrowScript* theirs = EnemyWeapon(Weapon::Bow, "Arrow", {3, 1.1f}, {-25, 0});
    Step(15);  // 0.25 s: both have crossed the wall and each other
    for (ArrowScript* a : {mine, theirs}) {
        EXPECT_TRUE(a->moving);
        EXPECT_EQ(a->object().parent(), nullptr);
        EXPECT_TRUE(a->boxCollider->enabled());
    }
    EXPECT_GT(mine->object().position().x, 2.5f);
    EXPECT_LT(theirs->object().position().x, -2.5f);
}

TEST_F(ContactTest, AnEnemySpearSticksInTheShieldAndDealsNoDamage) {
    LoadMatch();
    PlayerControl* p = Player();
    ASSERT_TRUE(p->shield);
    p->shield->SetActive(true);
    Vec2 s = p->shield->position().xy();
    ArrowScript* spear = EnemyWeapon(Weapon::Spear, "Spear", {s.x + 5, s.y + 0.3f}, {-30, 0});
    Seconds(0.5);
    EXPECT_TRUE(StuckIn(spear, "Shield"));
    EXPECT_EQ(p->health, 100);
    EXPECT_TRUE(PlayerControl::isAlive);
}

TEST_F(ContactTest, ABombBurstsAtItsFirstContactAndHurtsThePlayerItTouches) {
    LoadMatch();
    eng::Object* burst = EnemyArrowControl::Instance->bombEffect;
    ASSERT_TRUE(burst);
    // Into the enemy's own platform: a burst where it lands, no damage.
    eng::Object* plat = engine->Find("EnemyPlatform");
    Vec2 top = plat->position().xy() + Vec2{-1, 0.3f};
    ArrowScript* bomb = EnemyWeapon(Weapon::Bomb, "Bomb", top + Vec2{0, 2}, {0, -10});
    for (int i = 0; i < 60 && bomb->object().activeSelf(); ++i) Step();
    EXPECT_FALSE(bomb->object().activeSelf());
    EXPECT_TRUE(burst->activeSelf());
    EXPECT_NEAR(burst->position().y, top.y, 0.5f);
    EXPECT_EQ(Player()->health, 100);
    Seconds(1.05);
    EXPECT_FALSE(burst->activeSelf());

    // Into the player: 80 damage, then the burst.
    Vec2 body = Player()->object().FindChild("Body")->position().xy() + Vec2{0, 0.3f};
    bomb = EnemyWeapon(Weapon::Bomb, "Bomb", body + Vec2{4, 0}, {-30, 0});
    Seconds(0.3);
    EXPECT_EQ(Player()->health, 20);
    EXPECT_FALSE(bomb->object().activeSelf());
    EXPECT_TRUE(burst->activeSelf());
}

TEST_F(ContactTest, HitsBleedAtThePartOnEnemiesAndAtTheProjectileOnThePlayer) {
    LoadMatch();
    auto* blood = engine->Find("BloodEffect")->Get<eng::ParticleBurst>();
    EnemyControl* e = Enemy();
    eng::Object* body = e->object().FindChild("Body");
    Vec2 at = body->position().xy() + Vec2{0, 0.3f};
    ArrowScript* a = Fire(duel::PlayerArrow(), "Arrow", at + Vec2{-3, 0}, {30, 0});
    Seconds(0.2);
    ASSERT_TRUE(StuckIn(a, "Body"));
    EXPECT_EQ(e->health, 100 - PlayerControl::damageToDeal);
    EXPECT_GE(blood->liveCount(), 10u);
    EXPECT_NEAR(blood->object().position().x, body->position().x, 1e-4f);

    eng::Object* pbody = Player()->object().FindChild("Body");
    Vec2 pat = pbody->position().xy() + Vec2{0, 0.3f};
    ArrowScript* b = EnemyWeapon(Weapon::Bow, "Arrow", pat + Vec2{3, 0}, {-30, 0});
    for (int i = 0; i < 20 && b->moving; ++i) Step();
    ASSERT_TRUE(StuckIn(b, "Body"));
    EXPECT_EQ(Player()->health, 85);
    // Where the projectile was when the step found the contact, a little past where it sticks.
    EXPECT_NEAR(blood->object().position().x, b->object().position().x, 0.5f);
    EXPECT_GT(std::fabs(blood->object().position().x - pbody->position().x), 1e-3f);
    // Stuck projectiles go 5 s later.
    eng::Ref<eng::Object> ra(&a->object()), rb(&b->object());
    Seconds(4.6);
    EXPECT_TRUE(ra);
    Seconds(0.5);
    EXPECT_FALSE(ra);
    EXPECT_FALSE(rb);
}

TEST_F(ContactTest, InTheTutorialTheFirstHitKillsAndEndsItAndAMissShowsTheHint) {
    LoadMatch();
    eng::Object* hint = engine->CreateObject("TutorialHint");
    hint->SetActive(false);
    GameUIControl::s_tutorialMenu = hint;
    GameUIControl::isTutorial = true;
    // A miss, into the ground.
    Fire(duel::PlayerArrow(), "Arrow", {0, -4}, {0, -30}, -90);
    Seconds(0.3);
    EXPECT_TRUE(hint->activeSelf());
    EXPECT_TRUE(GameUIControl::isTutorial);
    // A leg hit kills.
    EnemyControl* e = Enemy();
    Vec2 leg = e->object().FindChild("leg")->position().xy() + Vec2{0, -0.6f};
    Fire(duel::PlayerArrow(), "Arrow", leg + Vec2{-3, 0}, {30, 0});
    Seconds(0.2);
    EXPECT_FALSE(e->alive());
    EXPECT_FALSE(GameUIControl::isTutorial);
    EXPECT_FALSE(hint->activeSelf());
}

// The fastest projectile of the duel, at the thinnest part of a fighter, crossing it between two
// physics steps: the sweep must still catch it (and without the sweep it does pass).
TEST_F(ContactTest, TheFastestProjectileCannotSkipTheThinnestLimb) {
    // Longest pulls: the enemy ranges reach 18 across and 1.5 up; the player can drag the screen's width.
    const float enemyPull = std::hypot(18.0f, 1.5f), playerPull = 2 * 6 * 16.0f / 9;
    float fastest = playerPull * 5 / kArrowMass;
    Weapon kind = Weapon::Bow;
    bool byPlayer = true;
    for (Weapon w : {Weapon::Bow, Weapon::Spear, Weapon::Axe, Weapon::Knife, Weapon::Bomb, Weapon::Shuriken,
                     Weapon::Mace}) {
        float v = enemyPull * (w == Weapon::Bow ? 3 : 5) / KindInfo(w).mass;
        if (v > fastest) fastest = v, kind = w, byPlayer = false;
    }
    const char* names[] = {"Arrow", "Spear", "Axe", "Knife", "Bomb", "Shuriken", "Mace"};
    const char* name = names[static_cast<int>(kind)];

    for (bool sweep : {true, false}) {
        LoadMatch();
        eng::Component* target = byPlayer ? static_cast<eng::Component*>(Enemy()) : Player();
        // The forearm holding the bow: a limb 0.36 thick at scale 0.375.
        eng::Object* fore = target->object().FindDescendant("ForearmBow");
        ASSERT_TRUE(fore);
        auto* box = fore->Get<eng::BoxCollider>();
        // Aim near the hand, where the forearm stands clear of the body, square to the limb or up to 45
        // degrees off it: the first approach whose path meets nothing before the limb.
        float local = box->angle * eng::kDeg2Rad;
        Vec2 along{std::cos(local), std::sin(local)};
        Vec2 c = fore->TransformPoint(box->offset + along * (box->size.x * 0.3f));
        Vec2 axis =
            (fore->TransformPoint(box->offset + along) - fore->TransformPoint(box->offset)).Normalized();
        const float perStep = fastest / 60;
        const float startAt = 3 * perStep + perStep / 2;  // no step ends anywhere near the limb
        Vec2 n;
        bool clear = false;
        for (float tilt : {0.0f, 15.0f, -15.0f, 30.0f, -30.0f, 45.0f, -45.0f}) {
            for (float side : {1.0f, -1.0f}) {
                float t = tilt * eng::kDeg2Rad;
                Vec2 perp{-axis.y * side, axis.x * side};
                Vec2 d = perp * std::cos(t) + axis * std::sin(t);
                // The projectile's own width too: three parallel paths.
                bool ok = true;
                for (float off : {-0.08f, 0.0f, 0.08f}) {
                    Vec2 o = Vec2{-d.y, d.x} * off;
                    auto hits = engine->physics().RaycastAll(c + o + d * startAt, c + o);
                    std::erase_if(
                        hits, [](const eng::RaycastHit& h) { return h.collider->object().tag == "Arrow"; });
                    ok &= hits.empty() || hits.front().collider->object().name == "ForearmBow";
                }
                if (ok) {
                    n = d, clear = true;
                    break;
                }
            }
            if (clear) break;
        }
        ASSERT_TRUE(clear) << "no clear approach to the forearm";
        // Pointed along its path from the start, as a shot leaves the bow, with its trigger's centre
        // (not its origin) on the approach line.
        eng::Object* o = engine->Instantiate(byPlayer ? duel::PlayerArrow() : duel::EnemyProjectile(kind), {},
                                             byPlayer ? eng::AngleOf(-n) : eng::AngleOf(n));
        o->name = name;
        auto* a = o->Get<ArrowScript>();
        Vec2 centre = o->TransformPoint(a->boxCollider->offset) - o->position().xy();
        Vec2 from = c + n * startAt - centre;
        o->SetPosition({from.x, from.y, 0});
        a->Init();
        a->Shoot(n * -fastest * a->thisRb->mass);
        a->thisRb->sweepTriggers = sweep;
        Step(6);
        bool hitLimb = a->object().parent() == fore;
        EXPECT_EQ(hitLimb, sweep) << name << " at " << fastest << " u/s, sweep " << sweep << ", stuck in "
                                  << (a->object().parent() ? a->object().parent()->name : "nothing");
        int health = byPlayer ? Enemy()->health : Player()->health;
        if (sweep) {
            EXPECT_LT(health, 100);
        }
    }
}

}  // namespace
