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
constexpr Vec2 kCardSize{890, 560};
constexpr Vec2 kTileSize{114, 300};
constexpr float kTileGap = 8;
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

// Rays, sparkles and coins bursting from the collect button, on real time (the menu never pauses,
// but the burst must not depend on it). Switches its object off when done.
class CollectBurst : public UIGraphic {
public:
    void OnEnable() override {
        t_ = 0;
        sparks_.clear();
        Random& random = engine().random;
        for (int i = 0; i < 26; ++i)
            sparks_.push_back({random.Range(0, 360), random.Range(160, 420), random.Range(6, 14),
                               random.RangeInclusive(0, 3) == 0});
    }
    void Update() override {
        t_ += engine().time.unscaledDeltaTime;
        if (t_ >= kEffectSeconds) object().SetActive(false);
    }
    void DrawUI(DrawList& dl, const eng::Rect& r, float scale) override {
        const float k = std::clamp(t_ / kEffectSeconds, 0.0f, 1.0f);
        const float fade = 1 - k;
        const Vec2 c = r.center();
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
    float t_ = 0;
};

// "x150"; built by insertion, as the concatenation trips a false alarm of g++ 12 (-Wrestrict).
std::string Times(int amount) {
    std::string s = std::to_string(amount);
    s.insert(s.begin(), 'x');
    return s;
}

void RewardRow(Engine& e, Object* tile, float y, Icon icon, int amount) {
    Image(e, tile, "RewardIcon", IconPicture(icon), {0.5f, 0.5f}, {-30, y}, {38, 38});
    Label(e, tile, "RewardAmount", Times(amount), {0.5f, 0.5f}, {-8, y}, {66, 40},
          amount >= 100 ? type::kBody : type::kButton, kCream, true, TextAlign::Left)
        ->object()
        .Get<UIRect>()
        ->pivot = {0, 0.5f};
}

}  // namespace

DailyChallangeScript* BuildDailyRewardPanel(Engine& e, Object* canvas) {
    Object* card = nullptr;
    UILabel* title = nullptr;
    Object* panel =
        Modal(e, canvas, "DailyReward", kCardSize, "DAILY REWARD", &title, &card, kGreen, kGreenTop);
    tx_LOC::Attach(title);
    auto* script = panel->Add<DailyChallangeScript>();
    // The day to collect is drawn green, the others white: the lighter green reads better than the
    // button green on the dark tiles.
    script->todayColor = kGreenTop;
    script->otherColor = palette::kWhite;

    UILabel* hint = Label(e, card, "Hint", "Come back every day for bigger rewards!", {0.5f, 1}, {0, -86},
                          {820, 40}, type::kBody, kCream.WithAlpha(0.85f), false);
    tx_LOC::Attach(hint);

    const float rowWidth = DailyRewards::dayCount * kTileSize.x + (DailyRewards::dayCount - 1) * kTileGap;
    // Day 1 to 7 in reading order: right to left in Arabic.
    auto* order = card->Add<MirroredRow>();
    for (int day = 0; day < DailyRewards::dayCount; ++day) {
        const float x = -rowWidth / 2 + kTileSize.x / 2 + day * (kTileSize.x + kTileGap);
        const bool last = day == DailyRewards::dayCount - 1;
        UIPanel* tile = Panel(e, card, std::string("Day") + std::to_string(day), {0.5f, 0.5f}, {x, 6},
                              kTileSize, last ? Color::Hex(0x6a4a1c) : kCardTop, 20);
        tile->outline = last ? kGold : Color(1, 1, 1, 0.16f);
        tile->outlineWidth = last ? 4 : 2;
        tile->raycastTarget = false;
        order->items.push_back(tile->object().Get<UIRect>());
        Object* t = &tile->object();
        script->dayDisplays.push_back(
            Keyed(Label(e, t, "DayDisplay", std::string("DAY ") + std::to_string(day + 1), {0.5f, 1},
                        {0, -30}, {kTileSize.x - 16, 44}, type::kButton, palette::kWhite)));
        const DayTotals sum = Totals(day);
        const std::pair<Icon, int> rows[] = {{Icon::Coin, sum.coins},
                                             {Icon::Heart, sum.heals},
                                             {Icon::Shield, sum.shields},
                                             {Icon::Snowflake, sum.freezes}};
        const int count = static_cast<int>(
            std::count_if(std::begin(rows), std::end(rows), [](const auto& r) { return r.second > 0; }));
        float y = 4 + (count - 1) * 25.0f;  // the rows centred between the day label and the tick
        for (const auto& [icon, amount] : rows)
            if (amount > 0) RewardRow(e, t, y, icon, amount), y -= 50;
        Object* tick = Image(e, t, "Checkmark", TickPicture(), {0.5f, 0}, {0, 40}, {64, 64}, palette::kWhite)
                           ->objectPtr();
        tick->SetActive(false);
        script->checkmarks.push_back(tick);
    }

    Ref<DailyChallangeScript> ref(script);
    Object* collect = PillButton(e, card, "CollectReward", Icon::Coin, "COLLECT", {0.5f, 0}, {0, 30},
                                 {360, 92}, Green(), [ref] {
                                     if (auto* s = ref.get()) s->CollectReward();
                                 });
    collect->Get<UIRect>()->pivot = {0.5f, 0};
    tx_LOC::Attach(collect->FindChild("Caption")->Get<UILabel>());

    // The burst sits over the collect button, outside the panel, so it outlives the closing.
    Object* fx =
        theme::Rect(e, canvas, "DailyCollectEffect", {0.5f, 0.5f}, {0, -kCardSize.y / 2 + 66}, {10, 10});
    fx->Add<CollectBurst>()->raycastTarget = false;
    fx->SetActive(false);
    script->collectEffect = fx;

    panel->SetActive(false);
    return script;
}
