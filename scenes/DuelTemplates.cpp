#include "scenes/DuelTemplates.h"

#include "duel/ArrowScript.h"
#include "duel/BowControl.h"
#include "duel/EnemyBow.h"
#include "duel/EnemyControl.h"
#include "duel/PlayerControl.h"
#include "duel/RagdollControll.h"
#include "duel/SpearContol.h"
#include "platform/Physics.h"
#include "scenes/Art.h"

using namespace eng;
using art::Weapon;

namespace duel {

namespace {

// Every fighter gets a collision group of its own, so that its parts never touch each other.
int NextGroup() {
    static int group = 0;
    group = group <= -30000 ? -1 : group - 1;
    return group;
}

std::vector<PictureRef> Bows() {
    std::vector<PictureRef> out;
    for (int i = 0; i < 5; ++i) out.push_back(art::BowPicture(i));
    return out;
}

std::vector<PictureRef> Arrows() {
    std::vector<PictureRef> out;
    for (int i = 0; i < 5; ++i) out.push_back(art::ArrowPicture(i));
    return out;
}

const char* KindName(Weapon kind) {
    switch (kind) {
        case Weapon::Bow:
            return "Arrow";
        case Weapon::Spear:
            return "Spear";
        case Weapon::Axe:
            return "Axe";
        case Weapon::Knife:
            return "Knife";
        case Weapon::Bomb:
            return "Bomb";
        case Weapon::Shuriken:
            return "Shuriken";
        case Weapon::Mace:
            return "Mace";
    }
    return "Arrow";
}

bool Spins(Weapon kind) {
    return kind == Weapon::Axe || kind == Weapon::Shuriken || kind == Weapon::Mace || kind == Weapon::Bomb;
}

// The body, trigger and script that every projectile shares. Pointed weapons (arrows, spears,
// knives) carry their trigger on the front part only, so that they sink a little into what they
// strike; spinning ones are caught by the whole of their outline.
ArrowScript* Projectile(Object& root, const art::Extent& extent, float mass, bool pointed, bool tipAtRight,
                        art::Layer layer) {
    root.tag = ArrowScript::kArrowTag;
    auto* rb = root.Add<RigidBody>();
    rb->mass = mass;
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
        float front = tipAtRight ? extent.max.x - size.x * 0.12f : extent.min.x + size.x * 0.12f;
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

}  // namespace

Material& BowStringMaterial() {
    static Material m{"BowString", Color(1, 1, 1)};
    return m;
}

Material& TrailMaterial() {
    static Material m{"ArrowTrail", Color(1, 1, 1)};
    return m;
}

// Chosen with the balance report (bench/duel_balance): on the still stage each kind reaches a
// standing player about half the time. Enemy arrows weigh what the player's do.
float ProjectileMass(Weapon kind) {
    switch (kind) {
        case Weapon::Bow:
            return 1.5f;
        case Weapon::Spear:
            return 2.9f;
        case Weapon::Axe:
            return 2.6f;
        case Weapon::Knife:
            return 2.75f;
        case Weapon::Bomb:
            return 2.75f;
        case Weapon::Shuriken:
            return 2.75f;
        case Weapon::Mace:
            return 2.75f;
    }
    return 1.5f;
}

Template PlayerArrow() {
    return {"Arrow", [](Object& root) {
                Object* pic = root.AddChild("ArrowPicture");
                auto* r = pic->Add<PictureRenderer>();
                r->picture = art::ArrowPicture(0);
                r->sortingOrder = art::kOrderProjectile;
                auto* trail = root.Add<TrailRenderer>();
                trail->material = &TrailMaterial();
                trail->time = 0.3f;
                trail->startWidth = 0.07f;
                trail->sortingOrder = art::kOrderProjectile - 1;
                auto* script = Projectile(root, art::ArrowExtent(), kPlayerArrowMass, true, true,
                                          art::kPlayerProjectile);
                script->tRend = trail;
                script->enemyArrow = false;
            }};
}

Template EnemyProjectile(Weapon kind) {
    return {KindName(kind), [kind](Object& root) {
                Object* pic = root.AddChild("Picture");
                auto* r = pic->Add<PictureRenderer>();
                r->picture = art::EnemyProjectilePicture(kind);
                r->sortingOrder = art::kOrderProjectile;
                bool pointed = !Spins(kind);
                auto* script = Projectile(root, art::EnemyProjectileExtent(kind), ProjectileMass(kind),
                                          pointed, false, art::kEnemyProjectile);
                if (kind == Weapon::Bow) {
                    auto* trail = root.Add<TrailRenderer>();
                    trail->color = Color(1, 1, 1, 0.55f);
                    trail->time = 0.25f;
                    trail->startWidth = 0.06f;
                    trail->sortingOrder = art::kOrderProjectile - 1;
                    script->tRend = trail;
                }
                script->enemyArrow = true;
                script->useTorque = Spins(kind);
                script->useExplosion = kind == Weapon::Bomb;
            }};
}

Template PlayerArcher() {
    return {"Player", [](Object& root) {
                root.SetLocalScale({art::kFighterScale, art::kFighterScale, art::kFighterScale});
                art::FighterRig rig =
                    art::BuildFighter(root, art::DefaultLook(art::Side::Player, Weapon::Bow), NextGroup());
                root.Add<RagdollControll>()->anim = rig.animator;
                rig.bowString->material = &BowStringMaterial();

                auto* bow = rig.bow->Add<BowControl>();
                bow->lineRendPositions = {rig.stringTop, rig.stringMid, rig.stringBottom};
                bow->lineRend = rig.bowString;
                bow->arrowSpawnPoint = rig.grip;
                bow->finger = rig.finger;
                bow->charAnimator = rig.animator;
                bow->armHolder = rig.armBow;
                bow->arrowPrefab = PlayerArrow();
                bow->arrowsSprites = Arrows();

                auto* pc = root.Add<PlayerControl>();
                pc->bow = bow;
                pc->healthGrad.keys = {{0, Color(0.9f, 0.12f, 0.1f)},
                                       {0.5f, Color(1, 0.82f, 0.1f)},
                                       {1, Color(0.2f, 0.85f, 0.3f)}};
                pc->fillBar = rig.healthFillRenderer;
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
                ec->fillBar = rig.healthFillRenderer;
                ec->legHitAnimator = rig.legHitAnimator;
                ec->bodyAnimator = rig.bodyHitAnimator;
                ec->bowRB = rig.bowBody;
                ec->bowCollider = rig.bowCollider;
                ec->bowHoldingArm = rig.armBow;
                if (weapon == Weapon::Bow) {
                    ec->useBow = true;
                    auto* bow = rig.bow->Add<EnemyBow>();
                    bow->lineRendPositions = {rig.stringTop, rig.stringMid, rig.stringBottom};
                    bow->lineRend = rig.bowString;
                    bow->arrowSpawnPoint = rig.grip;
                    bow->finger = rig.finger;
                    bow->charAnimator = rig.animator;
                    bow->armHolder = rig.armBow;
                    ec->bow = bow;
                    return;
                }
                // Knife and bomb throwers fight with the spear setting; the thrower knows its kind.
                ec->useSpear = weapon == Weapon::Spear || weapon == Weapon::Knife || weapon == Weapon::Bomb;
                ec->usesAxe = weapon == Weapon::Axe;
                ec->useShuriken = weapon == Weapon::Shuriken;
                ec->useMace = weapon == Weapon::Mace;
                auto* sc = rig.thrower->Add<SpearContol>();
                sc->charAnimator = rig.animator;
                sc->spearPos = rig.weaponHold;
                sc->workWithAxe = weapon == Weapon::Axe;
                sc->workWithKnives = weapon == Weapon::Knife;
                sc->workWithBombs = weapon == Weapon::Bomb;
                sc->workWithShuriken = weapon == Weapon::Shuriken;
                sc->workWithMace = weapon == Weapon::Mace;
                ec->spearCtrl = sc;
            }};
}

}  // namespace duel
