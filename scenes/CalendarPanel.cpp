// The daily reward calendar: seven day tiles with their rewards, a checkmark on each day already
// collected in the streak, the collect button, and the burst that plays as a reward is taken.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "economy/DailyChallangeScript.h"
#include "economy/DailyRewards.h"
#include "economy/SaveKeys.h"
#include "frontend/TravellingCounter.h"
#include "localisation/tx_LOC.h"
#include "platform/Engine.h"
#include "platform/Random.h"
#include "scenes/RewardPanels.h"
#include "scenes/Theme.h"

using namespace eng;
using namespace theme;

namespace {

// Layout, in reference pixels.
// The card fits a 4:3 screen too (960 reference pixels wide there).
constexpr float kCardWidth = 890;
// Above the tiles the hint, under them the collect button, each with its margin to the card's edge.
constexpr float kHintTop = 86, kHintHeight = 40, kCollectBottom = 30, kCollectHeight = 92, kAround = 16;
// A tile: the day's label across its top, then its rewards, a row each, centred in the space for
// as many rows as the richest day has; a day already collected shows its checkmark there instead.
constexpr float kTileWidth = 118, kTileGap = 6;
// The day label keeps its box to the band across the top.
constexpr float kDayTop = 12, kDayHeight = 44, kDayBand = 60, kRowPitch = 50, kTileFoot = 16;
constexpr float kRewardIcon = 38;
constexpr float kTickSize = 72;
constexpr float kEffectSeconds = 1.3f;

PictureRef TickPicture() {
    static PictureRef p = [] {
        auto pic = std::make_shared<Picture>();
        pic->Disc({0, 0}, 1, kGreen, false);
        pic->Circle({0, 0}, 0.93f, 0.14f, kCardEdge.WithAlpha(0.6f), false);
        pic->Strokes({{-0.45f, 0.02f}, {-0.12f, -0.34f}, {0.5f, 0.36f}}, 0.26f, kCream, false);
        return pic;
    }();
    return p;
}

// Totals per kind of one day's reward, for its tile.
struct DayTotals {
    int coins = 0, heals = 0, shields = 0, freezes = 0;
};
DayTotals Totals(int day) {
    DayTotals t;
    for (const auto& a : DailyRewards::table[static_cast<size_t>(day)]) {
        if (!a.key) continue;
        std::string k = a.key;
        if (k == SaveKeys::coins) t.coins += a.amount;
        if (k == SaveKeys::usedFreeHealth) t.heals += a.amount;
        if (k == SaveKeys::usedFreeShield) t.shields += a.amount;
        if (k == SaveKeys::usedFreeFreeze) t.freezes += a.amount;
    }
    return t;
}

// Today's tile as it is collected: the panel closes at once, and the tile stays a moment where it
// was, lit, takes its checkmark and bursts in rays, sparkles and coins, while its rewards leave it
// for their counters. On real time (the menu never pauses, but the burst must not depend on it).
// Switches its object (a full-screen rectangle beside the panel) off when done.
class CollectBurst : public UIGraphic {
public:
    Ref<DailyChallangeScript> script;
    std::vector<Ref<UIRect>> tiles;
    float rewardsCentre = 0;  // the middle of a tile's rewards, above its own middle

    void OnEnable() override {
        t_ = 0;
        sparks_.clear();
        Random& random = engine().random;
        for (int i = 0; i < 26; ++i)
            sparks_.push_back({random.Range(0, 360), random.Range(160, 420), random.Range(6, 14),
                               random.RangeInclusive(0, 3) == 0});
        // Collected now, not yet moved on: the script's day is today's.
        const DailyChallangeScript* s = script.get();
        const int day = s ? s->currentReward : 0;
        tile_ = {};
        if (day >= 0 && static_cast<size_t>(day) < tiles.size())
            if (const UIRect* r = tiles[static_cast<size_t>(day)].get()) tile_ = r->ScreenRect();
        if (day < 0 || day >= DailyRewards::dayCount) return;
        // The rewards leave the tile once it has lit up, one kind after the other, for the counters
        // that show again as the panel has gone.
        float delay = 0.3f;
        for (const auto& a : DailyRewards::table[static_cast<size_t>(day)])
            if (a.key) TravellingCounter::Send(a.key, tile_, a.amount, delay), delay += 0.12f;
    }
    void Update() override {
        t_ += engine().time.unscaledDeltaTime;
        if (t_ >= kEffectSeconds) object().SetActive(false);
    }
    void DrawUI(DrawList& dl, const eng::Rect&, float scale) override {
        const float k = std::clamp(t_ / kEffectSeconds, 0.0f, 1.0f);
        const float fade = 1 - k;
        const Vec2 c = tile_.center();
        // The tile, lit and swelling a little, fading out as the burst ends.
        const float tileFade = std::clamp(1.6f * (1 - k), 0.0f, 1.0f);
        const float grow = 1 + 0.08f * std::sin(std::min(1.0f, k * 3) * 3.14159f);
        const Vec2 half{tile_.w / 2 * grow, tile_.h / 2 * grow};
        for (int g = 3; g >= 1; --g) {
            const float out = 7.0f * g * scale;
            dl.RoundedRect(c - half - Vec2{out, out}, c + half + Vec2{out, out}, 20 * scale + out,
                           kGreenTop.WithAlpha(0.12f * tileFade));
        }
        dl.RoundedRect(c - half, c + half, 20 * scale, kGreen.WithAlpha(tileFade));
        dl.RoundedRect(c - half + Vec2{4, 4} * scale, c + half - Vec2{4, 4} * scale, 17 * scale,
                       kCardTop.WithAlpha(tileFade));
        // Its checkmark pops in where the tile keeps it.
        const float tick = std::clamp(k * 5, 0.0f, 1.0f);
        const float tickSize = kTickSize / 2 * scale * grow * (tick < 1 ? 1.3f * tick : 1.0f);
        const Affine saved = dl.transform();
        dl.SetTransform(saved *
                        Affine::TRS({c.x, c.y + rewardsCentre * scale * grow}, 0, {tickSize, tickSize}));
        TickPicture()->Draw(dl, Color(1, 1, 1, tileFade));
        dl.SetTransform(saved);
        // A gold ring that widens and fades.
        dl.Ring(c, (40 + 260 * std::sqrt(k)) * scale, 18 * scale * fade + 1, kGold.WithAlpha(0.8f * fade));
        for (const Spark& s : sparks_) {
            const float d = s.distance * (1 - (1 - k) * (1 - k)) * scale;
            const float a = s.angle * kDeg2Rad;
            const Vec2 p{c.x + d * std::cos(a), c.y + d * std::sin(a) - 120 * k * k * scale};
            const float size = s.size * scale * (0.4f + fade);
            if (s.coin) {
                dl.Circle(p, size * 1.4f, kGoldDark.WithAlpha(fade));
                dl.Circle(p, size * 1.1f, kGold.WithAlpha(fade));
            } else {
                dl.Line({p.x - size, p.y}, {p.x + size, p.y}, size * 0.45f, kCream.WithAlpha(fade));
                dl.Line({p.x, p.y - size}, {p.x, p.y + size}, size * 0.45f, kCream.WithAlpha(fade));
            }
        }
    }

private:
    struct Spark {
        float angle, distance, size;
        bool coin;
    };
    std::vector<Spark> sparks_;
    eng::Rect tile_;
    float t_ = 0;
};

// "x150"; built by insertion, as the concatenation trips a false alarm of g++ 12 (-Wrestrict).
std::string Times(int amount) {
    std::string s = std::to_string(amount);
    s.insert(s.begin(), 'x');
    return s;
}

// One reward of a tile: its icon, then its amount (the other way round under Arabic), placed across
// the tile as one group with the tile's other rows. The amounts of one tile share one size; the
// icon keeps a quarter of it clear of its amount.
void RewardRow(Engine& e, Object* tile, CentredPairs& rows, std::vector<Ref<Object>>& parts, float y,
               Icon icon, int amount, float size) {
    UIImage* image =
        Image(e, tile, "RewardIcon", IconPicture(icon), {0.5f, 0.5f}, {0, y}, {kRewardIcon, kRewardIcon});
    UILabel* label = Label(e, tile, "RewardAmount", Times(amount), {0.5f, 0.5f}, {0, y}, {60, 40}, size,
                           kCream, true, TextAlign::Left);
    rows.pairs.push_back({image->object().Get<UIRect>(), label});
    rows.gap = std::max(10.0f, size / 4);
    parts.push_back(image->objectPtr());
    parts.push_back(label->objectPtr());
}

// Points at today: a soft green glow pulses behind today's tile, whose frame pulses with it;
// collected days sit back a little, and day 7 keeps a quieter gold frame of its own. The glow is
// drawn before the tiles, so it shines out around today's.
class TodayGlow : public UIGraphic {
public:
    Ref<DailyChallangeScript> script;
    std::vector<Ref<UIPanel>> tiles;
    // Each tile's reward rows and its checkmark: a collected day shows the mark in their place.
    std::vector<std::vector<Ref<Object>>> rewards;
    std::vector<Ref<Object>> ticks;
    TodayGlow() { raycastTarget = false; }
    void Update() override {
        const int today = Today();
        const float pulse = Pulse();
        for (size_t i = 0; i < tiles.size(); ++i) {
            UIPanel* p = tiles[i].get();
            if (!p) continue;
            const Object* tick = i < ticks.size() ? ticks[i].get() : nullptr;
            const bool collected = tick && tick->activeSelf();
            if (i < rewards.size())
                for (const Ref<Object>& r : rewards[i])
                    if (Object* o = r.get(); o && o->activeSelf() == collected) o->SetActive(!collected);
            const int day = static_cast<int>(i);
            const bool last = day == DailyRewards::dayCount - 1;
            if (day == today) {
                p->color = eng::Lerp(palette::kTodayTile, palette::kTodayTileBright, pulse);
                p->outline = kGreenTop;
                p->outlineWidth = 4 + 2 * pulse;
            } else if (day < today) {
                p->color = kCard;
                p->outline = Color(1, 1, 1, 0.08f);
                p->outlineWidth = 2;
            } else {
                p->color = last ? kLastDay : kCardTop;
                p->outline = last ? kGold.WithAlpha(0.6f) : Color(1, 1, 1, 0.16f);
                p->outlineWidth = last ? 3 : 2;
            }
        }
    }
    void DrawUI(DrawList& dl, const eng::Rect&, float scale) override {
        const int today = Today();
        if (today < 0 || static_cast<size_t>(today) >= tiles.size()) return;
        const UIPanel* p = tiles[static_cast<size_t>(today)].get();
        if (!p) return;
        const eng::Rect r = p->object().Get<UIRect>()->ScreenRect();
        const float pulse = Pulse();
        const Vec2 c = r.center(), half{r.w / 2, r.h / 2};
        for (int g = 4; g >= 1; --g) {
            const float out = (5.0f + 3 * pulse) * g * scale;
            dl.RoundedRect(c - half - Vec2{out, out}, c + half + Vec2{out, out}, 20 * scale + out,
                           kGreenTop.WithAlpha(0.13f + 0.07f * pulse));
        }
    }

private:
    static constexpr Color kLastDay = Color(0.30f, 0.26f, 0.20f, 1);
    int Today() const {
        const DailyChallangeScript* s = script.get();
        return s ? s->currentReward : -1;
    }
    float Pulse() const { return 0.5f + 0.5f * std::sin(static_cast<float>(engine().time.unscaledTime) * 4); }
};

}  // namespace

DailyChallangeScript* BuildDailyRewardPanel(Engine& e, Object* canvas, Object* effects) {
    // The tiles are as tall as the richest day needs, and the card as tall as its tiles need.
    std::vector<std::vector<std::pair<Icon, int>>> days;
    size_t mostRows = 1;
    for (int day = 0; day < DailyRewards::dayCount; ++day) {
        const DayTotals sum = Totals(day);
        auto& rows = days.emplace_back();
        for (const auto& row :
             {std::pair{Icon::Coin, sum.coins}, std::pair{Icon::Heart, sum.heals},
              std::pair{Icon::Shield, sum.shields}, std::pair{Icon::Snowflake, sum.freezes}})
            if (row.second > 0) rows.push_back(row);
        mostRows = std::max(mostRows, rows.size());
    }
    const float rewardsHeight = kRowPitch * static_cast<float>(mostRows);
    const Vec2 tileSize{kTileWidth, kDayBand + rewardsHeight + kTileFoot};
    const float above = kHintTop + kHintHeight + kAround, below = kCollectBottom + kCollectHeight + kAround;
    const Vec2 cardSize{kCardWidth, above + tileSize.y + below};
    const float tileY = cardSize.y / 2 - above - tileSize.y / 2;
    // The middle of the rewards' space, from the tile's middle.
    const float rewardsCentre = tileSize.y / 2 - kDayBand - rewardsHeight / 2;

    Object* card = nullptr;
    UILabel* title = nullptr;
    Object* panel =
        Modal(e, canvas, "DailyReward", cardSize, "DAILY REWARD", &title, &card, kGreen, kGreenTop);
    tx_LOC::Attach(title);
    auto* script = panel->Add<DailyChallangeScript>();
    // The day to collect is drawn green, the others white: a light green, as the button greens do
    // not read on the dark tiles.
    script->todayColor = palette::kTodayLabel;
    script->otherColor = palette::kWhite;

    UILabel* hint = Label(e, card, "Hint", "Come back every day for bigger rewards!", {0.5f, 1},
                          {0, -kHintTop}, {820, kHintHeight}, type::kBody, kCream.WithAlpha(0.85f), false);
    tx_LOC::Attach(hint);

    const float rowWidth = DailyRewards::dayCount * kTileWidth + (DailyRewards::dayCount - 1) * kTileGap;
    // Day 1 to 7 in reading order: right to left in Arabic.
    auto* order = card->Add<MirroredRow>();
    std::vector<Ref<UIRect>> tiles;
    Object* glowObject = theme::Rect(e, card, "TodayGlow", {0.5f, 0.5f}, {}, {10, 10});
    auto* glow = glowObject->Add<TodayGlow>();
    glow->script = script;
    // The day labels keep to one line ("GIORNO 7" would break its number under the word) and share
    // one size, the smallest any of them needs.
    auto* dayLabels = card->Add<eng::UITextRow>();
    for (int day = 0; day < DailyRewards::dayCount; ++day) {
        const float x = -rowWidth / 2 + kTileWidth / 2 + day * (kTileWidth + kTileGap);
        UIPanel* tile = Panel(e, card, std::string("Day") + std::to_string(day), {0.5f, 0.5f}, {x, tileY},
                              tileSize, kCardTop, 20);
        tile->raycastTarget = false;
        glow->tiles.push_back(tile);  // it colours the tiles as the days pass
        order->items.push_back(tile->object().Get<UIRect>());
        tiles.push_back(tile->object().Get<UIRect>());
        Object* t = &tile->object();
        UILabel* dayLabel =
            Keyed(Label(e, t, "DayDisplay", std::string("DAY ") + std::to_string(day + 1), {0.5f, 1},
                        {0, -kDayTop}, {kTileWidth - 6, kDayHeight}, type::kButton, palette::kWhite));
        dayLabel->maxLines = 1;
        dayLabels->labels.push_back(dayLabel);
        script->dayDisplays.push_back(dayLabel);
        const auto& rows = days[static_cast<size_t>(day)];
        const bool large =
            std::any_of(rows.begin(), rows.end(), [](const auto& r) { return r.second >= 100; });
        auto* pairs = t->Add<CentredPairs>();
        auto& parts = glow->rewards.emplace_back();
        float y = rewardsCentre + (static_cast<float>(rows.size()) - 1) * kRowPitch / 2;
        for (const auto& [icon, amount] : rows)
            RewardRow(e, t, *pairs, parts, y, icon, amount, large ? type::kBody : type::kButton),
                y -= kRowPitch;
        Object* tick = Image(e, t, "Checkmark", TickPicture(), {0.5f, 0.5f}, {0, rewardsCentre},
                             {kTickSize, kTickSize}, palette::kWhite)
                           ->objectPtr();
        tick->SetActive(false);
        script->checkmarks.push_back(tick);
        glow->ticks.push_back(tick);
    }

    Ref<DailyChallangeScript> ref(script);
    Object* collect = PillButton(e, card, "CollectReward", Icon::Coin, "COLLECT", {0.5f, 0},
                                 {0, kCollectBottom}, {360, kCollectHeight}, Green(), [ref] {
                                     if (auto* s = ref.get()) s->CollectReward();
                                 });
    collect->Get<UIRect>()->pivot = {0.5f, 0};
    tx_LOC::Attach(collect->FindChild("Caption")->Get<UILabel>());

    // The burst is drawn over the whole screen, outside the panel, so it outlives the closing; under
    // the panels, so that one opened while it plays is not drawn over.
    Object* fx = e.CreateObject("DailyCollectEffect", effects ? effects : canvas);
    fx->Add<UIRect>()->Stretch();
    auto* burst = fx->Add<CollectBurst>();
    burst->raycastTarget = false;
    burst->script = script;
    burst->tiles = tiles;
    burst->rewardsCentre = rewardsCentre;
    fx->SetActive(false);
    script->collectEffect = fx;

    panel->SetActive(false);
    return script;
}
