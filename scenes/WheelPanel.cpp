// The prize wheel panel: the wheel with its ten sectors, pegs and pointer pin, the spin, pay and
// video controls with the countdown, and the prize shown over the wheel when it stops.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "economy/SaveKeys.h"
#include "economy/SavedValues.h"
#include "economy/SpinWheel.h"
#include "economy/SpiningWheelPinScript.h"
#include "economy/WheelPrizes.h"
#include "platform/Engine.h"
#include "platform/Settings.h"
#include "scenes/RewardPanels.h"
#include "scenes/Theme.h"

using namespace eng;
using namespace theme;

namespace {

// Layout, in reference pixels.
// Narrow enough that the card and its close control fit a 4:3 screen (960 reference pixels).
constexpr Vec2 kCardSize{860, 600};
constexpr Vec2 kWheelCentre{-185, -30};
constexpr float kWheelDiameter = 450;
constexpr float kColumnX = 220;

Color SectorColor(const WheelPrizes::Prize& p, int sector) {
    switch (p.display) {
        case WheelPrizes::Display::Jackpot:
            return palette::kWheelJackpot;
        case WheelPrizes::Display::Coins:
            return sector % 4 == 1 ? palette::kWheelCoins : palette::kWheelCoinsAlt;
        case WheelPrizes::Display::Item:
            break;
    }
    return p.item == WheelPrizes::Item::Heal     ? palette::kWheelHeal
           : p.item == WheelPrizes::Item::Shield ? palette::kWheelShield
                                                 : palette::kWheelFreeze;
}

PictureRef PrizeIcon(const WheelPrizes::Prize& p) {
    switch (p.display) {
        case WheelPrizes::Display::Jackpot:
            return IconPicture(Icon::Star);
        case WheelPrizes::Display::Coins:
            return IconPicture(Icon::Coin);
        case WheelPrizes::Display::Item:
            break;
    }
    return IconPicture(p.item == WheelPrizes::Item::Heal     ? Icon::Heart
                       : p.item == WheelPrizes::Item::Shield ? Icon::Shield
                                                             : Icon::Snowflake);
}

// "x3", the form of the jackpot's "x2"; built by insertion, as the concatenation trips a false
// alarm of g++ 12 (-Wrestrict).
std::string Times(int amount) {
    std::string s = std::to_string(amount);
    s.insert(s.begin(), 'x');
    return s;
}

// The wheel's face, turned by its object's rotation: sector k is under the pointer (straight up)
// when the rotation is k x 36 degrees. Sectors run clockwise on the face, so turning the wheel
// clockwise brings them under the pointer in falling order. The amounts stay upright as they go
// round, so they can be read while the wheel turns.
class WheelFace : public UIGraphic {
public:
    WheelFace() {
        for (int k = 0; k < WheelPrizes::sectorCount; ++k)
            icons_[static_cast<size_t>(k)] = PrizeIcon(WheelPrizes::table[static_cast<size_t>(k)]);
    }
    void DrawUI(DrawList& dl, const eng::Rect& r, float scale) override {
        const Vec2 c = r.center();
        const float R = std::min(r.w, r.h) / 2;
        const float turn = object().localRotation();
        const float step = WheelPrizes::AnglePerItem(WheelPrizes::sectorCount);
        dl.Circle({c.x, c.y - 8 * scale}, R * 1.02f, Color(0, 0, 0, 0.28f));
        dl.Circle(c, R, palette::kWheelRim);
        dl.Ring(c, R * 0.97f, R * 0.04f, palette::kGoldDark);
        const float face = R * 0.9f;
        for (int k = 0; k < WheelPrizes::sectorCount; ++k) {
            const float mid = 90 - step * k + turn;
            const auto& prize = WheelPrizes::table[static_cast<size_t>(k)];
            const Color col = SectorColor(prize, k);
            dl.Pie(c, face, mid - step / 2, mid + step / 2, col);
            // A lighter inner band gives the sectors some depth.
            dl.Arc(c, face * 0.88f, face * 0.16f, mid - step / 2, mid + step / 2, Color(1, 1, 1, 0.1f));
        }
        // The won sector lights up while its prize shows, pulsing.
        const SpinWheel* wheel = GetComponent<SpinWheel>();
        const Object* won = wheel ? wheel->itemWonBg.get() : nullptr;
        const bool lit = won && won->activeSelf();
        const float litMid =
            90 - step * WheelPrizes::SectorUnderPointer(turn, WheelPrizes::sectorCount) + turn;
        const float pulse = 0.5f + 0.5f * std::sin(static_cast<float>(engine().time.unscaledTime) * 7);
        if (lit) dl.Pie(c, face, litMid - step / 2, litMid + step / 2, Color(1, 1, 1, 0.25f + 0.2f * pulse));
        for (int k = 0; k < WheelPrizes::sectorCount; ++k) {
            const float edge = (90 - step * k + step / 2 + turn) * kDeg2Rad;
            const Vec2 dir{std::cos(edge), std::sin(edge)};
            dl.Line(c + dir * (face * 0.2f), c + dir * face, 4 * scale, palette::kCream.WithAlpha(0.9f));
            // The pegs on the rim, between the sectors; the pin ticks on them.
            const Vec2 peg = c + dir * (R * 0.95f);
            dl.Circle(peg, R * 0.045f, palette::kCardEdge);
            dl.Circle(peg, R * 0.033f, palette::kGold);
        }
        if (lit) {
            // A gold frame around the won sector, over its edges.
            const Color gold = palette::kGold.WithAlpha(0.75f + 0.25f * pulse);
            const float w = (7 + 3 * pulse) * scale;
            for (float edge : {litMid - step / 2, litMid + step / 2}) {
                const Vec2 dir{std::cos(edge * kDeg2Rad), std::sin(edge * kDeg2Rad)};
                dl.Line(c + dir * (face * 0.2f), c + dir * face, w, gold);
            }
            dl.Arc(c, face - w / 2, w, litMid - step / 2, litMid + step / 2, gold);
        }
        for (int k = 0; k < WheelPrizes::sectorCount; ++k) {
            const auto& prize = WheelPrizes::table[static_cast<size_t>(k)];
            const float mid = (90 - step * k + turn) * kDeg2Rad;
            const Vec2 dir{std::cos(mid), std::sin(mid)};
            const Vec2 iconAt = c + dir * (face * 0.72f);
            const float iconR = face * 0.12f;
            // A light badge keeps the coloured icons clear of their sector's colour.
            dl.Circle(iconAt, iconR * 1.25f, palette::kCream.WithAlpha(0.92f));
            const Affine saved = dl.transform();
            dl.SetTransform(saved * Affine::TRS(iconAt, 0, {iconR * 0.85f, iconR * 0.85f}));
            icons_[static_cast<size_t>(k)]->Draw(dl, prize.display == WheelPrizes::Display::Jackpot
                                                         ? palette::kWheelJackpot
                                                         : palette::kWhite);
            dl.SetTransform(saved);
            TextItem t;
            t.text =
                eng::ShownDigits(prize.display == WheelPrizes::Display::Jackpot ? "x2"
                                 : prize.display == WheelPrizes::Display::Coins ? std::to_string(prize.shown)
                                                                                : Times(prize.shown));
            const bool jackpot = prize.display == WheelPrizes::Display::Jackpot;
            t.pos = c + dir * (face * 0.46f);
            t.sizePx = (jackpot ? 26 : 24) * scale;
            t.bold = true;
            t.color = palette::kCream;
            TextItem shade = t;
            shade.color = palette::kInk.WithAlpha(0.55f);
            shade.pos = t.pos + Vec2{1.5f, -1.5f} * scale;
            dl.Text(shade);
            dl.Text(t);
        }
        dl.Circle(c, face * 0.2f, palette::kCardEdge);
        dl.Circle(c, face * 0.17f, palette::kGold);
        dl.Circle(c, face * 0.11f, palette::kGoldDark);
    }

private:
    std::array<PictureRef, WheelPrizes::sectorCount> icons_;
};

// A picture turned by its object's rotation about a point of the picture (its pivot).
class TurningPicture : public UIGraphic {
public:
    PictureRef picture;
    Vec2 pictureSize{2, 2};
    Vec2 pivot{0, 0};
    TurningPicture() { raycastTarget = false; }
    void DrawUI(DrawList& dl, const eng::Rect& r, float) override {
        if (!picture) return;
        const float s = std::min(r.w / pictureSize.x, r.h / pictureSize.y);
        const Vec2 at = r.center() + pivot * s;
        const Affine saved = dl.transform();
        dl.SetTransform(saved * Affine::TRS(at, object().localRotation(), {s, s}) *
                        Affine::TRS(pivot * -1.0f, 0, {1, 1}));
        picture->Draw(dl, color);
        dl.SetTransform(saved);
    }
};

// The pointer: a red drop hanging from a gold ring at its top, pivot (0, 0.7).
PictureRef PinPicture() {
    auto p = std::make_shared<Picture>();
    p->Poly({{0, -0.95f}, {-0.42f, 0.55f}, {0.42f, 0.55f}}, palette::kCardEdge, false);
    p->Disc({0, 0.55f}, 0.46f, palette::kCardEdge, false);
    p->Poly({{0, -0.82f}, {-0.34f, 0.55f}, {0.34f, 0.55f}}, palette::kRed, false);
    p->Disc({0, 0.55f}, 0.38f, palette::kRed, false);
    p->Disc({0, 0.6f}, 0.2f, palette::kGold, false);
    p->Disc({-0.12f, 0.72f}, 0.07f, Color(1, 1, 1, 0.6f), false);
    return p;
}

// Soft rays behind a won prize.
PictureRef RaysPicture() {
    auto p = std::make_shared<Picture>();
    for (int i = 0; i < 12; ++i) {
        const float a = i * 30 * kDeg2Rad, w = 7 * kDeg2Rad;
        p->Poly({{0, 0}, {std::cos(a - w), std::sin(a - w)}, {std::cos(a + w), std::sin(a + w)}},
                palette::kGold.WithAlpha(0.55f), false);
    }
    return p;
}

// Dims a control's pictures while its button ignores input.
class DimWhenInert : public Component {
public:
    void Start() override {
        for (auto* g : object().GetInChildren<UIGraphic>()) colors_.push_back({g, g->color});
    }
    void Update() override {
        auto* b = GetComponent<UIButton>();
        const bool inert = b && !b->interactable;
        if (inert == dimmed_) return;
        dimmed_ = inert;
        for (auto& [g, c] : colors_)
            if (auto* p = g.get()) p->color = inert ? Color(c.r * 0.55f, c.g * 0.55f, c.b * 0.6f, c.a) : c;
    }

private:
    std::vector<std::pair<Ref<UIGraphic>, Color>> colors_;
    bool dimmed_ = false;
};

// A won prize rises from the sector under the pointer to the wheel's middle, growing as it comes,
// with a small overshoot; on real time. from and to are the places in a left-to-right layout; under
// Arabic, where the card's layout mirrors, it rises at their mirror.
class RiseIn : public Component {
public:
    Vec2 from, to;
    static constexpr float kSeconds = 0.4f;
    void OnEnable() override {
        t_ = 0;
        Place();
    }
    void Update() override {
        if (t_ >= 1) return;
        t_ = std::min(1.0f, t_ + engine().time.unscaledDeltaTime / kSeconds);
        Place();
    }

private:
    void Place() {
        auto* r = GetComponent<UIRect>();
        if (!r) return;
        const float k = 1 - (1 - t_) * (1 - t_) * (1 - t_);
        r->anchoredPosition = from + (to - from) * k;
        if (eng::EasternDigits()) r->anchoredPosition.x = -r->anchoredPosition.x;
        r->scale = 0.35f + 0.65f * k + 0.08f * std::sin(t_ * 3.14159f);
    }
    float t_ = 1;
};

// A prize card over the wheel: a dark rounded panel, hidden until a prize shows.
Object* PrizeCard(Engine& e, Object* parent, const std::string& name) {
    UIPanel* p = Panel(e, parent, name, {0.5f, 0.5f}, kWheelCentre, {300, 150}, palette::kCard, 28);
    p->outline = palette::kGold;
    p->outlineWidth = 4;
    p->shadow = Color(0, 0, 0, 0.4f);
    auto* rise = p->object().Add<RiseIn>();
    rise->from = kWheelCentre + Vec2{0, kWheelDiameter * 0.3f};
    rise->to = kWheelCentre;
    p->object().SetActive(false);
    return &p->object();
}

// The player's coins and power-ups on the wheel's card, where the prizes go: each label shows its
// stored count, and counts to it as a prize or a price changes it.
class Holdings : public Component {
public:
    std::vector<std::pair<const char*, Ref<UILabel>>> counts;
    void Update() override {
        for (const auto& [key, label] : counts)
            if (UILabel* l = label.get())
                l->text =
                    std::to_string(SavedValues::ReadInt(SavedValues::Store(), key, SaveKeys::intDefault));
    }
};

void BuildHoldings(Engine& e, Object* card, Vec2 at) {
    UIPanel* strip = HudPill(e, card, "Holdings", {0.5f, 0.5f}, at, {360, 56});
    auto* holdings = strip->object().Add<Holdings>();
    auto* order = strip->object().Add<MirroredRow>();
    struct Slot {
        const char* key;
        float x, width;
    };
    // The coins, then the three power-ups, each an icon and its number.
    const Slot slots[] = {{SaveKeys::coins, 8, 74},
                          {SaveKeys::usedFreeHealth, 128, 30},
                          {SaveKeys::usedFreeShield, 206, 30},
                          {SaveKeys::usedFreeFreeze, 284, 30}};
    for (const Slot& slot : slots) {
        UIImage* icon =
            Image(e, &strip->object(), "HoldingIcon", AwardIcon(slot.key), {0, 0.5f}, {slot.x, 0}, {30, 30});
        icon->object().Get<UIRect>()->pivot = {0, 0.5f};
        UILabel* count =
            Label(e, &strip->object(), std::string("Holding_") + slot.key, "0", {0, 0.5f}, {slot.x + 40, 0},
                  {slot.width, 48}, type::kButton, palette::kCream, true, TextAlign::Left);
        count->object().Get<UIRect>()->pivot = {0, 0.5f};
        holdings->counts.push_back({slot.key, count});
        order->items.push_back(icon->object().Get<UIRect>());
        order->items.push_back(count->object().Get<UIRect>());
        Travelling(strip, count, icon->object().Get<UIRect>(), {{slot.key, AwardIcon(slot.key), 25}}, 1);
    }
}

// The column beside the wheel (on its right, on its left under Arabic): what of it shows (the
// countdown, the ways to spin or Claim, the holdings and the legend) stands top to bottom, each item
// its own gap below the one above, the whole centred on the wheel's height, so that a hidden control
// leaves no hole in the card. When what shows changes, the items slide to their new places (on real
// time); one that comes into view, or the column as the panel opens, is placed at once.
class ColumnStack : public Component {
public:
    struct Item {
        Ref<UIRect> rect;
        float gapAbove;
    };
    std::vector<Item> items;
    float centreY = 0;
    static constexpr float kSlideRate = 24;  // per second: the rest of the way shrinks by e^-24 a second

    void OnEnable() override { placed_ = false; }
    void LateUpdate() override {
        float height = 0;
        bool first = true;
        for (const Item& i : items)
            if (const UIRect* r = i.rect.get(); r && r->object().activeSelf())
                height += r->sizeDelta.y + (first ? 0 : i.gapAbove), first = false;
        const float k = placed_ ? 1 - std::exp(-kSlideRate * engine().time.unscaledDeltaTime) : 1;
        float top = centreY + height / 2;
        first = true;
        shown_.resize(items.size());
        for (size_t n = 0; n < items.size(); ++n) {
            UIRect* r = items[n].rect.get();
            const bool shown = r && r->object().activeSelf();
            if (shown) {
                if (!first) top -= items[n].gapAbove;
                first = false;
                const float y = top - r->sizeDelta.y / 2;
                float& at = r->anchoredPosition.y;
                at = shown_[n] ? at + (y - at) * k : y;
                if (std::abs(at - y) < 0.05f) at = y;
                top -= r->sizeDelta.y;
            }
            shown_[n] = shown;
        }
        placed_ = true;
    }

private:
    std::vector<bool> shown_;
    bool placed_ = false;
};

}  // namespace

SpinWheel* BuildSpinPanel(Engine& e, Object* canvas, Object** cardOut) {
    Object* card = nullptr;
    UILabel* title = nullptr;
    Object* dim = Modal(e, canvas, "SpinMenu", kCardSize, "PRIZE WHEEL", &title, &card, palette::kRed,
                        palette::kRedTop);
    Keyed(title);
    if (cardOut) *cardOut = card;

    // Behind the wheel, the glow of a won prize: rays (its child 1, which turns) around the rim.
    // They reach just past the rim and stay inside the card, clear of the column of controls.
    constexpr float kRays = kWheelDiameter + 40;
    static_assert(kWheelCentre.x - kRays / 2 >= -kCardSize.x / 2 &&
                  kWheelCentre.x + kRays / 2 <= kColumnX - 150);
    Object* bg = theme::Rect(e, card, "ItemWonBg", {0.5f, 0.5f}, kWheelCentre, {kRays, kRays});
    auto* glow = Panel(e, bg, "Glow", {0.5f, 0.5f}, {}, {kRays - 20, kRays - 20},
                       palette::kGold.WithAlpha(0.25f), kRays / 2 - 10);
    glow->raycastTarget = false;
    Object* rays = theme::Rect(e, bg, "Rays", {0.5f, 0.5f}, {}, {kRays, kRays});
    auto* raysPicture = rays->Add<TurningPicture>();
    raysPicture->picture = RaysPicture();
    raysPicture->color = palette::kWhite;
    bg->SetActive(false);

    // The wheel and its pin.
    Object* wheelObject =
        theme::Rect(e, card, "Wheel", {0.5f, 0.5f}, kWheelCentre, {kWheelDiameter, kWheelDiameter});
    wheelObject->Add<WheelFace>()->raycastTarget = false;
    auto* wheel = wheelObject->Add<SpinWheel>();
    wheel->wholeMenuGO = dim;
    wheel->itemWonBg = bg;
    Object* pinObject =
        theme::Rect(e, card, "Pin", {0.5f, 0.5f}, kWheelCentre + Vec2{0, kWheelDiameter / 2 - 6}, {64, 84});
    auto* pinPicture = pinObject->Add<TurningPicture>();
    pinPicture->picture = PinPicture();
    pinPicture->pictureSize = {1.0f, 2.0f};
    pinPicture->pivot = {0, 0.6f};
    pinPicture->color = palette::kWhite;
    pinObject->Add<SpiningWheelPinScript>()->wheel = wheelObject;

    Object* coins = PrizeCard(e, card, "CoinsWon");
    UIImage* coinIcon =
        Image(e, coins, "CoinIcon", IconPicture(Icon::Coin), {0.5f, 0.5f}, {-76, 0}, {80, 80});
    wheel->coinWonAmount = Label(e, coins, "CoinWonAmount", "X 0", {0.5f, 0.5f}, {60, 0}, {156, 80},
                                 type::kTitle, palette::kGold);
    coins->Add<MirroredRow>()->items = {coinIcon->object().Get<UIRect>(),
                                        wheel->coinWonAmount->object().Get<UIRect>()};
    wheel->coinsWon = coins;

    Object* items = PrizeCard(e, card, "ItemsWon");
    wheel->itemWonDisplay = Image(e, items, "ItemWonDisplay", IconPicture(Icon::Heart), {0.5f, 0.5f},
                                  {-76, 0}, {80, 80}, palette::kWhite);
    wheel->itemWonAmount = Label(e, items, "ItemWonAmount", "X 0", {0.5f, 0.5f}, {60, 0}, {156, 80},
                                 type::kTitle, palette::kCream);
    items->Add<MirroredRow>()->items = {wheel->itemWonDisplay->object().Get<UIRect>(),
                                        wheel->itemWonAmount->object().Get<UIRect>()};
    wheel->itemsWon = items;
    wheel->lifeSprite = IconPicture(Icon::Heart);
    wheel->shieldSprite = IconPicture(Icon::Shield);
    wheel->freezeSprite = IconPicture(Icon::Snowflake);

    // The jackpot: its title over a row of the three power-ups, each with its "x2" beside it.
    Object* jackpot = PrizeCard(e, card, "JackpotWon");
    jackpot->Get<UIRect>()->sizeDelta = {340, 170};
    Keyed(Label(e, jackpot, "JackpotTitle", "JACKPOT!", {0.5f, 1}, {0, -16}, {300, 48}, type::kHeading,
                palette::kGold));
    auto* jackpotOrder = jackpot->Add<MirroredRow>();
    float x = -105;
    for (Icon icon : {Icon::Heart, Icon::Shield, Icon::Snowflake}) {
        UIImage* i =
            Image(e, jackpot, "JackpotIcon", IconPicture(icon), {0.5f, 0.5f}, {x - 22, -30}, {44, 44});
        UILabel* l = Label(e, jackpot, "JackpotAmount", "x2", {0.5f, 0.5f}, {x + 25, -30}, {42, 40},
                           type::kButton, palette::kCream);
        jackpotOrder->items.push_back(i->object().Get<UIRect>());
        jackpotOrder->items.push_back(l->object().Get<UIRect>());
        x += 105;
    }
    wheel->jackpotWon = jackpot;

    // The column beside the wheel: countdown, then the ways to spin; Claim takes the place of the pay
    // control once a prize shows.
    UIPanel* timerPill = HudPill(e, card, "SpinTimerPill", {0.5f, 0.5f}, {kColumnX, 180}, {300, 72});
    UIImage* clock = Image(e, &timerPill->object(), "ClockIcon", IconPicture(Icon::Clock), {0, 0.5f}, {16, 0},
                           {48, 48}, palette::kCream);
    wheel->spinTimer = Label(e, &timerPill->object(), "SpinTimer", "SPIN", {0.5f, 0.5f}, {33, 0}, {216, 70},
                             type::kHeading, palette::kGold);
    timerPill->object().Add<MirroredRow>()->items = {clock->object().Get<UIRect>(),
                                                     wheel->spinTimer->object().Get<UIRect>()};

    Ref<SpinWheel> ref(wheel);
    auto call = [ref](void (SpinWheel::*op)()) {
        return [ref, op] {
            if (auto* w = ref.get()) (w->*op)();
        };
    };
    // "GO!", not "SPIN": the countdown above reads "SPIN" once a free spin is due.
    Object* spin = PillButton(e, card, "StartSpinning", Icon::Play, "GO!", {0.5f, 0.5f}, {kColumnX, 92},
                              {300, 90}, Green(), call(&SpinWheel::StartSpinning));
    Keyed(spin->FindChild("Caption")->Get<UILabel>());
    spin->Add<DimWhenInert>();
    wheel->spinButton = spin;
    Object* pay = PillButton(e, card, "PayToSpin", Icon::Coin, std::to_string(WheelPrizes::spinPrice),
                             {0.5f, 0.5f}, {kColumnX, -8}, {300, 86}, Orange(), call(&SpinWheel::PayToSpin));
    wheel->payToSpinButton = pay;
    Object* video = PillButton(e, card, "WatchVideoToSpin", Icon::Play, "SPIN FOR A VIDEO", {0.5f, 0.5f},
                               {kColumnX, -106}, {300, 86}, Blue(), call(&SpinWheel::WatchVideoToSpin));
    Keyed(video->FindChild("Caption")->Get<UILabel>());
    wheel->watchVideoButton = video;
    Object* claim = PillButton(e, card, "Claim", Icon::Star, "CLAIM", {0.5f, 0.5f}, {kColumnX, -8}, {300, 90},
                               Green(), call(&SpinWheel::Claim));
    Keyed(claim->FindChild("Caption")->Get<UILabel>());
    claim->SetActive(false);
    wheel->claimButton = claim;

    // What the prizes join, and the jackpot sector's "x2" in words.
    BuildHoldings(e, card, {kColumnX, -192});
    Object* legend = theme::Rect(e, card, "JackpotLegend", {0.5f, 0.5f}, {kColumnX, -252}, {310, 50});
    auto* legendOrder = legend->Add<MirroredRow>();
    UIImage* star = Image(e, legend, "LegendStar", IconPicture(Icon::Star), {0, 0.5f}, {4, 0}, {30, 30},
                          palette::kWheelJackpot);
    star->object().Get<UIRect>()->pivot = {0, 0.5f};
    UILabel* words = Keyed(Label(e, legend, "LegendText", "x2: two of every power-up", {0, 0.5f}, {44, 0},
                                 {264, 50}, type::kBody, palette::kCream, false, TextAlign::Left));
    words->object().Get<UIRect>()->pivot = {0, 0.5f};
    legendOrder->items = {star->object().Get<UIRect>(), words->object().Get<UIRect>()};

    auto* column = card->Add<ColumnStack>();
    column->centreY = kWheelCentre.y;
    column->items = {{timerPill->object().Get<UIRect>(), 0},
                     {spin->Get<UIRect>(), 8},
                     {claim->Get<UIRect>(), 12},
                     {pay->Get<UIRect>(), 12},
                     {video->Get<UIRect>(), 12},
                     {card->FindChild("Holdings")->Get<UIRect>(), 16},
                     {legend->Get<UIRect>(), 6}};

    // Under Arabic the card reads right to left: the wheel (with its glow, pin and prizes) takes the
    // right-hand side and the column the left. The wheel's face itself turns as it does everywhere.
    auto* sides = card->Add<MirroredRow>();
    for (const char* name :
         {"ItemWonBg", "Wheel", "Pin", "CoinsWon", "ItemsWon", "JackpotWon", "SpinTimerPill", "StartSpinning",
          "PayToSpin", "WatchVideoToSpin", "Claim", "Holdings", "JackpotLegend"})
        sides->items.push_back(card->FindChild(name)->Get<UIRect>());

    dim->SetActive(false);
    return wheel;
}
