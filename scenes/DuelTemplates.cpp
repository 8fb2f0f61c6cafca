/*
 * Builds the fighters and projectiles of a duel as templates, each a name with a function that
 * fills a bare root object when it runs. Projectile gives arrows and thrown weapons their body,
 * trigger and script, while WireBow hands the parts of a fighter's rig to either side's bow. The
 * player's template carries the arrow template inside its bow. The bow string and trail materials
 * are single shared objects, held by pointer in the parts that use them.
 */
#include "scenes/DuelTemplates.h"

#include "duel/ArrowScript.h"
#include "duel/BowControl.h"
#include "duel/EnemyBow.h"
#include "duel/EnemyControl.h"
#include "duel/PlayerControl.h"
#include "duel/RagdollControll.h"
#include "duel/SpearContol.h"
#include "duel/WeaponKinds.h"
#include "economy/Catalogue.h"
#include "platform/Physics.h"
#include "scenes/Art.h"
#include "scenes/Palette.h"

using namespace eng;
using art::Weapon;

namespace duel {

namespace {

// Every fighter gets a collision group of its own, so that its parts never touch each other.
int NextGroup() {
    // Counts down from -1 to -30000 and then starts again at -1, so 0 is never handed out. After a
    // wrap a number can come back, which matters only if a fighter built 30000 earlier still
    // lives.
    static int group = 0;
    group = group <= -30000 ? -1 : group - 1;
    return group;
}

std::vector<PictureRef> Bows() {
    std::vector<PictureRef> out;
    // The place in the list is the bow's number, so this order must stay that of BowPicture.
    for (int i = 0; i < kBowCount; ++i) out.push_back(art::BowPicture(i));
    return out;
}

std::vector<PictureRef> Arrows() {
    std::vector<PictureRef> out;
    for (int i = 0; i < kArrowCount; ++i) out.push_back(art::ArrowPicture(i));
    return out;
}

Gradient HealthGradient(const palette::HealthColors& c) {
    Gradient g;
    // The keys lie at fractions of full health, from 0 to 1, not at health points.
    g.keys = {{0, c.empty}, {0.5f, c.half}, {1, c.full}};
    return g;
}

// The body, trigger and script that every projectile shares. Pointed weapons (arrows, spears,
// knives) carry their trigger on the front part only, so that they sink a little into what they
// strike; spinning ones are caught by the whole of their outline.
ArrowScript* Projectile(Object& root, const art::Extent& extent, float mass, bool pointed, bool tipAtRight,
                        art::Layer layer) {
    root.tag = ArrowScript::kArrowTag;
    auto* rb = root.Add<RigidBody>();
    rb->mass = mass;
    // A new projectile has no gravity, and its trigger is switched off further down, so it neither
    // falls nor strikes until both are changed; the script holds the body and the box.
    rb->gravityScale = 0;
    rb->angularDamping = 0.05f;
    rb->sweepTriggers = true;
    auto* box = root.Add<BoxCollider>();
    box->isTrigger = true;
    box->category = layer;
    box->mask = art::MaskFor(layer);
    Vec2 size = extent.size(), center = extent.center();
    if (pointed) {
        float len = size.x * 0.45f;
        // The trigger stops 12% of the length short of the tip and reaches back 45%. With a
        // picture from x 0 to 1 and the tip at the right, front is 0.88 and the centre 0.655, so
        // the box covers 0.43 to 0.88; with the tip at the left it covers 0.12 to 0.57.
        float front = tipAtRight ? extent.max.x - size.x * 0.12f : extent.min.x + size.x * 0.12f;
        // The floor of 0.08 keeps a very thin shaft from getting a trigger too flat to hit with.
        box->size = {len, std::max(0.08f, size.y * 0.6f)};
        box->offset = {tipAtRight ? front - len / 2 : front + len / 2, center.y};
    } else {
        box->size = {size.x * 0.9f, size.y * 0.9f};
        box->offset = center;
    }
    box->SetEnabled(false);
    auto* script = root.Add<ArrowScript>();
    script->thisRb = rb;
    script->boxCollider = box;
    return script;
}

// The player's and the enemies' bows hold the same parts of the archer's rig.
template <class Bow>
Bow* WireBow(Bow* bow, const art::FighterRig& rig) {
    // Works for any bow type that has these fields, so a field renamed in one bow class must be
    // renamed in the other.
    bow->lineRendPositions = {rig.stringTop, rig.stringMid, rig.stringBottom};
    bow->lineRend = rig.bowString;
    bow->arrowSpawnPoint = rig.grip;
    bow->finger = rig.finger;
    bow->charAnimator = rig.animator;
    bow->armHolder = rig.armBow;
    return bow;
}

}  // namespace

Material& BowStringMaterial() {
    // Made on the first call and kept until the program ends, so the pointers handed out stay
    // good, and a change to it shows on everything that holds it.
    static Material m{"BowString", palette::kWhite};
    return m;
}

Material& TrailMaterial() {
    static Material m{"ArrowTrail", palette::kWhite};
    return m;
}

Template PlayerArrow() {
    return {"Arrow", [](Object& root) {
                Object* pic = root.AddChild("ArrowPicture");
                auto* r = pic->Add<PictureRenderer>();
                r->picture = art::ArrowPicture(0);
                r->sortingOrder = art::kOrderProjectile;
                auto* trail = root.Add<TrailRenderer>();
                // The same object that PlayerControl gets as trailMat, so a change made there
                // reaches the arrows too.
                trail->material = &TrailMaterial();
                trail->time = 0.3f;
                trail->startWidth = 0.07f;
                // One step below the arrow, so that the trail is drawn behind it.
                trail->sortingOrder = art::kOrderProjectile - 1;
                auto* script =
                    Projectile(root, art::ArrowExtent(), kArrowMass, true, true, art::kPlayerProjectile);
                script->tRend = trail;
                script->enemyArrow = false;
            }};
}

Template EnemyProjectile(Weapon kind) {
    // The kind is captured by value, because the function runs after this call has returned.
    return {KindInfo(kind).name, [kind](Object& root) {
                const WeaponKindInfo& info = KindInfo(kind);
                Object* pic = root.AddChild("Picture");
                auto* r = pic->Add<PictureRenderer>();
                r->picture = art::EnemyProjectilePicture(kind);
                r->sortingOrder = art::kOrderProjectile;
                // A kind counts as pointed exactly when it does not spin. The false after it says
                // that enemy pictures have their tip at the left.
                auto* script = Projectile(root, art::EnemyProjectileExtent(kind), info.mass, !info.spins,
                                          false, art::kEnemyProjectile);
                // Only the bow's arrow gets a trail; for the other kinds tRend keeps the value
                // ArrowScript gives it.
                if (kind == Weapon::Bow) {
                    auto* trail = root.Add<TrailRenderer>();
                    trail->color = palette::kTrail;
                    trail->time = 0.25f;
                    trail->startWidth = 0.06f;
                    trail->sortingOrder = art::kOrderProjectile - 1;
                    script->tRend = trail;
                }
                script->enemyArrow = true;
                script->useTorque = info.spins;
                script->useExplosion = info.explodes;
            }};
}

Template PlayerArcher() {
    return {"Player", [](Object& root) {
                root.SetLocalScale({art::kFighterScale, art::kFighterScale, art::kFighterScale});
                // NextGroup is called inside the function, so each fighter built gets its own
                // group; called outside, all copies from one template would share one.
                art::FighterRig rig =
                    art::BuildFighter(root, art::DefaultLook(art::Side::Player, Weapon::Bow), NextGroup());
                root.Add<RagdollControll>()->anim = rig.animator;
                rig.bowString->material = &BowStringMaterial();

                auto* bow = WireBow(rig.bow->Add<BowControl>(), rig);
                bow->arrowPrefab = PlayerArrow();
                bow->arrowsSprites = Arrows();

                auto* pc = root.Add<PlayerControl>();
                pc->bow = bow;
                pc->healthGrad = HealthGradient(palette::kPlayerHealth);
                pc->fillBar = rig.healthFillRenderer;
                pc->fullHealthColor = palette::kFullHealth;
                pc->legAnimator = rig.legHitAnimator;
                pc->bodyAnimator = rig.bodyHitAnimator;
                pc->bowRB = rig.bowBody;
                pc->bowCollider = rig.bowCollider;
                pc->bowHoldingArm = rig.armBow;
                pc->shield = rig.shield;
                pc->bows = Bows();
                pc->bowLineMat = &BowStringMaterial();
                pc->trailMat = &TrailMaterial();
                pc->weaponColors = art::WeaponColors();
            }};
}

Template Enemy(Weapon weapon) {
    return {"Enemy", [weapon](Object& root) {
                root.SetLocalScale({art::kFighterScale, art::kFighterScale, art::kFighterScale});
                art::FighterRig rig =
                    art::BuildFighter(root, art::DefaultLook(art::Side::Enemy, weapon), NextGroup());
                root.Add<RagdollControll>()->anim = rig.animator;
                auto* ec = root.Add<EnemyControl>();
                // The gradient belongs to the class, so the first enemy built fills it and later
                // ones reuse it.
                if (!EnemyControl::healthGrad)
                    EnemyControl::healthGrad = HealthGradient(palette::kEnemyHealth);
                ec->fillBar = rig.healthFillRenderer;
                ec->fullHealthColor = palette::kFullHealth;
                ec->legHitAnimator = rig.legHitAnimator;
                ec->bodyAnimator = rig.bodyHitAnimator;
                ec->bowRB = rig.bowBody;
                ec->bowCollider = rig.bowCollider;
                ec->bowHoldingArm = rig.armBow;
                if (weapon == Weapon::Bow) {
                    // An archer has no SpearContol to set up, hence the null, and the return below
                    // leaves spearCtrl unset.
                    SetKind(weapon, *ec, nullptr);
                    ec->bow = WireBow(rig.bow->Add<EnemyBow>(), rig);
                    return;
                }
                auto* sc = rig.thrower->Add<SpearContol>();
                sc->charAnimator = rig.animator;
                sc->spearPos = rig.weaponHold;
                // SetKind gets the thrower as an argument, since the enemy's own spearCtrl is
                // filled only afterwards.
                SetKind(weapon, *ec, sc);
                ec->spearCtrl = sc;
            }};
}

}  // namespace duel
