// The "MainMenu" scene: the title, the counters, the ways into a match, the shop and the prize
// wheel on the left, the player's sign-in and scores on the right, and the menu's panels.
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "economy/Catalogue.h"
#include "economy/PlayerRewards.h"
#include "economy/SaveKeys.h"
#include "economy/ShopPanelScript.h"
#include "frontend/AudioManager.h"
#include "frontend/SceneNames.h"
#include "frontend/UIControl.h"
#include "platform/Engine.h"
#include "platform/Render.h"
#include "scenes/MenuArt.h"
#include "scenes/MenuPanels.h"
#include "scenes/PromoBanners.h"
#include "scenes/Rig.h"
#include "scenes/Scenes.h"
#include "scenes/Theme.h"
#include "services/Ads.h"
#include "services/LeaderBoard.h"

using namespace eng;
using namespace theme;

namespace {

using menu::MenuClick;

// Layout, reference pixels of the 1280 x 720 canvas (it keeps its height; its width runs from
// 960 at 4:3 to 1560 at 19.5:9, so nothing may rely on more than 960 across).
constexpr float kEdge = kSafeMargin + 2;  // from every edge of the screen
constexpr float kTopButton = 76;
constexpr float kSideTileWidth = 248, kSideTileHeight = 108;
constexpr float kSideInset = kEdge;
constexpr float kCoinPill = 210;
// The band along the bottom edge that the host's banner ad may take (a phone's banner is 50
// density-independent pixels high); the menu keeps its own things above it.
constexpr float kAdBannerBand = 50;
constexpr float kArcherSize = 190;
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
    const Color shade = Color::Hex(0xdcecf7), white = palette::kWhite;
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
    menu::FullScreenGradient(e, canvas, "Sky", Color::Hex(0xcdeefa), Color::Hex(0x4f9fdc))->raycastTarget =
        false;
    auto* sun = Panel(e, canvas, "Sun", {0.5f, 0.5f}, {270, -110}, {110, 110}, Color::Hex(0xfff4c2), 55);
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
    Image(e, canvas, "ArcherLeft", MenuArcher(1, kBlue), {0, 0}, {40, 40}, {kArcherSize, kArcherSize},
          Color(1, 1, 1));
    Image(e, canvas, "ArcherRight", MenuArcher(-1, kRed), {1, 0}, {-40, 40}, {kArcherSize, kArcherSize},
          Color(1, 1, 1));
}

// While a panel of the menu shows, the menu's own controls and its archers step away, so that the
// panel has the screen to itself over the dimmed sky: nothing of the menu peeks out around a card
// at any screen shape. Reconciled every frame, whoever opened or closed what, before the late
// updates lay out the captions of what comes back.
class MenuBehindPanels : public Component {
public:
    std::vector<Ref<Object>> panels, hidden;
    void Update() override {
        bool open = false;
        for (const Ref<Object>& p : panels) open = open || (p && p->activeInHierarchy());
        for (const Ref<Object>& h : hidden)
            if (Object* o = h.get(); o && o->activeSelf() == open) o->SetActive(!open);
    }
};

// A counter pill's icon and number read as one group, centred in the pill.
void CentreCounter(UIPanel* pill, UIImage* icon, UILabel* number) {
    pill->object().Add<CentredPairs>()->pairs = {{icon->object().Get<UIRect>(), number}};
}

// A wide side tile: a picture on the left, a caption and a second line on the right (mirrored
// under Arabic).
constexpr float kWell = 76, kWordsRight = 10, kWordsWidth = kSideTileWidth - 10 - kWell - 10 - kWordsRight;
struct Tile {
    Object* button;
    UIImage* picture;
    UILabel* caption;
    UILabel* line;
};

Tile SideTile(Engine& e, Object* parent, const std::string& name, Vec2 anchor, Vec2 pos, PictureRef picture,
              const std::string& caption, ButtonStyle style, std::function<void()> onClick) {
    Object* b = KeyedCaption(PillButton(e, parent, name, Icon::Star, caption, anchor, pos,
                                        {kSideTileWidth, kSideTileHeight}, style, std::move(onClick)));
    b->Get<UIPanel>()->cornerRadius = 30;
    Tile t{b, nullptr, nullptr, nullptr};
    // The pill's own icon and caption give way to a larger picture and two lines.
    b->FindChild("Icon")->SetActive(false);
    b->FindChild("Caption")->SetActive(false);
    // The words' boxes start a gap after the well, so a word that fills them keeps clear of it.
    UIPanel* well = Panel(e, b, "Well", {0, 0.5f}, {10, 0}, {kWell, kWell}, Color(0, 0, 0, 0.18f), kWell / 2);
    well->raycastTarget = false;
    t.picture = Image(e, &well->object(), "Picture", std::move(picture), {0.5f, 0.5f}, {0, 0},
                      {kWell - 10, kWell - 10}, Color(1, 1, 1));
    t.caption = Keyed(Label(e, b, "Title", caption, {1, 0.5f}, {-kWordsRight, 16}, {kWordsWidth, 44},
                            type::kButton, style.iconColor));
    t.caption->outline = kInk.WithAlpha(0.35f);
    t.line = Label(e, b, "Line", "", {1, 0.5f}, {-kWordsRight, -24}, {kWordsWidth, 32}, type::kBody, kCream);
    return t;
}

void BuildMainMenu(Engine& e) {
    Object* cam = e.CreateObject("Main Camera");
    cam->Add<Camera>()->background = Color::Hex(0x8ccbed);
    Ads::EnsureExists(e);
    AudioManager::CreateIfMissing(e);
    if (!e.FindComponent<LeaderBoard>()) e.CreateObject("LeaderBoard")->Add<LeaderBoard>();

    // The menu comes to life before its labels: its creation loads the language table, which
    // the labels then show as they are enabled.
    Object* menuObject = e.CreateObject("UIControl");
    auto* ui = menuObject->Add<UIControl>();

    Object* canvas = MakeCanvas(e, "MenuCanvas");
    Backdrop(e, canvas);

    Object* main = e.CreateObject("MainMenu", canvas);
    main->Add<UIRect>()->Stretch();
    ui->mainMenu = main;

    // Title.
    UILabel* title = Label(e, main, "Title", "VARNHOLT", {0.5f, 1}, {0, -112}, {700, 104}, type::kDisplay);
    title->outline = kInk;
    auto* rib = Panel(e, main, "Subtitle", {0.5f, 1}, {0, -214}, {320, 48}, kOrange, 24);
    rib->gradientTop = kOrangeTop;
    rib->outline = kCardEdge;
    rib->outlineWidth = 3;
    rib->raycastTarget = false;
    Keyed(Label(e, &rib->object(), "Caption", "ARCHERY DUEL", {0.5f, 0.5f}, {0, 1}, {300, 44}, type::kBody))
        ->outline = kInk.WithAlpha(0.4f);

    // Counters, the coins video and the switches along the top.
    UIPanel* coins = HudPill(e, main, "Coins", {0, 1}, {kEdge, -kEdge}, {kCoinPill, 70});
    UIImage* coinIcon =
        Image(e, &coins->object(), "CoinIcon", IconPicture(Icon::Coin), {0.5f, 0.5f}, {}, {50, 50});
    UILabel* coinLabel = Label(e, &coins->object(), "CoinsDisplay", "400", {0.5f, 0.5f}, {}, {124, 70},
                               type::kHeading, kCream, true, TextAlign::Left);
    CentreCounter(coins, coinIcon, coinLabel);
    ui->coinsDisplay = coinLabel;
    Travelling(coins, coinLabel, coins->object().FindChild("CoinIcon")->Get<UIRect>(),
               {{SaveKeys::coins, AwardIcon(SaveKeys::coins), 25}});

    std::string videoCaption = std::to_string(PlayerRewards::kAdCoins);
    videoCaption.insert(0, 1, '+');  // (not "+" + ...: g++ 12 warns of an overlap in that form)
    Object* video = PillButton(e, main, "WatchVideo", Icon::Film, videoCaption, {0, 1},
                               {kEdge + kCoinPill + 12, -kEdge - 3}, {150, 64}, Green(),
                               MenuClick(*ui, &UIControl::WatchVideo));
    video->SetActive(false);
    ui->VideoRewardBtn = video;

    Object* sound = RoundButton(e, main, "ToggleMusic", Icon::SoundOn, {1, 1}, {-kEdge, -kEdge}, kTopButton,
                                Blue(), MenuClick(*ui, &UIControl::ToggleMusic));
    ui->soundIndicatorImage = sound->FindChild("Icon")->Get<UIImage>();
    ui->soundOnSprite = IconPicture(Icon::SoundOn);
    ui->soundOffSprite = IconPicture(Icon::SoundOff);
    RoundButton(e, main, "ShowSettings", Icon::Gear, {1, 1}, {-kEdge - kTopButton - 12, -kEdge}, kTopButton,
                Blue(), MenuClick(*ui, &UIControl::ShowSettings));

    UIPanel* best = HudPill(e, main, "Best", {1, 1}, {-kEdge - 2 * (kTopButton + 12), -kEdge}, {196, 70});
    UIImage* star =
        Image(e, &best->object(), "StarIcon", IconPicture(Icon::Star), {0.5f, 0.5f}, {}, {46, 46}, kGold);
    UILabel* bestLabel = Label(e, &best->object(), "BestScoreDisplay", "0", {0.5f, 0.5f}, {}, {116, 70},
                               type::kHeading, kGold, true, TextAlign::Left);
    CentreCounter(best, star, bestLabel);
    ui->bestScoreDisplay = bestLabel;

    // The three ways into a match, the everyday one first and largest.
    KeyedCaption(PillButton(e, main, "PlayOnePlayer", Icon::Person, "ONE PLAYER", {0.5f, 0.5f}, {0, -2},
                            {400, 100}, Green(), MenuClick(*ui, &UIControl::PlayOnePlayer)));
    KeyedCaption(PillButton(e, main, "PlayTwoPlayers", Icon::Duo, "TWO PLAYERS", {0.5f, 0.5f}, {0, -110},
                            {360, 88}, Blue(), MenuClick(*ui, &UIControl::PlayTwoPlayers)));
    KeyedCaption(PillButton(e, main, "PlayTutorial", Icon::Target, "TUTORIAL", {0.5f, 0.5f}, {0, -202},
                            {320, 74}, Orange(), MenuClick(*ui, &UIControl::PlayTutorial)));
    // The keys' and pads' ring starts on the everyday way into a match.
    if (Object* play = e.Find("PlayOnePlayer"))
        if (auto* b = play->Get<UIButton>()) b->focusFirst = true;

    // Left: the shop, showing the equipped bow, and the prize wheel with its countdown.
    Tile shop = SideTile(e, main, "ShowShop", {0, 0.5f}, {kSideInset, 96}, art::BowPicture(0), "SHOP",
                         Orange(), MenuClick(*ui, &UIControl::ShowShop));
    shop.picture->pictureSize = {1.6f, 4.0f};
    shop.picture->object().Get<UIRect>()->sizeDelta = {28, 70};  // the bow stands in its well
    shop.line->text = "BOWS & ARROWS";
    Keyed(shop.line);
    shop.line->fontSize = type::kCaption;
    // Room for the line on two lines (it breaks in several languages), the caption above it.
    shop.line->object().Get<UIRect>()->anchoredPosition.y = -22;
    shop.line->object().Get<UIRect>()->sizeDelta.y = 50;
    shop.caption->object().Get<UIRect>()->anchoredPosition.y = 22;
    ui->shopButtonPicture = shop.picture;
    // The menu shows no power-up counts: won power-ups fly into the shop, where they are kept.
    Travelling(shop.button->Get<UIPanel>(), nullptr, shop.picture->object().Get<UIRect>(),
               {{SaveKeys::usedFreeHealth, AwardIcon(SaveKeys::usedFreeHealth)},
                {SaveKeys::usedFreeShield, AwardIcon(SaveKeys::usedFreeShield)},
                {SaveKeys::usedFreeFreeze, AwardIcon(SaveKeys::usedFreeFreeze)}});
    for (int i = 0; i < kBowCount; ++i) ui->bowPictures.push_back(art::BowPicture(i));
    Tile spin = SideTile(e, main, "ShowSpinMenu", {0, 0.5f}, {kSideInset, -30}, menuart::WheelBadge(), "SPIN",
                         Red(), MenuClick(*ui, &UIControl::ShowSpinMenu));
    ui->spinTextToTranslate = spin.caption;
    spin.line->text = "FREE";
    Keyed(spin.line);
    spin.line->color = kGold;
    // The countdown replaces the "FREE" line while a free spin is not yet due.
    UIPanel* timer =
        Panel(e, spin.button, "SpinTimer", {1, 0.5f}, {-10, -24}, {132, 34}, kInk.WithAlpha(0.75f), 17);
    timer->raycastTarget = false;
    ui->spinTimer = &timer->object();
    ui->spinTimerDisplay = Label(e, &timer->object(), "SpinTimerDisplay", "", {0.5f, 0.5f}, {0, 0}, {128, 34},
                                 type::kBody, kGold);

    // Right: the player's sign-in, the achievements, the leaderboard and the rating.
    Tile player = SideTile(e, main, "LogIn", {1, 0.5f}, {-kSideInset, 96}, menuart::DefaultPlayerPicture(),
                           "PLAYER", Blue(), MenuClick(*ui, &UIControl::LogIn));
    player.picture->preserveAspect = true;
    player.caption->fontSize = type::kCaption;
    player.caption->color = kCream.WithAlpha(0.8f);
    player.caption->text = "PLAYER";
    player.line->fontSize = type::kBody;
    player.line->object().Get<UIRect>()->anchoredPosition = {-kWordsRight, -12};
    player.line->object().Get<UIRect>()->sizeDelta = {kWordsWidth, 44};
    player.caption->object().Get<UIRect>()->anchoredPosition = {-kWordsRight, 26};
    ui->PlayerName = player.line;
    ui->ImageForLeaderboard = player.picture;
    ui->SpriteDefLeader = menuart::DefaultPlayerPicture();

    struct Round {
        const char* name;
        Icon icon;
        ButtonStyle style;
        std::function<void()> onClick;
    };
    const float d = 70, gap = (kSideTileWidth - 3 * d) / 2;
    Ref<UIControl> ref(ui);
    const Round rounds[] = {{"GoToAch", Icon::Trophy, Orange(), MenuClick(*ui, &UIControl::GoToAch)},
                            {"GoToLeaderBoard", Icon::Podium, Green(),
                             [ref] {
                                 if (UIControl* m = ref.get()) {
                                     m->PlayClickSound();
                                     m->GoToLeaderBoard(0);
                                 }
                             }},
                            {"ShowRateMenu", Icon::ThumbUp, Red(), MenuClick(*ui, &UIControl::ShowRateMenu)}};
    for (int i = 0; i < 3; ++i) {
        const Round& r = rounds[i];
        float x = -kSideInset - kSideTileWidth + d / 2 + i * (d + gap);
        Object* b = RoundButton(e, main, r.name, r.icon, {1, 0.5f}, {x, -30}, d, r.style, r.onClick);
        b->Get<UIRect>()->pivot = {0.5f, 0.5f};
    }

    // The promo banners run under the play buttons, above the band of the host's banner ad.
    const float promoY = kAdBannerBand + 8;
    AddPromoBanners(e, main,
                    {{{{0.5f, 0}, {-290, promoY}, {200, 50}},
                      {{0.5f, 0}, {0, promoY}, {200, 50}},
                      {{0.5f, 0}, {290, promoY}, {200, 50}}}});

    // Under Arabic the whole menu reads right to left: its columns and corners change sides, and
    // so do the pictures and words inside the tiles (the counters' pairs mirror themselves).
    auto* mirrored = main->Add<MirroredRow>();
    for (Object* o : main->children())
        if (auto* r = o->Get<UIRect>()) mirrored->items.push_back(r);
    for (const Tile* t : {&shop, &spin, &player})
        for (const char* part : {"Well", "Title", "Line", "SpinTimer"})
            if (Object* o = t->button->FindChild(part)) mirrored->items.push_back(o->Get<UIRect>());

    // What plays over the menu after a panel has closed (the calendar's collect burst), drawn
    // under every panel.
    Object* effects = e.CreateObject("MenuEffects", canvas);
    effects->Add<UIRect>()->Stretch();
    menu::BuildShopPanel(e, canvas, *ui);
    menu::BuildRewardPanels(e, canvas, effects, *ui);
    menu::BuildMenuPopups(e, canvas, *ui);
    menu::BuildIntroSplash(e, canvas, *ui);
    AddFlightLayer(e);
    auto* behind = canvas->Add<MenuBehindPanels>();
    behind->panels = {ui->shopPanel, ui->spinMenu, ui->dailyRewardMenu, ui->settingsMenu,
                      ui->rateMenu,  ui->exitMenu, ui->noEnoughCoins};
    behind->hidden = {main, e.Find("ArcherLeft"), e.Find("ArcherRight")};
    // Scripted runs read from the trace which panel showed when.
    for (const Ref<Object>& panel : {ui->shopPanel, ui->spinMenu, ui->dailyRewardMenu, ui->settingsMenu,
                                     ui->rateMenu, ui->exitMenu, ui->noEnoughCoins, ui->FakeIntroSplash})
        if (Object* o = panel.get()) o->tracePanel = true;
    if (auto* shop = ui->shopPanel->Get<ShopPanelScript>())
        if (Object* o = shop->watchRewIntPanel.get()) o->tracePanel = true;
}

}  // namespace

namespace menu {

std::function<void()> MenuClick(UIControl& ui, void (UIControl::*op)()) {
    Ref<UIControl> ref(&ui);
    return [ref, op] {
        if (auto* m = ref.get()) {
            m->PlayClickSound();
            (m->*op)();
        }
    };
}

UIPanel* FullScreenGradient(Engine& e, Object* parent, const std::string& name, Color bottom, Color top) {
    Object* o = e.CreateObject(name, parent);
    o->Add<UIRect>()->Stretch();
    auto* panel = o->Add<UIPanel>();
    panel->cornerRadius = 0;
    panel->color = bottom;
    panel->gradientTop = top;
    return panel;
}

Object* CloseButton(Engine& e, Object* card, const std::string& name, std::function<void()> onClick) {
    // Inside the card's corner, beside the ribbon, so it never leaves the card or the screen; the
    // top left corner under Arabic, where a right-to-left reader ends the card.
    Object* b = RoundButton(e, card, name, Icon::Close, {1, 1}, {-16, -16}, 64, Red(), std::move(onClick));
    b->Add<MirroredRow>()->items = {b->Get<UIRect>()};
    return b;
}

}  // namespace menu

void RegisterMainMenuScene(Engine& engine) {
    engine.RegisterScene(SceneNames::kMainMenu, BuildMainMenu);
}
