#include "scenes/MatchFlow.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "duel/ArrowScript.h"
#include "duel/BowControl.h"
#include "duel/CollectablesControl.h"
#include "duel/EnemyControl.h"
#include "duel/EnemyDragScript.h"
#include "duel/KeyAim.h"
#include "duel/PlatformController.h"
#include "duel/PlayerControl.h"
#include "duel/PlayerDragScript.h"
#include "duel/TrajectoryScript.h"
#include "duel/TutorialAim.h"
#include "duel/WeaponKinds.h"
#include "localisation/tx_LOC.h"
#include "match/GameUIControl.h"
#include "match/MatchNews.h"
#include "platform/Animation.h"
#include "platform/Engine.h"
#include "platform/Physics.h"
#include "platform/Random.h"
#include "platform/Render.h"
#include "platform/RenderBackend.h"
#include "platform/UI.h"
#include "scenes/Art.h"
#include "scenes/ArtFighters.h"
#include "scenes/MatchPanels.h"
#include "scenes/Palette.h"
#include "scenes/Rig.h"
#include "scenes/Theme.h"
#include "services/Ads.h"

using namespace eng;

namespace {

// ---- scene values of the match flow (world units unless named otherwise) ----
constexpr Vec2 kCollectablesAt{0, 1.6f};  // the middle of the sky between the two archers
using palette::kTrajectoryDots;
// The tutorial hint: where the finger goes down, the pull it shows from there until the match
// lays it out for the enemy in front, and the angle of the shot that pull makes.
constexpr Vec2 kHintTouch{-4.2f, 0.4f};
constexpr Vec2 kHintPull{-2.2f, -1.3f};
constexpr Vec2 kHintCaptionAt{0.4f, 1.6f};  // from the press
constexpr float kHintShotAngle = 35 * kDeg2Rad;
// How far the hint and its caption keep from the screen's edges, in world units.
constexpr float kHintEdgeMargin = 0.6f;
constexpr float kHandScale = 1.3f;
// The heal's number: how far above the health bar it starts and how far it rises.
constexpr float kHealTextMargin = 0.12f;
constexpr float kHealTextRise = 0.9f;

// Makes a shown collectable bob and sway a little, so it reads as something floating.
class Floater : public Component {
public:
    Object* visual = nullptr;
    float phase = 0;
    void OnEnable() override { phase = engine().random.Range(0.0f, 6.28f); }
    void Update() override {
        if (!visual) return;
        float t = static_cast<float>(engine().time.time) * 2.2f + phase;
        visual->SetLocalPosition({0, 0.12f * std::sin(t), 0});
        visual->SetLocalRotation(8 * std::sin(t * 0.7f));
    }
};

// The heal: a green sparkle and a "+80" that floats up and fades, each time the object is shown.
// The number rises from just above the player's health bar, never over it.
class HealBurst : public Component {
public:
    ParticleBurst* sparkles = nullptr;
    TextRenderer* text = nullptr;
    Ref<Object> bar;  // the player's health bar
    void OnEnable() override {
        age_ = 0;
        if (sparkles) sparkles->Emit(32);
        Place();
    }
    void Update() override {
        age_ += engine().time.deltaTime;
        Place();
    }

private:
    void Place() {
        if (!text) return;
        float k = std::min(1.0f, age_ / 1.2f);
        if (Object* b = bar.get()) {
            // The bar's top edge in the world, and the text's lower edge a margin above it.
            const float barTop = b->position().y + art::kBarHeight / 2 * std::abs(b->WorldMatrix().Scale());
            const float bottom = barTop + kHealTextMargin + text->size / 2;
            text->object().SetPosition({b->position().x, bottom + kHealTextRise * k, 0});
        } else {
            text->object().SetLocalPosition({0, 1.2f + kHealTextRise * k, 0});
        }
        text->color = text->color.WithAlpha(1 - k * k);
        text->outline = text->outline.WithAlpha(1 - k * k);
    }
    float age_ = 0;
};

// A boundary that stops every projectile at the screen's edge.
Object* Wall(Engine& e, Object* parent, const char* name) {
    Object* o = e.CreateObject(name, parent);
    o->Add<RigidBody>()->type = BodyType::Static;
    auto* box = o->Add<BoxCollider>();
    box->size = {1, 1};
    box->category = art::kWorld;
    box->mask = art::MaskFor(art::kWorld);
    return o;
}

Object* Collectable(Engine& e, const char* name, const char* kind, Object* parent) {
    Object* o = e.CreateObject(name, parent);
    auto* c = o->Add<CircleCollider>();
    c->radius = art::kCollectableRadius;
    c->category = art::kCollectable;
    c->mask = art::MaskFor(art::kCollectable);
    Object* visual = e.CreateObject("Picture", o);
    auto* r = visual->Add<PictureRenderer>();
    r->picture = art::CollectablePicture(kind);
    r->sortingOrder = art::kOrderEffect;
    o->Add<Floater>()->visual = visual;
    o->SetActive(false);
    return o;
}

CollectablesControl* Collectables(Engine& e) {
    Object* o = e.CreateObject("CollectablesControl");
    o->SetLocalPosition(kCollectablesAt);
    auto* cc = o->Add<CollectablesControl>();
    // Not children of the spawner: each is placed in the world on its own when it is offered.
    cc->shieldCollectable = Collectable(e, "ShieldCollectable", "Shield", nullptr);
    cc->healthCollectable = Collectable(e, "HealthCollectable", "Health", nullptr);
    cc->freezeCollectable = Collectable(e, "FreezeCollectable", "Freeze", nullptr);
    return cc;
}

Object* FindBelow(Object* o, const std::string& name) {
    for (Object* c : o->children()) {
        if (c->name == name) return c;
        if (Object* found = FindBelow(c, name)) return found;
    }
    return nullptr;
}

Object* HealEffect(Engine& e, Object* player) {
    Object* o = e.CreateObject("HealEffect", player);
    o->SetLocalPosition({0, 0, 0});
    o->SetLocalScale({1 / art::kFighterScale, 1 / art::kFighterScale, 1});
    auto* sparkles = o->Add<ParticleBurst>();
    sparkles->startColor = palette::kHeal;
    sparkles->endColor = palette::kHealFade;
    sparkles->minSpeed = 0.8f, sparkles->maxSpeed = 2.6f;
    sparkles->minSize = 0.04f, sparkles->maxSize = 0.09f;
    sparkles->gravity = -2;  // sparkles rise
    sparkles->lifetime = 0.9f;
    sparkles->sortingOrder = art::kOrderEffect;
    Object* label = e.CreateObject("HealText", o);
    auto* t = label->Add<TextRenderer>();
    t->text = std::to_string(GameUIControl::kHealAmount);
    t->text.insert(0, 1, '+');  // (not "+" + ...: g++ 12 warns of an overlap in that form)
    t->size = 0.5f;
    t->color = palette::kHeal;
    t->outline = palette::kHealOutline;
    t->sortingOrder = art::kOrderEffect + 1;
    auto* hb = o->Add<HealBurst>();
    hb->sparkles = sparkles;
    hb->text = t;
    hb->bar = FindBelow(player, "HealthBar");
    return o;
}

Object* Ice(Engine& e) {
    // On the enemy's stand, so the frost follows the platform when it moves.
    Object* stand = e.Find("EnemySpawnPos");
    Object* o = e.CreateObject("Ice", stand);
    o->SetLocalPosition({0, 0, 0});
    auto* r = o->Add<PictureRenderer>();
    r->picture = art::IcePicture();
    r->sortingOrder = art::kOrderEffect;
    o->SetActive(false);
    return o;
}

ClipPtr HintClip(Vec2 pull = kHintPull) {
    AnimationClip c;
    c.name = "Pull";
    c.loop = true;
    c.length = 2.2f;
    // Press, pull back and down, hold the aim, lift, and start over.
    c.KeyPos("Hand", 0, {0, 0}).KeyPos("Hand", 0.35f, {0, 0});
    c.KeyPos("Hand", 1.35f, pull).KeyPos("Hand", 1.8f, pull).KeyPos("Hand", 2.2f, {0, 0});
    // The hand presses (a little smaller), holds its size through the pull and lifts again.
    const Vec2 up{kHandScale * 1.12f, kHandScale * 1.12f}, down{kHandScale, kHandScale};
    c.KeyScale("Hand", 0, up).KeyScale("Hand", 0.2f, down).KeyScale("Hand", 1.8f, down);
    c.KeyScale("Hand", 1.95f, up).KeyScale("Hand", 2.2f, up);
    c.KeyScale("Touch", 0, {0.6f, 0.6f})
        .KeyScale("Touch", 0.35f, {1.1f, 1.1f})
        .KeyScale("Touch", 1.8f, {1, 1});
    c.KeyScale("Touch", 2.2f, {0.6f, 0.6f});
    return std::make_shared<const AnimationClip>(std::move(c));
}

// Lays the hint out for the match in front of it: a pull that, copied, lands the player's arrow on
// the enemy with the bow in hand (the shot's speed is the pull times the bow's power over the
// arrow's mass), pressed where the whole pull stays on the screen.
class HintPull : public Component {
public:
    Ref<LineRenderer> line;
    void Update() override {
        Camera* cam = engine().mainCamera();
        auto* from = engine().FindComponent<TrajectoryScript>();
        EnemyControl* enemy = nullptr;
        for (EnemyControl* e : engine().FindComponents<EnemyControl>())
            if (e->alive()) enemy = e;
        Object* body = enemy ? enemy->object().FindChild("Body") : nullptr;
        if (!cam || !from || !body) return;
        const Vec3 launch = from->object().position(), target = body->position();
        const Vec2 lo = cam->ScreenToWorldPoint({0, 0, 0}).xy(),
                   hi = cam->ScreenToWorldPoint({static_cast<float>(engine().screenWidth()),
                                                 static_cast<float>(engine().screenHeight()), 0})
                            .xy();
        const Key key{launch.xy(), target.xy(), lo, hi, BowControl::bowPower};
        if (key == laidOut_) return;
        laidOut_ = key;
        const Vec2 pull = PullFor(launch.xy(), target.xy());
        // The finger presses at the usual place unless the pull would then leave the screen.
        Vec2 touch = kHintTouch;
        touch.x = std::max(touch.x, lo.x + kHintEdgeMargin - pull.x);
        touch.y = std::max(touch.y, lo.y + kHintEdgeMargin - pull.y);
        touch.x = std::min(touch.x, hi.x - kHintEdgeMargin);
        touch.y = std::min(touch.y, hi.y - kHintEdgeMargin);
        object().SetPosition({touch.x, touch.y, object().position().z});
        if (LineRenderer* l = line.get()) l->SetPosition(0, object().position());
        if (auto* anim = GetComponent<Animator>()) {
            anim->AddState(0, HintClip(pull), true);
            anim->Play("Pull", 0, 0);
        }
    }

private:
    struct Key {
        Vec2 launch, target, lo, hi;
        float power = 0;
        bool operator==(const Key&) const = default;
    };
    // The pull (from the press back to the release, so pointing away from the enemy) whose shot at
    // kHintShotAngle passes through the target.
    Vec2 PullFor(Vec2 launch, Vec2 target) const {
        const float g = engine().physics().gravity.Length();
        const float d = target.x - launch.x, h = target.y - launch.y;
        const float c = std::cos(kHintShotAngle), t = std::tan(kHintShotAngle);
        const float rise = d * t - h;
        const float perPull = BowControl::bowPower / kArrowMass;
        if (d <= 0 || rise <= 0 || perPull <= 0) return kHintPull;
        const float speed = std::sqrt(g * d * d / (2 * c * c * rise));
        const float length = speed / perPull;
        return {-length * c, -length * std::sin(kHintShotAngle)};
    }
    Key laidOut_;
};

// A dark rounded plate behind the tutorial's caption, as wide as the caption in the language
// shown: white letters alone were lost on the sun's glow and the snow of the mountains.
class HintPlate : public Component {
public:
    Ref<TextRenderer> caption;
    Ref<PictureRenderer> plate;
    void LateUpdate() override {
        TextRenderer* t = caption.get();
        PictureRenderer* r = plate.get();
        RenderBackend* backend = engine().backend();
        if (!t || !r || !backend) return;
        if (t->text != measured_) {
            measured_ = t->text;
            // Text widths grow with the size, so one measurement at 100 px gives it in world units.
            const float w = backend->MeasureText(t->text, 100, t->bold) / 100 * t->size;
            halfWidth_ = w / 2 + t->size * 0.6f;
            const float hh = t->size * 0.85f;
            auto pic = std::make_shared<Picture>();
            pic->name = "HintPlate";
            pic->Box({-halfWidth_, -hh}, {halfWidth_, hh}, hh, theme::kInk.WithAlpha(0.62f));
            r->picture = pic;
        }
        KeepOnScreen();
    }

private:
    // A long caption (German, Russian) beside a hint pressed near the left edge slides right until
    // its plate is inside the screen; one wider than the screen stays centred on it.
    void KeepOnScreen() {
        Camera* cam = engine().mainCamera();
        Object* parent = object().parent();
        if (!cam || !parent) return;
        const float lo = cam->ScreenToWorldPoint({0, 0, 0}).x + kHintEdgeMargin;
        const float hi =
            cam->ScreenToWorldPoint({static_cast<float>(engine().screenWidth()), 0, 0}).x - kHintEdgeMargin;
        float x = parent->position().x + kHintCaptionAt.x;
        if (hi - lo < 2 * halfWidth_)
            x = (lo + hi) / 2;
        else
            x = std::clamp(x, lo + halfWidth_, hi - halfWidth_);
        const Vec3 at = object().localPosition();
        object().SetLocalPosition({x - parent->position().x, at.y, at.z});
    }
    std::string measured_;
    float halfWidth_ = 0;
};

Object* TutorialHint(Engine& e) {
    Object* hint = e.CreateObject("TutorialMenu");
    hint->SetLocalPosition(kHintTouch);
    auto* line = hint->Add<LineRenderer>();
    line->useWorldSpace = true;
    line->width = 0.07f;
    line->color = palette::kHint;
    line->outline = palette::kAimEdge;
    line->outlineWidth = palette::kAimEdgeWidth;
    line->sortingOrder = art::kOrderHint;
    line->SetPositionCount(2);
    Object* touch = e.CreateObject("Touch", hint);
    auto* ring = touch->Add<PictureRenderer>();
    auto ringPic = std::make_shared<Picture>();
    ringPic->Circle({0, 0}, 0.32f, 0.08f + 2 * palette::kAimEdgeWidth, palette::kAimEdge)
        .Disc({0, 0}, 0.1f + palette::kAimEdgeWidth, palette::kAimEdge);
    ringPic->Circle({0, 0}, 0.32f, 0.08f, palette::kHintRing).Disc({0, 0}, 0.1f, palette::kHintRing);
    ring->picture = ringPic;
    ring->sortingOrder = art::kOrderHint;
    Object* hand = e.CreateObject("Hand", hint);
    auto* hr = hand->Add<PictureRenderer>();
    hr->picture = art::HandPicture();
    hr->sortingOrder = art::kOrderHint + 1;
    Object* caption = e.CreateObject("Caption", hint);
    caption->SetLocalPosition({kHintCaptionAt.x, kHintCaptionAt.y, 0});
    auto* text = caption->Add<TextRenderer>();
    text->text = "DRAG BACK AND RELEASE TO SHOOT";
    tx_LOC::Attach(text);
    text->size = 0.5f;
    text->color = theme::kCream;
    text->outline = theme::kInk;
    text->sortingOrder = art::kOrderHint + 1;
    auto* plate = caption->Add<PictureRenderer>();
    plate->sortingOrder = art::kOrderHint;
    auto* fit = caption->Add<HintPlate>();
    fit->caption = text;
    fit->plate = plate;
    auto* anim = hint->Add<Animator>();
    anim->AddState(0, HintClip(), true);
    auto* aim = hint->Add<TutorialAim>();
    aim->handTransform = hand;
    hint->Add<HintPull>()->line = line;
    hint->SetActive(false);
    return hint;
}

// The flight preview of the player's bow. Each frame it first puts its start on the centre of mass
// of the nocked arrow (or on the drawing hand before one is nocked), then lays out the dots from
// there, so they start where the arrow is now. That point flies the ballistic path the dots show;
// the nock, where the arrow is held, swings around it as the arrow turns along its path.
class BowTrajectory : public TrajectoryScript {
public:
    Ref<BowControl> bow;  // a two-player match replaces the archer, and its bow with it
    void Update() override {
        PlaceStart();
        TrajectoryScript::Update();
    }

private:
    void PlaceStart() {
        BowControl* bow = this->bow.get();
        if (!bow) return;
        ArrowScript* arrow = bow->hasArrow ? bow->newArrow.get() : nullptr;
        if (arrow)
            object().SetPosition(arrow->object().TransformPoint(arrow->boxCollider->offset));
        else
            object().SetPosition(bow->finger->position());
    }
};

// The dots of the flight preview, and the preview itself where the arrow leaves the bow.
Object* TrajectoryPreview(Engine& e, PlayerControl* player) {
    Object* dots = e.CreateObject("TutorialDots");
    Object* startPoint = e.CreateObject("TrajectoryScript");
    TrajectoryScript* ts = nullptr;
    if (player && player->bow) {
        auto* placed = startPoint->Add<BowTrajectory>();
        placed->bow = player->bow;
        ts = placed;
    } else {
        ts = startPoint->Add<TrajectoryScript>();
    }
    for (int i = 0; i < kTrajectoryDots; ++i) {
        Object* d = e.CreateObject("Dot", dots);
        auto* r = d->Add<PictureRenderer>();
        r->picture = art::DotPicture();
        r->sortingOrder = art::kOrderHint;
        // The far dots shrink, so the preview reads as a direction more than a promise; they
        // keep their full colour, which a fade would wash into the backdrop.
        const float s = 1 - 0.05f * i;
        d->SetLocalScale({s, s, 1});
        ts->trajectoryPoints.push_back(d);
    }
    dots->SetActive(false);
    return dots;
}

// One half of the screen for each player of a two-player match; each region follows its own
// fingers, so both players can draw at the same time.
void DragRegions(Engine& e) {
    Object* canvas = theme::MakeCanvas(e, "DragCanvas", 0);
    auto region = [&](const char* name, float x0, float x1) {
        Object* o = e.CreateObject(name, canvas);
        auto* r = o->Add<UIRect>();
        r->anchorMin = {x0, 0};
        r->anchorMax = {x1, 1};
        r->sizeDelta = {0, 0};
        auto* p = o->Add<UIPanel>();
        p->color = Color(0, 0, 0, 0);  // invisible, but it catches the touches
        p->cornerRadius = 0;
        o->Add<UIDragRegion>()->dragThreshold = 4;
        return o;
    };
    region("LeftPlayerRegion", 0, 0.5f)->Add<PlayerDragScript>();
    region("RightPlayerRegion", 0.5f, 1)->Add<EnemyDragScript>();
    canvas->SetActive(GameUIControl::isMultiplayer);
}

}  // namespace

GameUIControl* BuildMatchFlow(Engine& e) {
    Ads::EnsureExists(e);
    PlayerControl* player = e.FindComponent<PlayerControl>();

    Object* controller = e.CreateObject("GameUIControl");
    auto* ui = controller->Add<GameUIControl>();
    controller->Add<KeyAim>();
    ui->player = player;
    Object* canvas = BuildMatchPanels(e, *ui);

    // The walls' holder keeps their lengths fitted to the screen; the controller places them.
    Object* walls = e.Find("ScreenWalls");
    ui->topWall = Wall(e, walls, "WallTop");
    ui->botWall = Wall(e, walls, "WallBottom");
    ui->leftWall = Wall(e, walls, "WallLeft");
    ui->rightWall = Wall(e, walls, "WallRight");
    Collectables(e);
    ui->ice = Ice(e);
    if (player) ui->healEffect = HealEffect(e, &player->object());
    auto* news = controller->Add<MatchNews>();
    BuildMatchNews(e, canvas, *ui, *news);
    news->player = player;
    for (auto [name, ref] :
         {std::pair{"Obstacle", &news->obstacle}, std::pair{"PlayerPlatform", &news->playerPlatform},
          std::pair{"EnemyPlatform", &news->enemyPlatform}})
        if (Object* o = e.Find(name)) *ref = o->Get<PlatformController>();
    if (Object* o = e.Find("EnemyHeadshotText")) news->headshotText = o->Get<TextRenderer>();
    ui->tutororialMenu = TutorialHint(e);
    ui->tutorialDots = TrajectoryPreview(e, player);
    DragRegions(e);
    return ui;
}
