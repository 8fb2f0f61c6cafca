// A contact sheet of the duel's look: every fighter kind posed mid-action, the shop's bows and
// arrows, the thrown weapons, power-ups, effects, the tutorial hint, platforms, the obstacle and
// the backdrop, laid out on one screen for screenshots.
#include <cmath>
#include <string>

#include "duel/BowString.h"
#include "economy/Catalogue.h"
#include "platform/Engine.h"
#include "platform/Physics.h"
#include "platform/Render.h"
#include "scenes/Art.h"
#include "scenes/Rig.h"
#include "scenes/Scenes.h"

using namespace eng;

namespace {

// Poses an archer the way its bow code does: aim, the pull's weight on the draw layer (which moves
// the finger), the string through the finger and the nocked arrow on it.
class PreviewArcher : public Component {
public:
    art::FighterRig rig;
    float angle = 0;  // degrees, in the fighter's own (unmirrored) sense
    float drag = 0;   // length of the drag in world units
    Object* arrow = nullptr;
    void Update() override {
        rig.bow->SetRotation(angle);
        rig.armBow->SetRotation(rig.bow->rotation());
        Vec2 forward = (rig.bow->TransformPoint({1, 0}) - rig.bow->TransformPoint({0, 0})).Normalized();
        Vec2 mid = rig.stringMid->position().xy() - forward * (drag * 0.1f);
        rig.animator->SetLayerWeight(1, Distance(rig.grip->position().xy(), mid) / kFullDrawDistance);
        rig.bowString->SetPosition(0, rig.stringTop->position());
        rig.bowString->SetPosition(1, rig.finger->position());
        rig.bowString->SetPosition(2, rig.stringBottom->position());
        if (arrow) {
            arrow->SetPosition(rig.finger->position());
            arrow->SetRotation(rig.bow->rotation());
        }
    }
};

// Holds a thrower's weapon raised (or lowered) like its throwing code would.
class PreviewThrower : public Component {
public:
    art::FighterRig rig;
    float weight = 0;  // layer 1: 1 lowered, 0 raised
    float angle = 0;
    Object* weapon = nullptr;
    void Update() override {
        rig.animator->SetLayerWeight(1, weight);
        rig.thrower->SetRotation(angle);
        if (weapon) {
            weapon->SetPosition(rig.weaponHold->position());
            weapon->SetRotation(rig.thrower->rotation());
        }
    }
};

Object* Picture(Engine& e, const std::string& name, PictureRef pic, Vec2 at, float rot = 0, float scale = 1,
                int order = art::kOrderEffect) {
    Object* o = e.CreateObject(name);
    o->SetLocalPosition(at);
    o->SetLocalRotation(rot);
    o->SetLocalScale({scale, scale, 1});
    auto* r = o->Add<PictureRenderer>();
    r->picture = std::move(pic);
    r->sortingOrder = order;
    return o;
}

void Platform(Engine& e, Vec2 at, Vec2 size) {
    Object* o = Picture(e, "Platform", art::PlatformPicture(size), at, 0, 1, art::kOrderPlatform);
    auto* c = o->Add<BoxCollider>();
    c->size = size;
    c->category = art::kWorld;
    c->mask = art::MaskFor(art::kWorld);
}

art::FighterRig Fighter(Engine& e, const std::string& name, art::Side side, art::Weapon weapon, Vec2 platform,
                        int group) {
    Object* root = e.CreateObject(name);
    root->SetLocalPosition({platform.x, platform.y + art::kRootAbovePlatform});
    float s = art::kFighterScale;
    root->SetLocalScale({side == art::Side::Player ? s : -s, s, s});
    return art::BuildFighter(*root, art::DefaultLook(side, weapon), group);
}

void BuildArtPreview(Engine& e) {
    Object* cam = e.CreateObject("Main Camera");
    cam->Add<Camera>()->orthographicSize = 6;
    float aspect = static_cast<float>(e.screenWidth()) / static_cast<float>(e.screenHeight());
    art::BuildBackdrop(e, 12, aspect);

    // The duel: player and enemy archers on their platforms, the obstacle between them.
    const Vec2 playerPlatform{-8, -2.8f}, enemyPlatform{8, -2.8f};
    Platform(e, playerPlatform, {3, 0.6f});
    Platform(e, enemyPlatform, {3, 0.6f});
    Object* obstacle =
        Picture(e, "Obstacle", art::ObstaclePicture({0.6f, 4}), {0, -3.2f}, 0, 1, art::kOrderPlatform);
    obstacle->Add<BoxCollider>()->size = {0.6f, 4};

    auto player = Fighter(e, "Player", art::Side::Player, art::Weapon::Bow, playerPlatform, 1);
    auto* pa = player.root->Add<PreviewArcher>();
    pa->rig = player;
    pa->angle = 18;
    pa->drag = 6;
    pa->arrow = Picture(e, "Arrow", art::ArrowPicture(2), {}, 0, 1, art::kOrderProjectile);
    player.shield->SetActive(true);
    player.healthFill->SetLocalScale({0.7f, 1, 1});
    player.healthFillRenderer->color = Color(0.6f, 0.95f, 0);

    auto enemy = Fighter(e, "Enemy 1", art::Side::Enemy, art::Weapon::Bow, enemyPlatform, 2);
    auto* ea = enemy.root->Add<PreviewArcher>();
    ea->rig = enemy;
    ea->angle = -10;
    ea->drag = 16;
    ea->arrow =
        Picture(e, "Arrow", art::EnemyProjectilePicture(art::Weapon::Bow), {}, 0, 1, art::kOrderProjectile);
    enemy.healthFill->SetLocalScale({0.35f, 1, 1});
    enemy.healthFillRenderer->color = Color(1, 0.55f, 0.02f);

    // The six throwers on a ledge, weapons raised (the knife thrower lowered and frozen).
    Platform(e, {0, 0.25f}, {12.6f, 0.6f});
    const art::Weapon kinds[] = {art::Weapon::Spear, art::Weapon::Axe,      art::Weapon::Knife,
                                 art::Weapon::Bomb,  art::Weapon::Shuriken, art::Weapon::Mace};
    for (int i = 0; i < 6; ++i) {
        Vec2 at{-5.0f + 2.0f * i, 0.25f};
        auto t = Fighter(e, "Thrower " + std::to_string(i), art::Side::Enemy, kinds[i], {at.x + 0.2f, at.y},
                         3 + i);
        auto* pt = t.root->Add<PreviewThrower>();
        pt->rig = t;
        pt->weight = i == 2 || i == 3 ? 1.0f : 0.0f;  // knife and bomb throwers at rest
        pt->angle = 4;
        if (i != 2 && i != 3)
            pt->weapon =
                Picture(e, "Weapon", art::EnemyProjectilePicture(kinds[i]), {}, 0, 1, art::kOrderProjectile);
        else if (i == 2)
            Picture(e, "Ice", art::IcePicture(), {at.x + 0.2f, at.y + art::kRootAbovePlatform}, 0, 1);
    }

    // Top row: bows, arrows, enemy projectiles, collectables, burst, hand.
    for (int i = 0; i < kBowCount; ++i)
        Picture(e, "Bow", art::BowPicture(i), {-10.0f + 0.85f * i, 4.75f}, 0, art::kFighterScale);
    for (int i = 0; i < kArrowCount; ++i)
        Picture(e, "Arrow", art::ArrowPicture(i), {-5.7f, 5.55f - 0.35f * i});
    const art::Weapon all[] = {art::Weapon::Bow,  art::Weapon::Spear,    art::Weapon::Axe, art::Weapon::Knife,
                               art::Weapon::Bomb, art::Weapon::Shuriken, art::Weapon::Mace};
    const Vec2 spots[] = {{-3.2f, 5.5f}, {-2.0f, 4.9f}, {-3.0f, 4.2f}, {-1.9f, 4.2f},
                          {-0.8f, 4.3f}, {0.2f, 4.3f},  {-0.5f, 5.5f}};
    for (int i = 0; i < 7; ++i) Picture(e, "Projectile", art::EnemyProjectilePicture(all[i]), spots[i]);
    const char* kinds3[] = {"Health", "Shield", "Freeze"};
    for (int i = 0; i < 3; ++i)
        Picture(e, "Collectable", art::CollectablePicture(kinds3[i]), {1.6f + 1.2f * i, 4.7f});
    Picture(e, "BombBurst", art::BombBurstPicture(), {6.6f, 4.7f});
    Picture(e, "Hand", art::HandPicture(), {9.0f, 5.3f}, 0, 1, art::kOrderHint);

    // The tutorial dots along a flight from the player's bow.
    Vec2 start{-7.2f, -0.9f}, v{7.5f, 6.5f};
    for (int i = 1; i <= 10; ++i) {
        float t = 0.1f * i;
        Vec2 p{start.x + v.x * t, start.y + v.y * t - 0.5f * 9.81f * t * t};
        Picture(e, "Dot", art::DotPicture(), p, AngleOf({v.x, v.y - 9.81f * t}), 1, art::kOrderHint);
    }
}

// The duel alone, as a match shows it: for judging the backdrop and the scale of things.
void BuildArtPreviewDuel(Engine& e) {
    Object* cam = e.CreateObject("Main Camera");
    cam->Add<Camera>()->orthographicSize = 6;
    float aspect = static_cast<float>(e.screenWidth()) / static_cast<float>(e.screenHeight());
    art::BuildBackdrop(e, 12, aspect);
    const Vec2 playerPlatform{-8, -1.6f}, enemyPlatform{8, 0.4f};
    Platform(e, playerPlatform, {3, 0.6f});
    Platform(e, enemyPlatform, {3, 0.6f});
    Picture(e, "Obstacle", art::ObstaclePicture({0.6f, 4}), {0, -1.5f}, 0, 1, art::kOrderPlatform);
    auto player = Fighter(e, "Player", art::Side::Player, art::Weapon::Bow, playerPlatform, 1);
    auto* pa = player.root->Add<PreviewArcher>();
    pa->rig = player;
    pa->angle = 30;
    pa->drag = 4;
    pa->arrow = Picture(e, "Arrow", art::ArrowPicture(0), {}, 0, 1, art::kOrderProjectile);
    auto enemy = Fighter(e, "Enemy 7", art::Side::Enemy, art::Weapon::Spear, enemyPlatform, 2);
    auto* pt = enemy.root->Add<PreviewThrower>();
    pt->rig = enemy;
    pt->weight = 0;
    pt->weapon =
        Picture(e, "Spear", art::EnemyProjectilePicture(art::Weapon::Spear), {}, 0, 1, art::kOrderProjectile);
    Picture(e, "HealthCollectable", art::CollectablePicture("Health"), {1.2f, 2.5f});
}

}  // namespace

void RegisterArtPreviewScene(Engine& engine) {
    engine.RegisterScene("ArtPreview", BuildArtPreview);
    engine.RegisterScene("ArtPreviewDuel", BuildArtPreviewDuel);
}
