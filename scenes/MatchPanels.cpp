#include "scenes/MatchPanels.h"

#include <algorithm>
#include <functional>
#include <tuple>

#include "economy/SaveKeys.h"
#include "localisation/tx_LOC.h"
#include "match/GameUIControl.h"
#include "match/MatchNews.h"
#include "platform/Engine.h"
#include "platform/RenderBackend.h"
#include "scenes/Theme.h"

using namespace eng;
using namespace theme;

namespace {

// Layout of the match screens, reference pixels. The whole HUD sits on one opaque bar along the
// top edge (above the band where a drag may begin a draw); the play field below it belongs to
// the fighters, the platforms, the obstacle and whatever flies between them.
// Everything on the bar keeps to the band below the safe margin along the top edge.
//
// The bar is laid out for its narrowest screen, 1024x768, where the canvas is 960 wide: from the
// left the coins and the score, the three power-ups a slot apart right of the middle, the enemy
// number, and the pause and sound buttons in the right corner. A slot holds the widest word a
// language has for a free power-up at the text floor; under Arabic the bar's order mirrors. There
// the coins hold seven digits and the enemy number four at the text floor; a wider screen's bar
// lends the two pills the room it has beyond those 960 for larger numbers.
constexpr float kNarrowestBar = 960;
constexpr float kCounterHeight = 60;
constexpr float kCoinsWidth = 153;
constexpr float kCounterInset = 54;  // from the coins pill's left end to its number
constexpr float kCounterEnd = 6;     // from a number to its pill's far end
constexpr float kScoreWidth = 113;
constexpr float kScoreHeight = 76;
constexpr float kPillGap = 8;
constexpr float kCornerButton = 64;
constexpr float kCornerGap = 8;
constexpr float kPowerButton = 62;
constexpr float kPowerIconLift = 3;               // above the button's middle, clear of the tag's words
constexpr float kPowerSlot = 119;                 // the widest tag
constexpr float kPowerSpacing = kPowerSlot + 10;  // and a clear gap between two of the widest
// Where the bar has room for it, a slot for the menu's widest word (БЕСПЛАТНО) at the text floor.
constexpr float kWideSlot = 150;
constexpr float kPowerCentre = 17;  // the middle power-up, right of the screen's centre
constexpr float kPriceTag = 26;
constexpr float kPriceTagWidth = 82;  // a price, and the narrowest tag
constexpr float kTagDrop = 2;         // the tag's middle, below the button's bottom edge
constexpr float kTagPad = 5;          // from a tag's rounded ends to its words
constexpr float kEnemyBoxWidth = 99;
constexpr float kEnemyIcon = 28, kEnemyInset = 41;  // the figure, and from the pill's end to the number
constexpr float kEnemyGap = 6;                      // from the power-ups' last slot
constexpr float kEdge = kSafeMargin + 2;            // from the screen's left and right edges
// The game-over and revive cards: room for the score, the coins, the best and the video button.
// Without the video button the game-over card closes up by its band. Their pills stand side by
// side, each wide enough for the most coins the game keeps beside the longest word for them.
constexpr Vec2 kOfferCard{620, 490};
constexpr float kPairWidth = 296, kPairX = kPairWidth / 2 + 6;  // either side of the card's middle
constexpr float kVideoBand = 70;
// The key of a free power-up's tag: its English text is the menu's "FREE", but some languages
// need a shorter word to fit the slot as built than the one the menu shows (PowerUpSlots).
constexpr const char* kFreeKey = "FREE";
constexpr const char* kFreeTagKey = "FREE (power-up tag)";

const Vec2 kTopLeft{0, 1}, kTopRight{1, 1}, kTop{0.5f, 1}, kCentre{0.5f, 0.5f}, kBottom{0.5f, 0};

// The vertical offset that centres an element of this height on the bar, below the safe margin.
float OnBar(float height) {
    return -(kSafeMargin + (kMatchHudBar - kSafeMargin - height) / 2);
}

using Op = void (GameUIControl::*)();

// Every button clicks before it acts, like every button of the game.
std::function<void()> Click(GameUIControl& ui, Op op) {
    Ref<GameUIControl> ref(&ui);
    return [ref, op] {
        if (auto* c = ref.get()) {
            c->PlayClickSound();
            (c->*op)();
        }
    };
}

Object* Stretched(Engine& e, Object* parent, const std::string& name) {
    Object* o = e.CreateObject(name, parent);
    o->Add<UIRect>()->Stretch();
    return o;
}

UILabel* Counter(Engine& e, Object* pill, const std::string& name, const std::string& text, float leftInset,
                 float fontSize, float rightInset = 12) {
    auto* r = pill->Get<UIRect>();
    auto* l = Label(e, pill, name, text, {0, 0.5f}, {leftInset, 0},
                    {r->sizeDelta.x - leftInset - rightInset, r->sizeDelta.y}, fontSize, kCream, true,
                    TextAlign::Left);
    l->object().Get<UIRect>()->pivot = {0, 0.5f};
    return l;
}

UIRect* RectOf(Object* o) {
    return o ? o->Get<UIRect>() : nullptr;
}

// Mirrors these children of o under Arabic, and the rise of its counter's change ("+20") with them.
MirroredRow* MirrorWithGain(Object* o, std::vector<Ref<UIRect>> items) {
    if (UIRect* gain = RectOf(o->FindChild("Gain"))) items.push_back(gain);
    auto* row = o->Add<MirroredRow>();
    row->items = std::move(items);
    return row;
}

// The room (reference pixels) the bar has each side beyond the narrowest one, on a canvas drawn at
// scale.
float BarRoom(const Engine& e, float scale) {
    return std::max(0.0f, (static_cast<float>(e.screenWidth()) / scale - kNarrowestBar) / 2);
}

// The power-ups' slots. As built they hold the tags' word for free, which is shorter than the
// menu's in some languages (БЕСПЛ.); where the bar has room beyond the narrowest screen's 960 for
// slots that hold the menu's word, they widen and the tags show it. The buttons spread apart with
// their slots and the enemy number keeps beside the last; the room they take each side is no
// longer lent to the two pills. Whatever the language, so that every language's bar stands alike.
class PowerUpSlots : public Component {
public:
    std::vector<Ref<UIRect>> buttons;  // left to right as built
    std::vector<Ref<UILabel>> words;   // the tags' words
    Ref<UIRect> enemy;                 // the enemy number's pill, beside the last slot
    float slot() const { return kPowerSlot + grow_; }
    // How far the outer slots reach beyond their place as built, each side.
    float taken() const { return 1.5f * grow_; }
    void LateUpdate() override {
        auto* canvas = object().GetInParent<Canvas>();
        if (!canvas || canvas->ScaleFactor() <= 0 || buttons.size() != 3 || !buttons[1].get()) return;
        const float room = BarRoom(engine(), canvas->ScaleFactor());
        const bool wide = 1.5f * (kWideSlot - kPowerSlot) <= room;
        const float grow = wide ? kWideSlot - kPowerSlot : 0;
        for (const auto& ref : words)
            if (UILabel* w = ref.get())
                if (auto* loc = w->object().Get<tx_LOC>()) {
                    const char* key = wide ? kFreeKey : kFreeTagKey;
                    if (loc->STRING != key) {
                        loc->STRING = key;
                        loc->Refresh();
                    }
                }
        // The middle button stands right of the bar's middle as built, left of it mirrored.
        const float side = buttons[1]->anchoredPosition.x > 0 ? 1.0f : -1.0f;
        if (grow != grow_) {
            for (int i = 0; i < 3; ++i)
                if (UIRect* b = buttons[i].get())
                    b->anchoredPosition.x += side * static_cast<float>(i - 1) * (grow - grow_);
            grow_ = grow;
        }
        if (UIRect* p = enemy.get(); p && enemyGrow_ != grow_) {
            p->anchoredPosition.x += side * 1.5f * (grow_ - enemyGrow_);
            enemyGrow_ = grow_;
        }
    }

private:
    float grow_ = 0, enemyGrow_ = 0;
};

// A counter pill of the bar that widens to hold its number at the text floor, as far as the room
// the bar has beyond its narrowest width allows: towards the middle for the coins, whose neighbour
// (the score) moves along, away from it for the enemy number. It measures the number it counts to
// and the one it shows on the way, so a count that runs down keeps its room, each in the wider of
// the two digit styles, so that the bar under Arabic is the mirror of the others.
class WidensForItsNumber : public Component {
public:
    Ref<UILabel> number;
    Ref<UIRect> follower;
    Ref<PowerUpSlots> slots;           // the room the power-ups' slots take is not lent
    float baseWidth = 0, margins = 0;  // the pill's width as built, and the room beside its number
    bool towardsMiddle = true;
    void LateUpdate() override {
        UILabel* l = number.get();
        auto* pill = GetComponent<UIRect>();
        auto* parent = object().parent() ? object().parent()->Get<UIRect>() : nullptr;
        auto* canvas = object().GetInParent<Canvas>();
        RenderBackend* backend = engine().backend();
        if (!l || !pill || !parent || !canvas || !backend || canvas->ScaleFactor() <= 0) return;
        if (applied_ <= 0) applied_ = pill->sizeDelta.x;
        const float scale = canvas->ScaleFactor();
        const float floor = TextSizeFloor(engine().screenWidth(), engine().screenHeight());
        float text = 0;
        for (const std::string* t : std::initializer_list<const std::string*>{&l->text, &l->Drawn()}) {
            text = std::max(text, backend->MeasureText(*t, floor, l->bold));
            text = std::max(text, backend->MeasureText(ShownDigits(*t), floor, l->bold));
        }
        const PowerUpSlots* power = slots.get();
        const float room = std::max(0.0f, BarRoom(engine(), scale) - (power ? power->taken() : 0));
        const float wanted = std::clamp(text / scale + 1 + margins, baseWidth, baseWidth + room);
        if (wanted == applied_) return;
        const float grow = wanted - applied_;
        applied_ = wanted;
        // Which side of the bar's middle the pill stands on (the other under Arabic).
        const float side = pill->ScreenRect().center().x < parent->ScreenRect().center().x ? -1.0f : 1.0f;
        const float towards = towardsMiddle ? -side : side;
        pill->sizeDelta.x = wanted;
        pill->anchoredPosition.x += towards * grow / 2;
        l->object().Get<UIRect>()->sizeDelta.x = wanted - margins;
        if (UIRect* f = follower.get()) f->anchoredPosition.x += towards * grow;
    }

private:
    float applied_ = 0;
};

// A power-up's tag: its price, or the language's word for free while the player holds a free use
// of it (its badge shows). A price keeps the narrow tag; the word's tag is as wide as the word
// needs, up to the slot.
class PowerUpTag : public Component {
public:
    Ref<Object> badge, coin;
    Ref<UILabel> price, word;
    Ref<PowerUpSlots> slots;
    void LateUpdate() override {
        Object* b = badge.get();
        Object* c = coin.get();
        UILabel* p = price.get();
        UILabel* w = word.get();
        auto* tag = GetComponent<UIRect>();
        if (!b || !c || !p || !w || !tag) return;
        const bool free = b->activeSelf();
        if (c->activeSelf() == free) c->SetActive(!free);
        if (p->object().activeSelf() == free) p->object().SetActive(!free);
        if (w->object().activeSelf() != free) w->object().SetActive(free);
        float width = kPriceTagWidth;
        auto* box = w->object().Get<UIRect>();
        if (free && box->sizeDelta.y > 0) {
            // Measured in the slot's room, so the tag's own width does not feed back.
            eng::Rect room = box->ScreenRect();
            const float scale = room.h / box->sizeDelta.y;
            const float slot = slots.get() ? slots->slot() : kPowerSlot;
            room.w = (slot - 2 * kTagPad) * scale;
            if (scale > 0)
                width = std::clamp(w->TextRect(room, scale).w / scale + 2 * kTagPad, kPriceTagWidth, slot);
        }
        tag->sizeDelta.x = width;
        box->sizeDelta.x = width - 2 * kTagPad;
    }
};

void SinglePlayerHud(Engine& e, Object* canvas, GameUIControl& ui) {
    Object* hud = Stretched(e, canvas, "GameMenu");
    ui.gameMenu = hud;
    hud->tracePanel = true;
    std::vector<Ref<UIRect>> bar;  // what changes sides under Arabic

    UIPanel* coins =
        HudPill(e, hud, "Coins", kTopLeft, {kEdge, OnBar(kCounterHeight)}, {kCoinsWidth, kCounterHeight});
    coins->color = kHudPill;
    UIImage* coin =
        Image(e, &coins->object(), "CoinIcon", IconPicture(Icon::Coin), {0, 0.5f}, {9, 0}, {38, 38});
    ui.coinDisplay =
        Counter(e, &coins->object(), "CoinDisplay", "400", kCounterInset, type::kButton, kCounterEnd);
    AddCounterFeedback(e, coins, ui.coinDisplay.get(), kGold);
    Travelling(coins, ui.coinDisplay.get(), coin->object().Get<UIRect>(),
               {{SaveKeys::coins, AwardIcon(SaveKeys::coins), 5}});
    MirrorWithGain(&coins->object(), {coin->object().Get<UIRect>(), ui.coinDisplay->object().Get<UIRect>()});
    bar.push_back(coins->object().Get<UIRect>());

    UIPanel* score = HudPill(e, hud, "Score", kTopLeft, {kEdge + kCoinsWidth + kPillGap, OnBar(kScoreHeight)},
                             {kScoreWidth, kScoreHeight});
    score->color = kHudPill;
    score->cornerRadius = 26;
    Keyed(Label(e, &score->object(), "ScoreCaption", "SCORE", kTop, {0, -4}, {kScoreWidth - 8, 22},
                type::kCaption, kCream.WithAlpha(0.8f)));
    UILabel* value = Label(e, &score->object(), "ScoreDisplay", "0", kBottom, {0, 2}, {kScoreWidth - 8, 50},
                           type::kHeading);
    value->outline = kInk.WithAlpha(0.5f);
    ui.scoreDisplay = value;
    AddCounterFeedback(e, score, value, kCream);
    // A revived match's kept score counts back up into its box.
    Travelling(score, value, nullptr, {{GameUIControl::kScoreAward, IconPicture(Icon::Star), 1, kGold}})
        ->fromZeroOnShow = GameUIControl::isContinue;
    MirrorWithGain(&score->object(), {});
    bar.push_back(score->object().Get<UIRect>());
    auto* widens = coins->object().Add<WidensForItsNumber>();
    widens->number = ui.coinDisplay;
    widens->follower = score->object().Get<UIRect>();
    widens->baseWidth = kCoinsWidth;
    widens->margins = kCounterInset + kCounterEnd;

    Object* pause = RoundButton(e, hud, "PauseGame", Icon::Pause, kTopRight,
                                {-(kEdge + kCornerButton + kCornerGap), OnBar(kCornerButton)}, kCornerButton,
                                Blue(), Click(ui, &GameUIControl::PauseGame));
    bar.push_back(pause->Get<UIRect>());

    // Power-ups: a face with the power-up's own colours, a price tag and a badge of free uses.
    struct PowerUp {
        const char* button;
        Icon icon;
        int32_t* price;
        Op op;
        Ref<Object>* badge;
        Ref<UILabel>* badgeLabel;
        const char* badgeName;
    };
    PowerUp items[] = {
        {"BuyHealth", Icon::Heart, &ui.healthPrice, &GameUIControl::BuyHealth, &ui.freeHealth,
         &ui.freeHealthDisplay, "FreeHealth"},
        {"BuyShield", Icon::Shield, &ui.shieldPrice, &GameUIControl::BuyShield, &ui.freeShield,
         &ui.freeShieldDisplay, "FreeShield"},
        {"BuyFreeze", Icon::Snowflake, &ui.icePrice, &GameUIControl::BuyFreeze, &ui.freeFreeze,
         &ui.freeFreezeDisplay, "FreeFreeze"},
    };
    // The button and the tag hanging below it, centred on the bar together.
    const float top = OnBar(kPowerButton + kTagDrop + kPriceTag / 2);
    auto* slots = hud->Add<PowerUpSlots>();
    widens->slots = slots;
    for (int i = 0; i < 3; ++i) {
        const PowerUp& p = items[i];
        Object* b = RoundButton(e, hud, p.button, p.icon, kTop, {kPowerCentre + (i - 1) * kPowerSpacing, top},
                                kPowerButton, Light(), Click(ui, p.op));
        auto* icon = b->FindChild("Icon")->Get<UIRect>();
        icon->sizeDelta = {kPowerButton * 0.58f, kPowerButton * 0.58f};
        icon->anchoredPosition.y = kPowerIconLift;
        UIPanel* tag = Panel(e, b, "Price", kBottom, {0, -kPriceTag / 2 - kTagDrop},
                             {kPriceTagWidth, kPriceTag}, kInk, kPriceTag / 2);
        tag->outline = kGold;
        tag->outlineWidth = 2;
        tag->raycastTarget = false;
        UIImage* tagCoin =
            Image(e, &tag->object(), "CoinIcon", IconPicture(Icon::Coin), {0, 0.5f}, {6, 0}, {20, 20});
        UILabel* price =
            Counter(e, &tag->object(), "PriceLabel", std::to_string(*p.price), 32, type::kCaption);
        price->color = kGold;
        UILabel* word = Label(e, &tag->object(), "FreeLabel", "FREE", kCentre, {0, 0},
                              {kPowerSlot - 2 * kTagPad, kPriceTag}, type::kCaption, kGold);
        tx_LOC::Attach(word)->STRING = kFreeTagKey;
        word->object().SetActive(false);
        auto* order = tag->object().Add<MirroredRow>();
        order->items = {tagCoin->object().Get<UIRect>(), price->object().Get<UIRect>()};
        UIPanel* badge = Panel(e, b, p.badgeName, kTopRight, {16, 2}, {32, 32}, kGreen, 16);
        badge->gradientTop = kGreenTop;
        badge->outline = kCream;
        badge->outlineWidth = 3;
        badge->raycastTarget = false;
        *p.badge = &badge->object();
        *p.badgeLabel = Label(e, &badge->object(), "Count", "0", kCentre, {0, 1}, {32, 32}, type::kCaption);
        badge->object().SetActive(false);
        auto* shows = tag->object().Add<PowerUpTag>();
        shows->badge = &badge->object();
        shows->coin = &tagCoin->object();
        shows->price = price;
        shows->word = word;
        shows->slots = slots;
        slots->buttons.push_back(b->Get<UIRect>());
        slots->words.push_back(word);
        bar.push_back(b->Get<UIRect>());
        bar.push_back(badge->object().Get<UIRect>());
    }
    hud->Add<MirroredRow>()->items = std::move(bar);
}

// Under Arabic the two-player bar reads right to left, but each player's score stays over that
// player's half: the two pills take the mirror images of each other's places.
class PlayerPillsMirrored : public Component {
public:
    Ref<UIRect> left, right;
    void LateUpdate() override {
        const bool rtl = EasternDigits();
        UIRect* l = left.get();
        UIRect* r = right.get();
        if (rtl == mirrored_ || !l || !r) return;
        mirrored_ = rtl;
        std::swap(l->anchoredPosition, r->anchoredPosition);
        std::swap(l->anchorMin, r->anchorMin);
        std::swap(l->anchorMax, r->anchorMax);
        std::swap(l->pivot, r->pivot);
        for (UIRect* p : {l, r}) {
            p->anchoredPosition.x = -p->anchoredPosition.x;
            p->anchorMin.x = 1 - p->anchorMin.x;
            p->anchorMax.x = 1 - p->anchorMax.x;
            p->pivot.x = 1 - p->pivot.x;
        }
    }

private:
    bool mirrored_ = false;
};

void TwoPlayerHud(Engine& e, Object* canvas, GameUIControl& ui) {
    Object* hud = Stretched(e, canvas, "MultiplayerGameMenu");
    ui.multiplayerGameMenu = hud;
    hud->tracePanel = true;

    auto side = [&](const char* name, Vec2 anchor, float x, Color c, Ref<UILabel>& display) {
        UIPanel* pill = HudPill(e, hud, name, anchor, {x, OnBar(kCounterHeight)}, {170, kCounterHeight});
        pill->color = kHudPill;
        UIPanel* marker = Panel(e, &pill->object(), "Marker", {0, 0.5f}, {12, 0}, {40, 40}, c, 20);
        marker->outline = kCream;
        marker->outlineWidth = 3;
        marker->raycastTarget = false;
        display = Counter(e, &pill->object(), std::string(name) + "Display", "0", 64, type::kHeading);
        AddCounterFeedback(e, pill, display.get(), kCream);
        MirrorWithGain(&pill->object(), {marker->object().Get<UIRect>(), display->object().Get<UIRect>()});
        return pill->object().Get<UIRect>();
    };
    UIRect* left = side("LeftPlayerScore", kTopLeft, kEdge, kBlue, ui.leftPlayerScoreDisplay);
    // Right of centre, clear of the pause and sound buttons in the corner.
    UIRect* right = side("RightPlayerScore", kTopRight, -(kEdge + 2 * kCornerButton + kCornerGap + 24), kRed,
                         ui.rightPlayerScoreDisplay);
    auto* sides = hud->Add<PlayerPillsMirrored>();
    sides->left = left;
    sides->right = right;

    UIPanel* timer = HudPill(e, hud, "Timer", kTop, {0, OnBar(kCounterHeight)}, {180, kCounterHeight});
    timer->color = kHudPill;
    UIImage* clock =
        Image(e, &timer->object(), "ClockIcon", IconPicture(Icon::Clock), {0, 0.5f}, {14, 0}, {40, 40});
    ui.timerDisplay = Counter(e, &timer->object(), "TimerDisplay", "3:00", 64, type::kHeading);
    MirrorWithGain(&timer->object(),
                   {clock->object().Get<UIRect>(), ui.timerDisplay->object().Get<UIRect>()});
    Object* pause = RoundButton(e, hud, "PauseGame", Icon::Pause, kTopRight,
                                {-(kEdge + kCornerButton + kCornerGap), OnBar(kCornerButton)}, kCornerButton,
                                Blue(), Click(ui, &GameUIControl::PauseGame));
    hud->Add<MirroredRow>()->items = {pause->Get<UIRect>()};
}

constexpr float kRing = 150;  // the revive countdown's ring
constexpr float kSideHintSeconds = 4, kSideHintFade = 0.6f;

// The revive countdown's ring drains with the countdown: full at its first number, empty at 0,
// smoothly within each step.
class RingCountdown : public Component {
public:
    Ref<GameUIControl> ui;
    Ref<UIImage> drain;
    void OnEnable() override { shown_ = -1; }
    void Update() override {
        GameUIControl* c = ui.get();
        UIImage* d = drain.get();
        if (!c || !d) return;
        if (c->countD != shown_) shown_ = c->countD, t_ = 0;
        t_ += engine().time.deltaTime;
        const float left = shown_ <= 0 ? 0 : shown_ - std::min(1.0f, t_ / GameUIControl::kCountDownStep);
        d->fillAmount = std::clamp(left / GameUIControl::kCountDownFrom, 0.0f, 1.0f);
    }

private:
    int32_t shown_ = -1;
    float t_ = 0;
};

// The game-over card closes up by the video button's band while the button is hidden.
class CloseUpWithoutVideo : public Component {
public:
    Ref<Object> video;
    void LateUpdate() override {
        Object* v = video.get();
        if (auto* r = GetComponent<UIRect>())
            r->sizeDelta.y = kOfferCard.y - (v && v->activeSelf() ? 0 : kVideoBand);
    }
};

// A dark pill of a card reads as one group: its icon, its caption and its value side by side, a
// quarter of the larger text's height apart and centred in the pill; right to left under Arabic.
// The value keeps the room of the number it ends at while it counts up to it, so the group stands
// still.
class PillGroup : public Component {
public:
    Ref<UIRect> icon;
    Ref<UILabel> caption, value;
    void LateUpdate() override {
        UIRect* i = icon.get();
        UILabel* c = caption.get();
        UILabel* v = value.get();
        auto* pill = GetComponent<UIRect>();
        RenderBackend* backend = engine().backend();
        if (!i || !c || !v || !pill || pill->sizeDelta.y <= 0) return;
        auto* cb = c->object().Get<UIRect>();
        auto* vb = v->object().Get<UIRect>();
        const eng::Rect screen = pill->ScreenRect();
        const float scale = screen.h / pill->sizeDelta.y;
        if (scale <= 0) return;
        const bool rtl = EasternDigits();
        if (c->text == caption_ && v->text == value_ && rtl == mirrored_ && scale == scale_) return;
        caption_ = c->text, value_ = v->text, mirrored_ = rtl, scale_ = scale;
        // Each text in the room the pill leaves it, at the size it takes there; the value at the
        // number it ends at. Both take their own width where the room holds them side by side; else
        // each keeps what it needs at the text floor and they share the rest in the measure of what
        // more they would take (a long number beside a short word shrinks the most).
        const float room = pill->sizeDelta.x - 2 * kInset - i->sizeDelta.x -
                           2 * (std::max(c->fontSize, v->fontSize) * 0.25f + 4);
        eng::Rect cr = cb->ScreenRect(), vr = vb->ScreenRect();
        const float floor = TextSizeFloor(engine().screenWidth(), engine().screenHeight());
        // (A struct of its own: a pair is handed over differently by other compiler versions.)
        struct Widths {
            float own, least;
        };
        const auto widths = [&](UILabel* l, const std::string& shown, eng::Rect r) -> Widths {
            if (!backend) return {0, 0};
            r.w = pill->sizeDelta.x * 4 * scale;  // room for the width it takes on its own
            return {std::max(l->TextRect(r, scale).w,
                             backend->MeasureText(shown, l->FittedSize(r, scale), l->bold)) /
                        scale,
                    backend->MeasureText(shown, floor, l->bold) / scale};
        };
        const auto [cOwn, cLeast] = widths(c, c->text, cr);
        const auto [vOwn, vLeast] = widths(v, ShownDigits(v->text), vr);
        const float more = cOwn - cLeast + vOwn - vLeast, spare = room - cLeast - vLeast;
        const float share = cOwn + vOwn <= room || more <= 0 ? 1 : std::max(0.0f, spare) / more;
        cr.w = (cLeast + (cOwn - cLeast) * share + 1) * scale;
        vr.w = (vLeast + (vOwn - vLeast) * share + 1) * scale;
        const float cs = c->FittedSize(cr, scale), vs = v->FittedSize(vr, scale);
        const float cw = std::min(c->TextRect(cr, scale).w, cr.w) / scale;
        const float vw =
            std::min(backend ? backend->MeasureText(ShownDigits(v->text), vs, v->bold) : vr.w, vr.w) / scale;
        const float gap = std::max(cs, vs) / scale * 0.25f + 4;
        const float total = i->sizeDelta.x + gap + cw + gap + vw;
        float x = (pill->sizeDelta.x - total) / 2;
        // Left to right: icon, caption, value; each box exactly as wide as its text.
        auto place = [&](UIRect* r, float w) {
            r->anchorMin = r->anchorMax = {0, 0.5f};
            r->pivot = {0, 0.5f};
            r->anchoredPosition.x = rtl ? pill->sizeDelta.x - x - w : x;
            if (r != i) r->sizeDelta.x = w + 2;
            x += w + gap;
        };
        place(i, i->sizeDelta.x);
        place(cb, cw);
        place(vb, vw);
        c->align = v->align = TextAlign::Center;
    }

private:
    static constexpr float kInset = 14;
    std::string caption_, value_;
    bool mirrored_ = false;
    float scale_ = 0;
};

// A dark pill of a card: an icon, a caption and a value, read as one group.
UIPanel* Pair(Engine& e, Object* card, const char* name, Icon icon, const char* caption, float x, float y,
              Ref<UILabel>& display) {
    UIPanel* p = Panel(e, card, name, kTop, {x, y}, {kPairWidth, 56}, kInk, 28);
    p->raycastTarget = false;
    UIImage* img = Image(e, &p->object(), "Icon", IconPicture(icon), {0, 0.5f}, {14, 0}, {36, 36}, kGold);
    UILabel* words = Keyed(
        Label(e, &p->object(), "Caption", caption, {0, 0.5f}, {60, 0}, {116, 56}, type::kBody, kGold, true));
    display = Label(e, &p->object(), std::string(name) + "Display", "0", {1, 0.5f}, {-14, 0}, {86, 56},
                    type::kButton, kGold, true, TextAlign::Right);
    auto* group = p->object().Add<PillGroup>();
    group->icon = img->object().Get<UIRect>();
    group->caption = words;
    group->value = display.get();
    return p;
}

// At the start of a two-player match each half says whose it is and where that player drags;
// the labels fade after a few seconds of play.
class SideHint : public Component {
public:
    void OnEnable() override { t_ = 0; }
    void Update() override {
        t_ += engine().time.deltaTime;
        const float a = std::clamp((kSideHintSeconds + kSideHintFade - t_) / kSideHintFade, 0.0f, 1.0f);
        for (Object* c : object().children()) {
            if (auto* p = c->Get<UIPanel>()) p->color.a = a, p->outline.a = a;
            for (Object* g : c->children())
                if (auto* l = g->Get<UILabel>()) l->color.a = a, l->outline.a = a;
        }
        if (a <= 0) object().SetActive(false);
    }

private:
    float t_ = 0;
};

void TwoPlayerHints(Engine& e, Object* canvas) {
    Object* hints = Stretched(e, canvas, "SideHints");
    hints->Add<SideHint>();
    auto side = [&](const char* name, float x, const char* who, Color c) {
        Object* o = theme::Rect(e, hints, name, {x, 1}, {0, -(kMatchHudBar + 150)}, {420, 130});
        o->Get<UIRect>()->pivot = {0.5f, 1};  // centred on its half
        UIPanel* badge = Panel(e, o, "Badge", kTop, {0, 0}, {150, 64}, c, 32);
        badge->outline = kCream;
        badge->outlineWidth = 3;
        badge->raycastTarget = false;
        Keyed(Label(e, &badge->object(), "Who", who, kCentre, {0, 2}, {136, 56}, type::kHeading));
        UIPanel* plate = Panel(e, o, "Where", kBottom, {0, 0}, {420, 52}, kInk.WithAlpha(0.75f), 26);
        plate->raycastTarget = false;
        UILabel* l = Keyed(Label(e, &plate->object(), "WhereText", "DRAG HERE TO SHOOT", kCentre, {0, 0},
                                 {396, 44}, type::kBody));
        l->outline = Color(0, 0, 0, 0);
    };
    side("LeftSide", 0.25f, "P1", kBlue);
    side("RightSide", 0.75f, "P2", kRed);
    hints->SetActive(GameUIControl::isMultiplayer);
}

// A modal card of the match, centred on the play field below the bar (its dimmer still covers
// the whole screen, so the bar's buttons wait behind it).
Object* MatchModal(Engine& e, Object* canvas, const std::string& name, Vec2 cardSize,
                   const std::string& title, UILabel** titleLabel, Object** card, Color ribbon = kOrange,
                   Color ribbonTop = kOrangeTop) {
    Object* dim = Modal(e, canvas, name, cardSize, title, titleLabel, card, ribbon, ribbonTop);
    (*card)->Get<UIRect>()->anchoredPosition = {0, -kMatchHudBar / 2 - 10};
    dim->tracePanel = true;
    return dim;
}

// A row of round buttons along the bottom of a card, the middle one larger.
void ButtonRow(Engine& e, Object* card, GameUIControl& ui,
               std::initializer_list<std::tuple<const char*, Icon, ButtonStyle, Op>> buttons) {
    int n = static_cast<int>(buttons.size()), i = 0;
    auto* order = card->Add<MirroredRow>();  // read right to left under Arabic
    for (auto& [name, icon, style, op] : buttons) {
        bool main = n == 3 ? i == 1 : i == n - 1;
        float d = main ? 116 : 96;
        float x = (i - (n - 1) / 2.0f) * 150;
        Object* b =
            RoundButton(e, card, name, icon, kBottom, {x, main ? 44.0f : 54.0f}, d, style, Click(ui, op));
        b->Get<UIRect>()->pivot = {0.5f, 0};
        order->items.push_back(b->Get<UIRect>());
        ++i;
    }
}

void PausePanels(Engine& e, Object* canvas, GameUIControl& ui) {
    Object* card = nullptr;
    Object* pause = MatchModal(e, canvas, "PauseMenu", {560, 400}, "PAUSED", nullptr, &card, kBlue, kBlueTop);
    Keyed(Label(e, card, "ScoreCaption", "SCORE", kTop, {0, -92}, {400, 34}, type::kBody,
                kCream.WithAlpha(0.75f)));
    ui.pauseMenuScoreDisplay =
        Label(e, card, "PauseMenuScoreDisplay", "0", kTop, {0, -150}, {400, 80}, type::kNumber, kGold);
    ButtonRow(e, card, ui,
              {{"GoHome", Icon::Home, Orange(), &GameUIControl::GoHome},
               {"ResumeGame", Icon::Play, Green(), &GameUIControl::ResumeGame},
               {"Replay", Icon::Replay, Blue(), &GameUIControl::Replay}});
    ui.pauseMenu = pause;
    pause->SetActive(false);

    Object* pauseMp =
        MatchModal(e, canvas, "PauseMenuMultiplayer", {560, 320}, "PAUSED", nullptr, &card, kBlue, kBlueTop);
    // The match so far: each side's score either side of the time left.
    auto score = [&](const char* name, float x, Color c, Ref<UILabel>& display) {
        UIPanel* p = Panel(e, card, name, kTop, {x, -70}, {150, 64}, kInk, 32);
        p->raycastTarget = false;
        UIPanel* marker = Panel(e, &p->object(), "Marker", {0, 0.5f}, {12, 0}, {40, 40}, c, 20);
        marker->outline = kCream;
        marker->outlineWidth = 3;
        marker->raycastTarget = false;
        display = Counter(e, &p->object(), std::string(name) + "Display", "0", 64, type::kHeading);
        // A score that stands still sits in the middle of the room beside its marker, rather than
        // leaving the pill's far half empty; under Arabic marker and score swap sides.
        display->align = TextAlign::Center;
        p->object().Add<MirroredRow>()->items = {marker->object().Get<UIRect>(),
                                                 display->object().Get<UIRect>()};
    };
    score("PauseLeftScore", -185, kBlue, ui.pauseLeftScoreDisplay);
    score("PauseRightScore", 185, kRed, ui.pauseRightScoreDisplay);
    UIPanel* clock = Panel(e, card, "PauseTimer", kTop, {0, -70}, {170, 64}, kInk, 32);
    clock->raycastTarget = false;
    Image(e, &clock->object(), "ClockIcon", IconPicture(Icon::Clock), {0, 0.5f}, {14, 0}, {36, 36});
    ui.pauseTimerDisplay = Counter(e, &clock->object(), "PauseTimerDisplay", "3:00", 60, type::kHeading);
    auto* clockOrder = clock->object().Add<MirroredRow>();  // read right to left under Arabic
    clockOrder->items = {clock->object().FindChild("ClockIcon")->Get<UIRect>(),
                         ui.pauseTimerDisplay->object().Get<UIRect>()};
    ButtonRow(e, card, ui,
              {{"GoHome", Icon::Home, Orange(), &GameUIControl::GoHome},
               {"ResumeGame", Icon::Play, Green(), &GameUIControl::ResumeGame},
               {"Replay", Icon::Replay, Blue(), &GameUIControl::Replay}});
    ui.pauseMenuMultiplayer = pauseMp;
    pauseMp->SetActive(false);

    Object* exit = MatchModal(e, canvas, "ExitMenu", {600, 340}, "LEAVE MATCH?", nullptr, &card);
    UILabel* ask = Keyed(Label(e, card, "Question", "This match will be lost.", kTop, {0, -110}, {500, 80},
                               type::kButton, kCream, false));
    ask->wrap = true;
    Object* home = PillButton(e, card, "GoHome", Icon::Home, "MENU", kBottom, {-130, 40}, {220, 84}, Orange(),
                              Click(ui, &GameUIControl::GoHome));
    home->Get<UIRect>()->pivot = {0.5f, 0};
    KeyedCaption(home);
    Object* resume = PillButton(e, card, "ResumeGame", Icon::Play, "PLAY", kBottom, {130, 40}, {220, 84},
                                Green(), Click(ui, &GameUIControl::ResumeGame));
    resume->Get<UIRect>()->pivot = {0.5f, 0};
    KeyedCaption(resume);
    // One row: one caption size, read in the language's direction.
    auto* row = card->Add<eng::UITextRow>();
    auto* order = card->Add<MirroredRow>();
    for (Object* b : {home, resume}) {
        row->labels.push_back(b->FindChild("Caption")->Get<UILabel>());
        order->items.push_back(b->Get<UIRect>());
    }
    ui.exitMenu = exit;
    exit->SetActive(false);
}

void GameOverPanels(Engine& e, Object* canvas, GameUIControl& ui) {
    Object* card = nullptr;
    UILabel* title = nullptr;
    // Both panels of the offer can show at once: the revive panel is the same size and covers the
    // game-over panel exactly, which stays behind it when the countdown is cancelled.
    Object* over =
        MatchModal(e, canvas, "GameOverMenu", kOfferCard, "GAME OVER", &title, &card, kRed, kRedTop);
    ui.gameOverMenuTitle = title;
    Keyed(Label(e, card, "ScoreCaption", "SCORE", kTop, {0, -56}, {400, 34}, type::kBody,
                kCream.WithAlpha(0.75f)));
    ui.gameOverScoreDisplay =
        Label(e, card, "GameOverScoreDisplay", "0", kTop, {0, -84}, {400, 96}, type::kDisplay, kCream);
    ui.gameOverScoreDisplay->outline = kInk;
    // What the match brought: the coins it earned and the best score, side by side (the other way
    // round under Arabic).
    UIPanel* earned = Pair(e, card, "Earned", Icon::Coin, "COINS", -kPairX, -188, ui.gameOverCoinsDisplay);
    Travelling(earned, ui.gameOverCoinsDisplay.get(), earned->object().FindChild("Icon")->Get<UIRect>(),
               {{GameUIControl::kEarnedAward, AwardIcon(SaveKeys::coins), 20}})
        ->fromZeroOnShow = true;
    UIPanel* best = Pair(e, card, "Best", Icon::Star, "BEST", kPairX, -188, ui.gameOverBestScoreDisplay);
    card->Add<MirroredRow>()->items = {earned->object().Get<UIRect>(), best->object().Get<UIRect>()};
    ButtonRow(e, card, ui,
              {{"GoHome", Icon::Home, Orange(), &GameUIControl::GoHome},
               {"Replay", Icon::Replay, Green(), &GameUIControl::Replay}});
    // The video button of the revive offer; game over shows it only when a video is ready.
    Object* video = PillButton(e, card, "WatchVideo", Icon::Play, "WATCH A VIDEO TO REVIVE", kTop, {0, -288},
                               {300, 72}, Orange(), Click(ui, &GameUIControl::WatchVideo));
    video->Get<UIRect>()->pivot = {0.5f, 0.5f};
    KeyedCaption(video);
    video->SetActive(false);
    ui.watchVideoButton = video;
    auto* fit = card->Add<CloseUpWithoutVideo>();
    fit->video = video;
    ui.gameOverMenu = over;
    over->SetActive(false);

    // Game over writes this title too, so it carries that key.
    Object* rev = MatchModal(e, canvas, "GameOverMenuRewInt", kOfferCard, "GAME OVER", &title, &card, kGreen,
                             kGreenTop);
    ui.gameOverMenuRewIntTitle = title;
    Keyed(Label(e, card, "Caption", "An ad starts in", kTop, {0, -52}, {400, 36}, type::kButton, kCream,
                false));
    // The countdown in a ring that drains with it: the track, the gold that is left of it, the
    // card's colour in the middle and the number on that, each inside the one before.
    UIImage* track = Image(e, card, "CountDownRing", nullptr, kTop, {0, -96}, {kRing, kRing}, kInk);
    track->fillMethod = UIImage::Fill::Radial360;
    UIImage* drain = Image(e, &track->object(), "Drain", nullptr, kCentre, {0, 0}, {kRing, kRing}, kGold);
    drain->fillMethod = UIImage::Fill::Radial360;
    UIImage* hole =
        Image(e, &drain->object(), "Hole", nullptr, kCentre, {0, 0}, {kRing - 28, kRing - 28}, kCard);
    hole->fillMethod = UIImage::Fill::Radial360;
    auto* timer = track->object().Add<RingCountdown>();
    timer->ui = &ui;
    timer->drain = drain;
    ui.CountDown = Label(e, &hole->object(), "CountDown", "5", kCentre, {0, 4}, {kRing - 40, kRing - 40},
                         type::kDisplay, kGold);
    ui.CountDown->outline = kInk;
    // What a revive keeps.
    Keyed(Label(e, card, "KeptCaption", "YOU KEEP", kTop, {0, -256}, {400, 30}, type::kBody,
                kCream.WithAlpha(0.75f)));
    UIPanel* keptScore =
        Pair(e, card, "KeptScore", Icon::Star, "SCORE", -kPairX, -292, ui.reviveScoreDisplay);
    UIPanel* keptCoins = Pair(e, card, "KeptCoins", Icon::Coin, "COINS", kPairX, -292, ui.reviveCoinsDisplay);
    card->Add<MirroredRow>()->items = {keptScore->object().Get<UIRect>(), keptCoins->object().Get<UIRect>()};
    Object* cancel = PillButton(e, card, "CancelRewInt", Icon::Close, "NO THANKS", kBottom, {0, 34},
                                {300, 84}, Red(), Click(ui, &GameUIControl::CancelRewInt));
    cancel->Get<UIRect>()->pivot = {0.5f, 0};
    KeyedCaption(cancel);
    ui.GameOverMenuRewInt = rev;
    rev->SetActive(false);

    constexpr float kResultTile = 250;  // a player's tile: the name over the score
    Object* result =
        MatchModal(e, canvas, "MultiplayerGameOverMenu", {660, 520}, "TIME'S UP!", nullptr, &card);
    auto column = [&](const char* name, const char* caption, float x, Color c, Ref<UILabel>& display) {
        // Wide enough that the longest name (RECHTER SPIELER, ПРАВЫЙ ИГРОК) keeps air at both ends.
        UIPanel* box = Panel(e, card, name, kTop, {x, -96}, {kResultTile, 180}, c, 26);
        box->outline = kCardEdge;
        box->outlineWidth = 3;
        box->raycastTarget = false;
        UIPanel* band = Panel(e, &box->object(), "CaptionBand", kTop, {0, 0}, {kResultTile, 50},
                              Lerp(c, kInk, 0.25f), 26);
        band->raycastTarget = false;
        Keyed(Label(e, &band->object(), "Caption", caption, kCentre, {0, 0}, {kResultTile - 16, 40},
                    type::kBody));
        display = Label(e, &box->object(), std::string(name) + "Score", "0", kBottom, {0, 14},
                        {kResultTile - 16, 110}, type::kDisplay);
        display->outline = kInk.WithAlpha(0.6f);
    };
    const float apart = kResultTile / 2 + 40;  // room for "VS" between the tiles
    column("MultiplayerLeftPlayer", "LEFT PLAYER", -apart, kBlue, ui.multiplayerLeftPlayerScore);
    column("MultiplayerRightPlayer", "RIGHT PLAYER", apart, kRed, ui.multiplayerRightPlayerScore);
    Keyed(Label(e, card, "Versus", "VS", kTop, {0, -166}, {60, 40}, type::kButton, kCream.WithAlpha(0.8f)));
    ui.multiplayerWinnerDisplay =
        Label(e, card, "Winner", "", kTop, {0, -300}, {600, 50}, type::kHeading, kGold);
    ui.multiplayerWinnerDisplay->outline = kInk;
    ButtonRow(e, card, ui,
              {{"GoHome", Icon::Home, Orange(), &GameUIControl::GoHome},
               {"Replay", Icon::Replay, Green(), &GameUIControl::Replay}});
    ui.multiplayerGameOverMenu = result;
    result->SetActive(false);
}

}  // namespace

Object* BuildMatchPanels(Engine& e, GameUIControl& ui) {
    Object* canvas = MakeCanvas(e, "MatchCanvas", 10);
    UIPanel* bar = Panel(e, canvas, "HudBar", kTop, {0, 0}, {0, kMatchHudBar}, kHudBar, 0);
    auto* barRect = bar->object().Get<UIRect>();
    barRect->anchorMin = {0, 1};
    barRect->anchorMax = {1, 1};
    bar->outline = kHudBarEdge;
    bar->outlineWidth = 3;
    bar->raycastTarget = false;
    ui.playFieldTop = kPlayFieldShare;
    SinglePlayerHud(e, canvas, ui);
    TwoPlayerHud(e, canvas, ui);
    // Shown as the set-up will show them, so that nothing of the other mode can be tapped in the
    // scene's very first frame.
    ui.gameMenu->SetActive(!GameUIControl::isMultiplayer);
    ui.multiplayerGameMenu->SetActive(GameUIControl::isMultiplayer);
    // The sound switch belongs to the bar of both modes; a panel dims it with the rest of the HUD,
    // as it owns the screen while it shows.
    Object* sound =
        RoundButton(e, canvas, "ToggleMusic", Icon::SoundOn, kTopRight, {-kEdge, OnBar(kCornerButton)},
                    kCornerButton, Blue(), Click(ui, &GameUIControl::ToggleMusic));
    canvas->Add<MirroredRow>()->items = {sound->Get<UIRect>()};
    ui.soundIndicatorImage = sound->FindChild("Icon")->Get<UIImage>();
    ui.soundOnSprite = IconPicture(Icon::SoundOn);
    ui.soundOffSprite = IconPicture(Icon::SoundOff);
    TwoPlayerHints(e, canvas);
    PausePanels(e, canvas, ui);
    GameOverPanels(e, canvas, ui);
    AddFlightLayer(e);
    return canvas;
}

void BuildMatchNews(Engine& e, Object* canvas, GameUIControl& ui, MatchNews& news) {
    // The enemy in front, right of the power-ups: a pill like the coins', the enemy's figure and
    // the number.
    if (Object* hud = ui.gameMenu.get()) {
        const float x = kPowerCentre + kPowerSpacing + kPowerSlot / 2 + kEnemyGap + kEnemyBoxWidth / 2;
        UIPanel* box = HudPill(e, hud, "EnemyNumber", kTop, {x, OnBar(kCounterHeight)},
                               {kEnemyBoxWidth, kCounterHeight});
        box->color = kHudPill;
        UIImage* icon = Image(e, &box->object(), "EnemyIcon", IconPicture(Icon::Person), {0, 0.5f}, {6, 0},
                              {kEnemyIcon, kEnemyIcon}, palette::kCrimson);
        UILabel* number =
            Counter(e, &box->object(), "EnemyNumberDisplay", "1", kEnemyInset, type::kButton, kCounterEnd);
        news.enemyNumberDisplay = number;
        auto* widens = box->object().Add<WidensForItsNumber>();
        widens->number = number;
        if (auto* slots = hud->Get<PowerUpSlots>()) {
            slots->enemy = box->object().Get<UIRect>();
            widens->slots = slots;
        }
        widens->baseWidth = kEnemyBoxWidth;
        widens->margins = kEnemyInset + kCounterEnd;
        widens->towardsMiddle = false;
        // Read right to left under Arabic: the number first, then the figure, and the pill itself
        // left of the power-ups, as the whole bar mirrors.
        auto* order = box->object().Add<MirroredRow>();
        order->items = {icon->object().Get<UIRect>(), number->object().Get<UIRect>(),
                        box->object().Get<UIRect>()};
    }

    Object* layer = Stretched(e, canvas, "MatchNews");
    // The banner hangs just below the bar, in the play field's sky.
    UIPanel* banner = Panel(e, layer, "NewsBanner", kTop, {0, -(kMatchHudBar + 16)}, {640, 62}, kInk, 31);
    banner->outline = kGold;
    banner->outlineWidth = 3;
    banner->raycastTarget = false;
    UILabel* text =
        Label(e, &banner->object(), "NewsText", "", kCentre, {0, 0}, {600, 50}, type::kButton, kGold);
    text->outline = kInk;
    news.banner = &banner->object();
    news.bannerText = text;
    banner->object().SetActive(false);

    // The streak pop, below the banner's place.
    Object* streak = theme::Rect(e, layer, "Streak", kTop, {0, -(kMatchHudBar + 110)}, {420, 110});
    UILabel* count = Label(e, streak, "StreakCount", "", kTop, {0, 0}, {420, 64}, type::kTitle, kCream);
    count->outline = kInk;
    UILabel* caption =
        Label(e, streak, "StreakCaption", "", kBottom, {0, 4}, {420, 40}, type::kButton, kCream);
    caption->outline = kInk;
    news.streak = streak;
    news.streakCount = count;
    news.streakCaption = caption;
    news.streakColors[0] = kCream;
    news.streakColors[1] = kGold;
    news.streakColors[2] = palette::kFlame;
    streak->SetActive(false);
}
