// The match scene: the player's archer on the left platform, the enemies on the right one, the
// obstacle between them, the spawner that runs the waves, the shared effects, and walls at the
// screen edges so that no projectile leaves the screen for good.
#include <algorithm>
#include <cmath>

#include "duel/EnemyArrowControl.h"
#include "duel/EnemyControl.h"
#include "duel/EnemySpawner.h"
#include "duel/PlatformController.h"
#include "duel/PlayerControl.h"
#include "duel/WeaponKinds.h"
#include "frontend/AudioManager.h"
#include "frontend/SceneNames.h"
#include "localisation/tx_LOC.h"
#include "platform/Animation.h"
#include "platform/Engine.h"
#include "platform/Physics.h"
#include "platform/Render.h"
#include "scenes/Art.h"
#include "scenes/DuelTemplates.h"
#include "scenes/MatchFlow.h"
#include "scenes/MatchPanels.h"
#include "scenes/Palette.h"
#include "scenes/Rig.h"
#include "scenes/Scenes.h"
#include "services/Achievement.h"
#include "services/Ads.h"

using namespace eng;
using art::Weapon;

namespace {

// ---- layout (world units) ----
// The play field (the screen below the HUD's bar) is centred on the world origin and shows this
// much at 16:9 and wider; narrower ones show more height instead.
constexpr float kViewHeight = 12;
constexpr float kMinHalfWidth = 6 * 16.0f / 9;
constexpr Vec2 kPlatformSize{3, 0.6f};
constexpr float kPlatformX = 7.7f;
// The enemy stands half a unit lower than the player: its arrows, as fast as the player's, then
// reach the player about as often as they miss.
constexpr float kPlayerPlatformY = -2.8f, kEnemyPlatformY = -3.3f;
constexpr float kPlatformSpeed = 1.5f;
constexpr Vec2 kObstacleSize{0.7f, 3.2f};
// Its top stands a little above the player's feet: it stops the lowest of the enemies' shots and
// the player's flattest ones.
constexpr Vec2 kObstacleAt{0, -3.0f};
constexpr float kStandOffsetX = -EnemySpawner::kPlayerOffsetOnPlatform.x;  // behind the platform's centre
constexpr float kWallThickness = 1;

// The camera's view for a screen: the play field's half size in world units, and where the
// camera looks from so that the field fills the screen below the bar.
struct MatchView {
    float halfHeight, halfWidth;  // of the play field
    float orthographicSize;       // of the whole screen
    float cameraY;
};

MatchView FittedView(float screenAspect) {
    float fieldAspect = std::max(screenAspect, 0.1f) / kPlayFieldShare;
    MatchView v;
    v.halfHeight = std::max(kViewHeight / 2, kMinHalfWidth / fieldAspect);
    v.halfWidth = v.halfHeight * fieldAspect;
    v.orthographicSize = v.halfHeight / kPlayFieldShare;
    // The screen's bottom edge is the field's; the bar takes the view's top.
    v.cameraY = v.orthographicSize - v.halfHeight;
    return v;
}

// Walls just outside the play field's four edges, kept there when the screen changes size.
class ScreenWalls : public Component {
public:
    Object* walls[4] = {};
    void Awake() override { Fit(); }
    void Update() override {
        if (engine().screenWidth() != width_ || engine().screenHeight() != height_) Fit();
    }

private:
    void Fit() {
        width_ = engine().screenWidth(), height_ = engine().screenHeight();
        Camera* cam = engine().mainCamera();
        if (!cam) return;
        MatchView v = FittedView(cam->aspect());
        cam->orthographicSize = v.orthographicSize;
        Vec3 at = cam->object().localPosition();
        cam->object().SetLocalPosition({at.x, v.cameraY, at.z});
        float hh = v.halfHeight, hw = v.halfWidth, t = kWallThickness;
        const Vec2 size[4] = {
            {t, 2 * hh + 2 * t}, {t, 2 * hh + 2 * t}, {2 * hw + 2 * t, t}, {2 * hw + 2 * t, t}};
        const char* names[4] = {"WallLeft", "WallRight", "WallBottom", "WallTop"};
        for (int i = 0; i < 4; ++i) {
            // The walls are the match controller's boundaries, placed by its set-up.
            if (!walls[i]) walls[i] = object().FindChild(names[i]);
            if (!walls[i]) continue;
            auto* box = walls[i]->Get<BoxCollider>();
            box->size = size[i];
            if (box->isActiveAndEnabled()) box->Rebuild();
        }
    }
    int width_ = 0, height_ = 0;
};

// Plays the burst's pop and sparks each time it is shown.
class BombBurst : public Component {
public:
    ParticleBurst* sparks = nullptr;
    void OnEnable() override {
        if (auto* anim = GetComponent<Animator>()) anim->Play("Burst", 0, 0);
        if (sparks) sparks->Emit(36);
    }
};

ClipPtr ScaleUpClip() {
    AnimationClip c;
    c.name = "ScaleUp";
    c.length = 1.1f;
    // Pops in, holds, and shrinks away to nothing: the text hides itself.
    c.KeyScale("", 0, {0, 0})
        .KeyScale("", 0.12f, {1.35f, 1.35f})
        .KeyScale("", 0.24f, {1, 1})
        .KeyScale("", 0.85f, {1, 1})
        .KeyScale("", 1.1f, {0, 0});
    return std::make_shared<const AnimationClip>(std::move(c));
}

Object* HeadshotText(Engine& e, const char* name) {
    Object* o = e.CreateObject(name);
    o->SetLocalScale({0, 0, 1});
    auto* t = o->Add<TextRenderer>();
    t->text = "HEADSHOT!";
    tx_LOC::Attach(t);
    t->size = 0.62f;
    t->color = palette::kHeadshotText;
    t->outline = palette::kHeadshotOutline;
    t->sortingOrder = art::kOrderEffect + 5;
    auto* anim = o->Add<Animator>();
    anim->AddState(0, ScaleUpClip(), true);
    anim->layers[0].time = 10;  // rests at the end: hidden until a hit plays it
    o->SetActive(false);
    return o;
}

Object* DragIndicator(Engine& e, const char* name, Color c) {
    Object* o = e.CreateObject(name);
    auto* marker = o->Add<PictureRenderer>();
    auto pic = std::make_shared<Picture>();
    pic->Circle({0, 0}, 0.26f, 0.07f + 2 * palette::kAimEdgeWidth, palette::kAimEdge)
        .Disc({0, 0}, 0.07f + palette::kAimEdgeWidth, palette::kAimEdge);
    pic->Circle({0, 0}, 0.26f, 0.07f, c.WithAlpha(0.9f)).Disc({0, 0}, 0.07f, c.WithAlpha(0.9f));
    marker->picture = pic;
    marker->sortingOrder = art::kOrderHint;
    auto* line = o->Add<LineRenderer>();
    line->useWorldSpace = true;
    line->width = 0.06f;
    line->color = c.WithAlpha(palette::kAimLineOpacity);
    line->outline = palette::kAimEdge;
    line->outlineWidth = palette::kAimEdgeWidth;
    line->sortingOrder = art::kOrderHint;
    line->SetPositionCount(2);
    return o;
}

PlatformController* Platform(Engine& e, const char* name, Vec2 at, Vec2 size, bool obstacle, bool up) {
    Object* o = e.CreateObject(name);
    o->SetLocalPosition(at);
    auto* rb = o->Add<RigidBody>();
    rb->type = BodyType::Kinematic;
    auto* box = o->Add<BoxCollider>();
    box->size = size;
    box->category = art::kWorld;
    box->mask = art::MaskFor(art::kWorld);
    box->friction = 1;
    auto* r = o->Add<PictureRenderer>();
    r->picture = obstacle ? art::ObstaclePicture(size) : art::PlatformPicture(size);
    r->sortingOrder = art::kOrderPlatform;
    auto* pc = o->Add<PlatformController>();
    pc->isObstacle = obstacle;
    pc->speed = kPlatformSpeed;
    pc->gotDown = up;
    return pc;
}

void BuildGameOnePlayer(Engine& e) {
    const float aspect = static_cast<float>(e.screenWidth()) / e.screenHeight();
    const MatchView view = FittedView(aspect);

    Object* camObj = e.CreateObject("Main Camera");
    camObj->SetLocalPosition({0, view.cameraY, -10});
    auto* cam = camObj->Add<Camera>();
    cam->orthographicSize = view.orthographicSize;
    // The backdrop fills the play field; the bar above it is opaque.
    art::BuildBackdrop(e, 2 * view.halfHeight, view.halfWidth / view.halfHeight);
    e.CreateObject("ScreenWalls")->Add<ScreenWalls>();

    AudioManager::CreateIfMissing(e);
    // Achievements are unlocked through the object named "Ads", which outlives the scene.
    Ads::EnsureExists(e);

    // Effects and indicators that the duel finds by name.
    Object* blood = e.CreateObject("BloodEffect");
    auto* burst = blood->Add<ParticleBurst>();
    burst->startColor = palette::kBlood;
    burst->endColor = palette::kBloodFade;
    burst->minSpeed = 1.2f, burst->maxSpeed = 4.5f;
    burst->minSize = 0.06f, burst->maxSize = 0.16f;
    burst->lifetime = 0.75f;
    burst->sortingOrder = art::kOrderEffect;
    DragIndicator(e, "Aim", palette::kAimLeft);
    DragIndicator(e, "SecondAim", palette::kAimRight);
    HeadshotText(e, "PlayerHeadshotText");

    // Platforms: the player's and the enemy's move in opposite phase once their stage says so.
    PlatformController* playerPlatform =
        Platform(e, "PlayerPlatform", {-kPlatformX, kPlayerPlatformY}, kPlatformSize, false, true);
    PlatformController* enemyPlatform =
        Platform(e, "EnemyPlatform", {kPlatformX, kEnemyPlatformY}, kPlatformSize, false, false);
    PlatformController* obstacle = Platform(e, "Obstacle", kObstacleAt, kObstacleSize, true, true);
    obstacle->speed = 0;
    Object* spawnPos = e.CreateObject("EnemySpawnPos", &enemyPlatform->object());
    spawnPos->SetLocalPosition({kStandOffsetX, art::kRootAbovePlatform});

    // The registry of enemy projectiles, the enemies' headshot text and the bomb burst.
    Object* reg = e.CreateObject("EnemyArrowControl");
    auto* eac = reg->Add<EnemyArrowControl>();
    for (const WeaponKindInfo& k : kWeaponKinds) eac->*k.projectile = duel::EnemyProjectile(k.kind);
    eac->headshotText = HeadshotText(e, "EnemyHeadshotText");
    Object* bomb = e.CreateObject("BombEffect");
    auto* bombPic = bomb->Add<PictureRenderer>();
    bombPic->picture = art::BombBurstPicture();
    bombPic->sortingOrder = art::kOrderEffect;
    auto* bombAnim = bomb->Add<Animator>();
    AnimationClip pop;
    pop.name = "Burst";
    pop.length = 1;
    pop.KeyScale("", 0, {0.2f, 0.2f}).KeyScale("", 0.12f, {1.15f, 1.15f}).KeyScale("", 0.3f, {1, 1});
    pop.KeyScale("", 0.7f, {0.95f, 0.95f}).KeyScale("", 1, {0.3f, 0.3f});
    bombAnim->AddState(0, std::make_shared<const AnimationClip>(std::move(pop)), true);
    auto* sparks = bomb->Add<ParticleBurst>();
    sparks->startColor = palette::kBombSpark;
    sparks->endColor = palette::kBombSmoke;
    sparks->minSpeed = 2, sparks->maxSpeed = 6;
    sparks->minSize = 0.06f, sparks->maxSize = 0.16f;
    sparks->gravity = 4;
    sparks->lifetime = 0.7f;
    sparks->sortingOrder = art::kOrderEffect + 1;
    bomb->Add<BombBurst>()->sparks = sparks;
    eac->bombEffect = bomb;

    // The fighters.
    Vec3 playerAt{-kPlatformX - kStandOffsetX, kPlayerPlatformY + art::kRootAbovePlatform, 0};
    Object* player = e.Instantiate(duel::PlayerArcher(), playerAt);
    Vec3 enemyAt = spawnPos->position();
    Object* enemy = e.Instantiate(duel::Enemy(Weapon::Bow), {enemyAt.x, enemyAt.y, 0});
    enemy->SetLocalScale({-EnemySpawner::kEnemyScale, EnemySpawner::kEnemyScale, EnemySpawner::kEnemyScale});

    Object* spawnerObj = e.CreateObject("EnemySpawner");
    auto* spawner = spawnerObj->Add<EnemySpawner>();
    for (const WeaponKindInfo& k : kWeaponKinds) spawner->*k.fighter = duel::Enemy(k.kind);
    spawner->previousEnemy = enemy->Get<EnemyControl>();
    spawner->enemySpawnPos = spawnPos;
    spawner->obstacle = obstacle;
    spawner->playerPlatform = playerPlatform;
    spawner->enemyPlatform = enemyPlatform;
    spawner->playerPrefab = duel::PlayerArcher();
    spawner->newPlayer = player->Get<PlayerControl>();
    spawner->startEnemyNumber = LaunchOptions::enemyNumber;

    BuildMatchFlow(e);
}

}  // namespace

void RegisterGameOnePlayerScene(Engine& engine) {
    engine.RegisterScene(SceneNames::kMatch, BuildGameOnePlayer);
}
