// The "MainMenu" scene: the title, the coin and best-score counters, the sound switch and the
// three ways into a match.
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "frontend/AudioManager.h"
#include "frontend/UIControl.h"
#include "platform/Engine.h"
#include "platform/Render.h"
#include "scenes/Scenes.h"
#include "scenes/Theme.h"
#include "services/Ads.h"

using namespace eng;
using namespace theme;

namespace {

using MenuOp = void (UIControl::*)();

std::function<void()> Click(UIControl& menu, MenuOp op) {
    Ref<UIControl> ref(&menu);
    return [ref, op] {
        if (auto* m = ref.get()) {
            m->PlayClickSound();
            (m->*op)();
        }
    };
}

// A smooth hill line across the picture's width: a filled band from y = -1 up to the curve.
PictureRef HillsPicture(float base, float amp, float phase, float waves, Color c) {
    auto p = std::make_shared<Picture>();
    std::vector<Vec2> pts{{-1, -1}};
    for (int i = 0; i <= 48; ++i) {
        float x = -1 + 2.0f * i / 48;
        float y = base +
                  amp * std::sin((x * waves + phase) * 3.14159f) * (0.7f + 0.3f * std::cos(x * 5.1f + phase));
        pts.push_back({x, y});
    }
    pts.push_back({1, -1});
    p->Poly(pts, c);
    return p;
}

PictureRef CloudPicture() {
    auto p = std::make_shared<Picture>();
    const Color shade = Color::Hex(0xdcecf7), white = Color::Hex(0xffffff);
    for (Vec2 d : {Vec2{-0.55f, -0.2f}, Vec2{0, 0.05f}, Vec2{0.55f, -0.2f}})
        p->Disc(d + Vec2{0, -0.08f}, 0.45f, shade);
    p->Box({-0.95f, -0.7f}, {0.95f, -0.2f}, 0.25f, shade);
    for (Vec2 d : {Vec2{-0.55f, -0.12f}, Vec2{0, 0.12f}, Vec2{0.55f, -0.12f}}) p->Disc(d, 0.42f, white);
    p->Box({-0.9f, -0.6f}, {0.9f, -0.15f}, 0.22f, white);
    return p;
}

// A stick-figure archer drawing its bow, for the title screen; dir 1 faces right, -1 left.
PictureRef MenuArcher(float dir, Color accent) {
    auto p = std::make_shared<Picture>();
    const Color ink = kInk, wood = Color::Hex(0x8a5a2b);
    const float lw = 0.085f;
    auto X = [dir](Vec2 v) { return Vec2{v.x * dir, v.y}; };
    p->Strokes({X({-0.02f, -0.12f}), X({-0.2f, -0.5f}), X({-0.26f, -0.9f})}, lw, ink);
    p->Strokes({X({-0.02f, -0.12f}), X({0.16f, -0.5f}), X({0.24f, -0.9f})}, lw, ink);
    p->Stroke(X({-0.02f, -0.12f}), X({0.0f, 0.42f}), lw, ink);
    std::vector<Vec2> bow;
    for (int i = 0; i <= 16; ++i) {
        float a = (-62 + 124.0f * i / 16) * kDeg2Rad;
        bow.push_back(X({0.12f + 0.5f * std::cos(a), 0.3f + 0.5f * std::sin(a)}));
    }
    Vec2 top = bow.back(), bottom = bow.front(), hand = X({-0.12f, 0.3f});
    p->Strokes({top, hand, bottom}, 0.025f, Color::Hex(0xf5f0e0));
    p->Strokes(bow, 0.07f, wood);
    p->Stroke(hand, X({0.86f, 0.3f}), 0.035f, Color::Hex(0x6b4a2a));
    p->Poly({X({0.96f, 0.3f}), X({0.84f, 0.36f}), X({0.84f, 0.24f})}, Color::Hex(0x9aa3ad));
    p->Strokes({X({0.0f, 0.32f}), X({0.32f, 0.32f}), X({0.6f, 0.3f})}, lw, ink);
    p->Strokes({X({0.0f, 0.32f}), X({-0.06f, 0.2f}), hand}, lw, ink);
    p->Disc(X({0.0f, 0.6f}), 0.17f, ink);
    p->Stroke(X({-0.16f, 0.63f}), X({0.16f, 0.63f}), 0.06f, accent);
    p->Stroke(X({-0.16f, 0.63f}), X({-0.3f, 0.55f}), 0.05f, accent);
    return p;
}

// Sky, sun, clouds and rolling hills behind the menu, drawn as UI so they fill any screen shape.
void Backdrop(Engine& e, Object* canvas) {
    Object* sky = e.CreateObject("Sky", canvas);
    sky->Add<UIRect>()->Stretch();
    auto* skyPanel = sky->Add<UIPanel>();
    skyPanel->cornerRadius = 0;
    skyPanel->color = Color::Hex(0xcdeefa);
    skyPanel->gradientTop = Color::Hex(0x4f9fdc);
    skyPanel->raycastTarget = false;
    auto* sun = Panel(e, canvas, "Sun", {0.9f, 0.62f}, {0, 0}, {110, 110}, Color::Hex(0xfff4c2), 55);
    sun->raycastTarget = false;
    sun->outline = Color(1, 1, 1, 0.3f);
    sun->outlineWidth = 16;
    struct Cloud {
        Vec2 anchor;
        float w;
    };
    for (Cloud c : {Cloud{{0.1f, 0.62f}, 200}, Cloud{{0.3f, 0.8f}, 130}, Cloud{{0.72f, 0.72f}, 170}}) {
        auto* img =
            Image(e, canvas, "Cloud", CloudPicture(), c.anchor, {0, 0}, {c.w, c.w * 0.5f}, Color(1, 1, 1));
        img->preserveAspect = false;
        img->object().Get<UIRect>()->pivot = {0.5f, 0.5f};
    }
    struct Hills {
        float height, base, amp, phase, waves;
        unsigned color;
    };
    for (Hills h :
         {Hills{330, 0.25f, 0.35f, 0.2f, 1.3f, 0x9fd07f}, Hills{250, 0.15f, 0.3f, 1.1f, 1.7f, 0x7dbb5f},
          Hills{150, 0.1f, 0.25f, 0.5f, 2.3f, 0x5b9a45}}) {
        Object* o = e.CreateObject("Hills", canvas);
        auto* r = o->Add<UIRect>();
        r->anchorMin = {0, 0};
        r->anchorMax = {1, 0};
        r->pivot = {0.5f, 0};
        r->sizeDelta = {0, h.height};
        auto* img = o->Add<UIImage>();
        img->picture = HillsPicture(h.base, h.amp, h.phase, h.waves, Color::Hex(h.color));
        img->pictureSize = {2, 2};
        img->preserveAspect = false;
        img->raycastTarget = false;
    }
    auto* left =
        Image(e, canvas, "ArcherLeft", MenuArcher(1, kBlue), {0, 0}, {40, 60}, {230, 230}, Color(1, 1, 1));
    (void)left;
    auto* right =
        Image(e, canvas, "ArcherRight", MenuArcher(-1, kRed), {1, 0}, {-40, 60}, {230, 230}, Color(1, 1, 1));
    (void)right;
}

void BuildMainMenu(Engine& e) {
    Object* cam = e.CreateObject("Main Camera");
    cam->Add<Camera>()->background = Color::Hex(0x8ccbed);
    Ads::EnsureExists(e);
    AudioManager::CreateIfMissing(e);

    Object* canvas = MakeCanvas(e, "MenuCanvas");
    Backdrop(e, canvas);

    Object* menuObject = e.CreateObject("UIControl");
    auto* menu = menuObject->Add<UIControl>();

    // Title.
    UILabel* title = Label(e, canvas, "Title", "VARNHOLT", {0.5f, 1}, {0, -92}, {900, 120}, 100);
    title->outline = kInk;
    auto* rib = Panel(e, canvas, "Subtitle", {0.5f, 1}, {0, -206}, {360, 54}, kOrange, 27);
    rib->gradientTop = kOrangeTop;
    rib->outline = kCardEdge;
    rib->outlineWidth = 3;
    rib->raycastTarget = false;
    Label(e, &rib->object(), "Caption", "ARCHERY DUEL", {0.5f, 0.5f}, {0, 1}, {340, 50}, 28)->outline =
        kInk.WithAlpha(0.4f);

    // Counters and the sound switch along the top.
    UIPanel* coins = HudPill(e, canvas, "Coins", {0, 1}, {20, -20}, {230, 70});
    Image(e, &coins->object(), "CoinIcon", IconPicture(Icon::Coin), {0, 0.5f}, {12, 0}, {50, 50});
    UILabel* coinLabel = Label(e, &coins->object(), "CoinsDisplay", "400", {0, 0.5f}, {72, 0}, {150, 70}, 36,
                               kCream, true, TextAlign::Left);
    coinLabel->object().Get<UIRect>()->pivot = {0, 0.5f};
    menu->coinsDisplay = coinLabel;

    UIPanel* best = HudPill(e, canvas, "Best", {1, 1}, {-112, -20}, {230, 70});
    Image(e, &best->object(), "StarIcon", IconPicture(Icon::Star), {0, 0.5f}, {14, 0}, {46, 46}, kGold);
    UILabel* bestLabel = Label(e, &best->object(), "BestScoreDisplay", "0", {0, 0.5f}, {72, 0}, {150, 70}, 36,
                               kGold, true, TextAlign::Left);
    bestLabel->object().Get<UIRect>()->pivot = {0, 0.5f};
    menu->bestScoreDisplay = bestLabel;

    Object* sound = RoundButton(e, canvas, "ToggleMusic", Icon::SoundOn, {1, 1}, {-20, -20}, 76, Blue(),
                                Click(*menu, &UIControl::ToggleMusic));
    menu->soundIndicatorImage = sound->FindChild("Icon")->Get<UIImage>();
    menu->soundOnSprite = IconPicture(Icon::SoundOn);
    menu->soundOffSprite = IconPicture(Icon::SoundOff);

    // The three ways into a match, the everyday one first and largest.
    Object* play = PillButton(e, canvas, "PlayOnePlayer", Icon::Person, "ONE PLAYER", {0.5f, 0.5f}, {0, -10},
                              {420, 104}, Green(), Click(*menu, &UIControl::PlayOnePlayer));
    (void)play;
    PillButton(e, canvas, "PlayTwoPlayers", Icon::Duo, "TWO PLAYERS", {0.5f, 0.5f}, {0, -130}, {380, 92},
               Blue(), Click(*menu, &UIControl::PlayTwoPlayers));
    PillButton(e, canvas, "PlayTutorial", Icon::Target, "TUTORIAL", {0.5f, 0.5f}, {0, -238}, {340, 84},
               Orange(), Click(*menu, &UIControl::PlayTutorial));
}

}  // namespace

void RegisterMainMenuScene(Engine& engine) {
    engine.RegisterScene("MainMenu", BuildMainMenu);
}
