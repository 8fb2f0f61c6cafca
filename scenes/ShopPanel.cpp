// The bow and arrow shop: a tab of the catalogue's bows and one of its arrows, the power of the
// equipped pair, the coins and the free-coins offer with its rewarded-interstitial countdown.
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "economy/Catalogue.h"
#include "economy/SaveKeys.h"
#include "economy/ShopPanelScript.h"
#include "frontend/UIControl.h"
#include "localisation/LanguageChoices.h"
#include "platform/Settings.h"
#include "scenes/MenuArt.h"
#include "scenes/MenuPanels.h"
#include "scenes/OneShotMotion.h"
#include "scenes/Palette.h"
#include "scenes/Rig.h"
#include "scenes/Theme.h"

using namespace eng;
using namespace theme;

namespace {

constexpr Vec2 kCardSize{900, 600};
// The items stand in a list, cheapest at the top: a row is wide enough for every language's name
// and the words over the two value columns at the readable floor, and the five rows with their
// header fit between the tabs and the hint.
constexpr Vec2 kRowSize{846, 56};
constexpr float kRowGap = 6;
constexpr float kHeaderTop = -116, kHeaderHeight = 28;
constexpr float kListTop = -148;
// The cells of a row, from its left edge (right edge under Arabic): left end and width.
struct Cell {
    float x, w;
    float Middle() const { return x + w / 2; }
};
constexpr Cell kPictureCell{8, 72}, kNameCell{88, 248}, kDamageCell{342, 118}, kShotCell{466, 216},
    kTagCell{688, 148};
static_assert(kTagCell.x + kTagCell.w + 10 == kRowSize.x, "the cells fill the row");

using ShopOp = std::function<void(ShopPanelScript&)>;

std::function<void()> ShopClick(ShopPanelScript& shop, ShopOp op) {
    Ref<ShopPanelScript> ref(&shop);
    return [ref, op = std::move(op)] {
        if (ShopPanelScript* s = ref.get()) {
            if (UIControl* m = UIControl::Instance) m->PlayClickSound();
            op(*s);
        }
    };
}

// A rounded box as a polygon, so that it can be turned.
void RoundBoxOutline(Shape& s) {
    const Vec2 lo = s.points[0], hi = s.points[1];
    const float r = std::min({s.radius, (hi.x - lo.x) / 2, (hi.y - lo.y) / 2});
    const Vec2 corners[] = {
        {hi.x - r, hi.y - r}, {lo.x + r, hi.y - r}, {lo.x + r, lo.y + r}, {hi.x - r, lo.y + r}};
    std::vector<Vec2> pts;
    for (int c = 0; c < 4; ++c)
        for (Vec2 q : ArcPoints(corners[c], r, c * 90.0f, c * 90.0f + 90, 4)) pts.push_back(q);
    s.kind = Shape::Polygon;
    s.points = std::move(pts);
    s.radius = 0;
}

// A copy of a picture moved by m (a turn makes polygons of its rounded boxes).
PictureRef Transformed(const PictureRef& src, const Affine& m) {
    auto p = std::make_shared<Picture>(*src);
    float k = m.Scale();
    const bool turns = std::fabs(m.b) > 1e-6f || std::fabs(m.c) > 1e-6f;
    for (Shape& s : p->shapes) {
        if (turns && s.kind == Shape::RoundedRect && s.points.size() == 2) RoundBoxOutline(s);
        for (Vec2& q : s.points) q = m.Apply(q);
        s.radius *= k;
        s.width *= k;
    }
    return p;
}

// A copy of a picture moved so that the box around its shapes has its middle on the origin, where a
// picture is drawn from: art drawn about a grip or a tip then sits in the middle of its slot.
PictureRef Centred(const PictureRef& src) {
    Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
    for (const Shape& s : src->shapes) {
        const float r = (s.kind == Shape::Circle || s.kind == Shape::Ring ? s.radius : 0) + s.width / 2;
        for (const Vec2& q : s.points) {
            lo = {std::min(lo.x, q.x - r), std::min(lo.y, q.y - r)};
            hi = {std::max(hi.x, q.x + r), std::max(hi.y, q.y + r)};
        }
    }
    if (lo.x > hi.x) return src;
    return Transformed(src, Affine::TRS({-(lo.x + hi.x) / 2, -(lo.y + hi.y) / 2}, 0, {1, 1}));
}

// The bow with its string, aimed up and to the right, about 2.9 units across, in the middle of its box.
PictureRef ShopBow(int i) {
    Picture bow = *art::BowPicture(i);
    Picture string;
    string.Stroke({-0.5f, 1.45f}, {-0.5f, -1.45f}, 0.035f, kCream, false);
    bow.shapes.insert(bow.shapes.begin(), string.shapes.begin(), string.shapes.end());
    return Centred(Transformed(std::make_shared<Picture>(bow), Affine::TRS({0, 0}, 45, {1, 1})));
}

// The arrow across its box, tip to the upper right, in a 0.72 x 0.72 box.
PictureRef ShopArrow(int i) {
    const float len = art::kArrowLength;
    Affine m = Affine::TRS({0, 0}, 45, {1, 1}) * Affine::TRS({-len / 2, 0}, 0, {1, 1});
    return Transformed(art::ArrowPicture(i), m);
}

// A tick for the equipped row's badge, in a 2 x 2 box.
PictureRef Tick() {
    static const PictureRef p = [] {
        auto t = std::make_shared<Picture>();
        t->Strokes({{-0.55f, 0.0f}, {-0.15f, -0.42f}, {0.6f, 0.45f}}, 0.34f, kCream, false);
        return t;
    }();
    return p;
}

UIPanel* Tag(Engine& e, Object* entry, const std::string& name, Color face, Color top) {
    UIPanel* t = Panel(e, entry, name, {0, 0.5f}, {kTagCell.x, 0}, {kTagCell.w, 40}, face, 20);
    t->gradientTop = top;
    t->outline = kCardEdge.WithAlpha(0.7f);
    t->outlineWidth = 2;
    t->raycastTarget = false;
    return t;
}

// A cell's rectangle in a row, to be mirrored with the row under Arabic.
UIRect* InCell(UIRect* r, Cell cell, MirroredRow& order) {
    r->anchorMin = r->anchorMax = {0, 0.5f};
    r->pivot = {0.5f, 0.5f};
    r->anchoredPosition.x = cell.Middle();
    order.items.push_back(r);
    return r;
}

// A price chip the shop's coins cannot pay looks out of reach: its face dimmed, its price in the
// warning colour.
class PriceReach : public Component {
public:
    Ref<ShopPanelScript> shop;
    Ref<UIPanel> chip;
    Ref<UILabel> price;
    Ref<UIImage> coin;
    int32_t cost = 0;
    void LateUpdate() override {
        ShopPanelScript* s = shop.get();
        if (!s) return;
        const bool reach = s->Coins() >= cost;
        if (UIPanel* c = chip.get()) {
            c->color = reach ? kInk : kInk.WithAlpha(0.55f);
            c->gradientTop = reach ? kCard : kCardEdge.WithAlpha(0.5f);
        }
        if (UILabel* l = price.get()) l->color = reach ? kGold : palette::kRedTop;
        if (UIImage* i = coin.get()) i->color = reach ? kCream : kCream.WithAlpha(0.4f);
    }
};

// A purchase lands on its row: when the row stops being for sale while it is shown, a ring of
// stars and a flash burst out of its chip.
class PurchaseBurst : public OneShotMotion {
public:
    Ref<Object> forSale;
    Ref<UIRect> burst;
    std::vector<Ref<UIRect>> sparks;
    Ref<UIImage> flash;
    static constexpr float kSeconds = 0.7f;
    PurchaseBurst() : OneShotMotion(kSeconds) {}
    void LateUpdate() override {
        Object* f = forSale.get();
        if (!f) return;
        const bool now = f->activeSelf();
        if (known_ && was_ && !now) Fire();
        known_ = true;
        was_ = now;
        Advance();
    }
    void OnDisable() override {
        // Leaving the shop ends a burst at once; the next opening starts from what it shows.
        Stop();
        known_ = false;
        if (UIRect* b = burst.get()) b->object().SetActive(false);
    }

private:
    void Fire() {
        if (UIRect* b = burst.get()) b->object().SetActive(true);
        Play();
    }
    void Place() override {
        const float t = Progress();
        const float ease = 1 - (1 - t) * (1 - t);
        const float alpha = t < 1 ? 1 - t * t : 0;
        for (size_t i = 0; i < sparks.size(); ++i)
            if (UIRect* r = sparks[i].get()) {
                const float a = (static_cast<float>(i) / sparks.size()) * 6.2832f;
                r->anchoredPosition = {std::cos(a) * (24 + 96 * ease), std::sin(a) * (14 + 40 * ease)};
                r->scale = 1.2f - 0.6f * t;
                if (auto* img = r->object().Get<UIImage>()) img->color = kGold.WithAlpha(alpha);
            }
        if (UIImage* g = flash.get()) {
            g->color = Color(1, 1, 1, 0.9f * alpha);
            g->object().Get<UIRect>()->scale = 0.6f + 0.9f * ease;
        }
        if (!Playing())
            if (UIRect* b = burst.get()) b->object().SetActive(false);
    }
    bool known_ = false, was_ = false;
};

// The equipped mark (a frame round the row and a badge) travels from the row that had it to the
// row that takes it, and its badge pops; the rest of the time it stands still.
class EquippedMarkMotion : public OneShotMotion {
public:
    std::vector<Ref<Object>> entries;
    static constexpr float kSeconds = 0.28f;
    EquippedMarkMotion() : OneShotMotion(kSeconds) {}
    void LateUpdate() override {
        int now = -1;
        for (size_t i = 0; i < entries.size(); ++i)
            if (Object* e = entries[i].get())
                if (Object* mark = e->ChildAt(3); mark && mark->activeSelf()) now = static_cast<int>(i);
        if (known_ && now != at_ && now >= 0 && at_ >= 0) SlideFrom(at_, now);
        known_ = true;
        at_ = now;
        Advance();
    }
    void OnDisable() override {
        Stop();
        known_ = false;
        Place();
    }

private:
    UIRect* Part(int entry, const char* name) {
        Object* e = InRange(entry) ? entries[entry].get() : nullptr;
        Object* mark = e ? e->ChildAt(3) : nullptr;
        Object* p = mark ? mark->FindChild(name) : nullptr;
        return p ? p->Get<UIRect>() : nullptr;
    }
    bool InRange(int i) const { return i >= 0 && static_cast<size_t>(i) < entries.size(); }
    void SlideFrom(int from, int to) {
        const UIRect* a = entries[from]->Get<UIRect>();
        const UIRect* b = entries[to]->Get<UIRect>();
        offset_ = a && b ? a->anchoredPosition.y - b->anchoredPosition.y : 0;
        Play();
    }
    void Place() override {
        const float t = Progress();
        const float k = 1 - t;
        const float ease = k * k * (3 - 2 * k);
        if (UIRect* f = Part(at_, "EquippedFrame")) f->anchoredPosition.y = offset_ * ease;
        if (UIRect* b = Part(at_, "EquippedBadge"))
            b->scale = Playing() ? 1 + 0.5f * std::sin(t * 3.14159f) : 1;
    }
    bool known_ = false;
    int at_ = -1;
    float offset_ = 0;
};

// A bow's shot power as the factor it gives a pull ("×3.5"), with the decimal mark of the language
// in use; written each time it shows, so a change of language reaches it.
class MultiplierText : public Component {
public:
    float value = 0;
    void OnEnable() override {
        auto* l = GetComponent<UILabel>();
        if (!l) return;
        const long tenths = std::lround(value * 10);
        const std::string language =
            engine().settings().GetString(SaveKeys::UsedLanguage, SaveKeys::UsedLanguageFallback);
        // Built in steps: GCC 12 warns wrongly on a literal + std::string.
        std::string text = "\u00D7";
        text += std::to_string(tenths / 10);
        text += LanguageChoices::DecimalMark(language);
        text += std::to_string(tenths % 10);
        l->text = text;
    }
};

// Row i: its face (picture, name and what it adds) and its three state tags.
Object* Entry(Engine& e, Object* page, ShopPanelScript& shop, const std::string& name, int i,
              const CatalogueItem& item, PictureRef picture, Vec2 pictureSize, Vec2 pictureBox,
              std::function<void()> onClick) {
    const float y = kListTop - i * (kRowSize.y + kRowGap);
    Object* entry = theme::Rect(e, page, name, {0.5f, 1}, {0, y}, kRowSize);
    auto* bg = entry->Add<UIPanel>();
    bg->color = palette::kShopCard[i].face;
    bg->gradientTop = palette::kShopCard[i].top;
    bg->cornerRadius = 18;
    // One edge for every row: a frame is what marks the row in use.
    bg->outline = kCardEdge;
    bg->outlineWidth = 3;
    bg->shadow = Color(0, 0, 0, 0.3f);
    auto* b = entry->Add<UIButton>();
    b->onClick = std::move(onClick);
    entry->Add<ButtonFeel>();
    auto* order = entry->Add<MirroredRow>();

    // Child 0: the face: the item in its slot, its name and what it adds.
    Object* face = e.CreateObject("Face", entry);
    face->Add<UIRect>()->Stretch();
    UIPanel* slot = Panel(e, face, "Slot", {0, 0.5f}, {0, 0}, {50, 50}, kInk.WithAlpha(0.3f), 25);
    slot->raycastTarget = false;
    InCell(slot->object().Get<UIRect>(), kPictureCell, *order);
    UIImage* pic =
        Image(e, face, "Picture", std::move(picture), {0, 0.5f}, {0, 0}, pictureBox, Color(1, 1, 1));
    pic->pictureSize = pictureSize;
    InCell(pic->object().Get<UIRect>(), kPictureCell, *order);
    UILabel* t = Keyed(Label(e, face, "Name", item.name, {0, 0.5f}, {0, 0}, {kNameCell.w, 50}, type::kBody));
    t->outline = kInk.WithAlpha(0.8f);
    InCell(t->object().Get<UIRect>(), kNameCell, *order);
    std::string adds = "+";
    adds += std::to_string(item.damage);
    UILabel* damage =
        Label(e, face, "Damage", adds, {0, 0.5f}, {0, 0}, {kDamageCell.w, 40}, type::kButton, kCream);
    damage->outline = kInk.WithAlpha(0.8f);
    InCell(damage->object().Get<UIRect>(), kDamageCell, *order);
    // Arrows add no shot power: their column says so rather than stand empty.
    UILabel* shot =
        Label(e, face, "ShotPower", item.power > 0 ? "" : "-", {0, 0.5f}, {0, 0}, {kShotCell.w, 40},
              type::kButton, item.power > 0 ? kCream : kCream.WithAlpha(0.45f));
    shot->outline = kInk.WithAlpha(0.8f);
    if (item.power > 0) shot->object().Add<MultiplierText>()->value = item.power;
    InCell(shot->object().Get<UIRect>(), kShotCell, *order);

    // Child 1: for sale.
    UIPanel* priceTag = Tag(e, entry, "Price", kInk, kCard);
    UIImage* coin =
        Image(e, &priceTag->object(), "CoinIcon", IconPicture(Icon::Coin), {0, 0.5f}, {12, 0}, {28, 28});
    UILabel* pl = Label(e, &priceTag->object(), "PriceLabel", std::to_string(item.price), {0.5f, 0.5f},
                        {16, 0}, {104, 36}, type::kBody, kGold);
    pl->outline = Color(0, 0, 0, 0.4f);
    // Under Arabic the coin stands after the price, at the chip's right.
    auto* chipOrder = priceTag->object().Add<MirroredRow>();
    chipOrder->items = {coin->object().Get<UIRect>(), pl->object().Get<UIRect>()};
    auto* reach = priceTag->object().Add<PriceReach>();
    reach->shop = &shop;
    reach->chip = priceTag;
    reach->price = pl;
    reach->coin = coin;
    reach->cost = item.price;
    // Child 2: owned, tap to use.
    UIPanel* use = Tag(e, entry, "Use", kGreen, kGreenTop);
    Keyed(
        Label(e, &use->object(), "UseLabel", "USE", {0.5f, 0.5f}, {0, 0}, {kTagCell.w - 8, 36}, type::kBody))
        ->outline = kInk.WithAlpha(0.4f);
    use->object().SetActive(false);
    // Child 3: equipped, marked on the row itself: a gold edge on it (the gold of the chosen tab and
    // of the chip; the keys' focus ring is white and stands off the row, so the two never read as
    // one), a badge by its picture, and the chip.
    Object* mark = e.CreateObject("Equipped", entry);
    mark->Add<UIRect>()->Stretch();
    UIPanel* frame = Panel(e, mark, "EquippedFrame", {0.5f, 0.5f}, {0, 0}, kRowSize, kGold, 18);
    frame->hollow = true;
    frame->outline = kGold;
    frame->outlineWidth = 4;
    frame->raycastTarget = false;
    UIPanel* badge = Panel(e, mark, "EquippedBadge", {0, 1}, {6, -6}, {26, 26}, kGreen, 13);
    badge->gradientTop = kGreenTop;
    badge->outline = kCream;
    badge->outlineWidth = 2;
    badge->raycastTarget = false;
    order->items.push_back(badge->object().Get<UIRect>());
    Image(e, &badge->object(), "Tick", Tick(), {0.5f, 0.5f}, {0, 0}, {16, 16});
    UIPanel* on = Tag(e, mark, "EquippedChip", kCream, palette::kWhite);
    on->outline = kGold;
    on->outlineWidth = 3;
    Keyed(Label(e, &on->object(), "EquippedLabel", "EQUIPPED", {0.5f, 0.5f}, {0, 0}, {kTagCell.w - 8, 36},
                type::kBody, kInk));
    mark->SetActive(false);
    for (UIPanel* tag : {priceTag, use, on}) InCell(tag->object().Get<UIRect>(), kTagCell, *order);

    // After the state tags: the burst of a purchase, over the chip.
    Object* burst = theme::Rect(e, entry, "Burst", {0, 0.5f}, {0, 0}, {kTagCell.w, 40});
    InCell(burst->Get<UIRect>(), kTagCell, *order);
    auto* fire = entry->Add<PurchaseBurst>();
    fire->forSale = &priceTag->object();
    fire->burst = burst->Get<UIRect>();
    UIImage* flash =
        Image(e, burst, "Flash", menuart::Glow(kGold), {0.5f, 0.5f}, {0, 0}, {120, 120}, Color(1, 1, 1, 0));
    fire->flash = flash;
    for (int s = 0; s < 8; ++s)
        fire->sparks.push_back(
            Image(e, burst, "Spark", IconPicture(Icon::Star), {0.5f, 0.5f}, {0, 0}, {18, 18}, kGold)
                ->object()
                .Get<UIRect>());
    burst->SetActive(false);
    return entry;
}

// A tab's page over the whole card, with the words over its two value columns (both tabs keep both
// columns, so the lists read alike; arrows add no shot power and show a dash).
Object* Page(Engine& e, Object* card, const std::string& name) {
    Object* page = e.CreateObject(name, card);
    page->Add<UIRect>()->Stretch();
    Object* header = theme::Rect(e, page, "Header", {0.5f, 1}, {0, kHeaderTop}, {kRowSize.x, kHeaderHeight});
    auto* order = header->Add<MirroredRow>();
    for (auto [key, cell] : {std::pair{"DAMAGE", kDamageCell}, std::pair{"SHOT POWER", kShotCell}}) {
        UILabel* l =
            Keyed(Label(e, header, key == std::string("DAMAGE") ? "DamageCaption" : "ShotPowerCaption", key,
                        {0, 0.5f}, {0, 0}, {cell.w, kHeaderHeight}, type::kCaption, kCream.WithAlpha(0.8f)));
        InCell(l->object().Get<UIRect>(), cell, *order);
    }
    return page;
}

Object* TabHeader(Engine& e, Object* card, const std::string& name, float x, const std::string& caption,
                  Ref<UIImage>& image, Ref<UILabel>& text, std::function<void()> onClick) {
    Object* tab = theme::Rect(e, card, name, {0.5f, 1}, {x, -54}, {220, 58});
    auto* img = tab->Add<UIImage>();
    img->picture = menuart::TabPicture(false);
    img->pictureSize = {4, 1};
    img->preserveAspect = false;
    tab->Add<UIButton>()->onClick = std::move(onClick);
    tab->Add<ButtonFeel>();
    image = img;
    text = Keyed(Label(e, tab, "Caption", caption, {0.5f, 0.5f}, {0, 0}, {210, 54}, type::kButton));
    return tab;
}

// The offer of a rewarded interstitial: a countdown, then the ad; it sits over the shop.
void RewIntOffer(Engine& e, Object* dim, ShopPanelScript& shop) {
    Object* offer = e.CreateObject("WatchRewIntPanel", dim);
    offer->Add<UIRect>()->Stretch();
    auto* shade = offer->Add<UIPanel>();
    shade->color = kDim;
    shade->cornerRadius = 0;
    // Wide enough that both answers keep one line in every language, and tall enough that the
    // title, the line and the ring each keep a gap.
    UIPanel* card = Panel(e, offer, "Card", {0.5f, 0.5f}, {0, 0}, {640, 380}, kCard, 30);
    card->outline = kGold;
    card->outlineWidth = 4;
    card->shadow = Color(0, 0, 0, 0.4f);
    Object* c = &card->object();
    Keyed(Label(e, c, "Title", "FREE COINS", {0.5f, 1}, {0, -34}, {580, 56}, type::kHeading, kGold))
        ->outline = kInk;
    Keyed(Label(e, c, "Text", "Your 200-coin ad starts in", {0.5f, 1}, {0, -104}, {580, 36}, type::kBody));
    UIPanel* ring = Panel(e, c, "Ring", {0.5f, 0.5f}, {0, -14}, {88, 88}, kInk, 44);
    ring->outline = kGold;
    ring->outlineWidth = 4;
    ring->raycastTarget = false;
    shop.CountDown =
        Label(e, &ring->object(), "CountDown", "5", {0.5f, 0.5f}, {0, 2}, {88, 88}, type::kTitle, kGold);
    // The two answers read as one row: one caption size, right to left under Arabic.
    auto* order = c->Add<MirroredRow>();
    auto* captions = c->Add<UITextRow>();
    for (Object* b :
         {KeyedCaption(PillButton(e, c, "WatchRewInt", Icon::Play, "WATCH", {0.5f, 0}, {-150, 28}, {280, 76},
                                  Green(), ShopClick(shop, [](ShopPanelScript& s) { s.WatchRewInt(); }))),
          KeyedCaption(PillButton(e, c, "CancelRewInt", Icon::Close, "NO, THANKS", {0.5f, 0}, {150, 28},
                                  {280, 76}, Red(),
                                  ShopClick(shop, [](ShopPanelScript& s) { s.CancelRewInt(); })))}) {
        b->Get<UIRect>()->pivot = {0.5f, 0};
        order->items.push_back(b->Get<UIRect>());
        captions->labels.push_back(b->FindChild("Caption")->Get<UILabel>());
    }
    offer->SetActive(false);
    shop.watchRewIntPanel = offer;
}

}  // namespace

namespace menu {

void BuildShopPanel(Engine& e, Object* canvas, UIControl& ui) {
    Object* card = nullptr;
    Object* dim = Modal(e, canvas, "ShopPanel", kCardSize, "SHOP", nullptr, &card);
    auto* shop = dim->Add<ShopPanelScript>();
    ui.shopPanel = dim;
    CloseButton(e, card, "HideShop", MenuClick(ui, &UIControl::HideShop));

    UIPanel* coins = HudPill(e, card, "Coins", {0, 1}, {24, -56}, {180, 56});
    Image(e, &coins->object(), "CoinIcon", IconPicture(Icon::Coin), {0, 0.5f}, {10, 0}, {40, 40});
    UILabel* coinLabel = Label(e, &coins->object(), "CoinDisplay", "0", {0, 0.5f}, {58, 0}, {116, 56},
                               type::kButton, kCream, true, TextAlign::Left);
    coinLabel->object().Get<UIRect>()->pivot = {0, 0.5f};
    shop->coinDisplay = coinLabel;
    coins->object().Add<MirroredRow>()->items = {coins->object().FindChild("CoinIcon")->Get<UIRect>(),
                                                 coinLabel->object().Get<UIRect>()};
    // A purchase's price counts off the balance; the shop's own counter, over the menu's behind its
    // dim, is where awarded coins fly while it is open.
    Travelling(coins, coinLabel, coins->object().FindChild("CoinIcon")->Get<UIRect>(),
               {{SaveKeys::coins, AwardIcon(SaveKeys::coins), 25}}, 1);

    shop->activeTabSprite = menuart::TabPicture(true);
    shop->inactiveTabSprite = menuart::TabPicture(false);
    // The tabs read right to left in Arabic, like the rows below them.
    auto* tabs = card->Add<MirroredRow>();
    tabs->items.push_back(TabHeader(e, card, "SwitchTabs0", -118, "BOWS", shop->bowTabImage, shop->bowText,
                                    ShopClick(*shop, [](ShopPanelScript& s) { s.SwitchTabs(0); }))
                              ->Get<UIRect>());
    tabs->items.push_back(TabHeader(e, card, "SwitchTabs1", 118, "ARROWS", shop->arrowTabImage,
                                    shop->arrowText,
                                    ShopClick(*shop, [](ShopPanelScript& s) { s.SwitchTabs(1); }))
                              ->Get<UIRect>());

    Object* bowPage = Page(e, card, "BowTab");
    Object* arrowPage = Page(e, card, "ArrowTab");
    shop->bowTab = bowPage;
    shop->arrowTab = arrowPage;
    for (int i = 0; i < kBowCount; ++i) {
        shop->bowItems.push_back(Entry(e, bowPage, *shop, "BuyOrUseBow" + std::to_string(i), i, kBows[i],
                                       ShopBow(i), {3.8f, 3.8f}, {56, 56},
                                       ShopClick(*shop, [i](ShopPanelScript& s) { s.BuyOrUseBow(i); })));
        shop->bowPrices.push_back(kBows[i].price);
    }
    for (int i = 0; i < kArrowCount; ++i) {
        shop->arrowItems.push_back(Entry(e, arrowPage, *shop, "BuyOrUseArrow" + std::to_string(i), i,
                                         kArrows[i], ShopArrow(i), {0.66f, 0.66f}, {56, 56},
                                         ShopClick(*shop, [i](ShopPanelScript& s) { s.BuyOrUseArrow(i); })));
        shop->arrowPrices.push_back(kArrows[i].price);
    }
    for (Object* page : {bowPage, arrowPage}) {
        auto* motion = page->Add<EquippedMarkMotion>();
        for (Object* entry : page->children())
            if (entry->Get<UIButton>()) motion->entries.push_back(entry);
    }
    arrowPage->SetActive(false);

    // The power of the equipped pair, and the free coins.
    UIPanel* power = HudPill(e, card, "Power", {0, 0}, {24, 26}, {300, 84});
    power->object().Get<UIRect>()->pivot = {0, 0};
    Image(e, &power->object(), "PowerIcon", IconPicture(Icon::Target), {0, 0.5f}, {16, 0}, {50, 50}, kGold);
    Keyed(Label(e, &power->object(), "PowerCaption", "DAMAGE", {0, 0.5f}, {74, 0}, {136, 40}, type::kBody,
                kCream, true, TextAlign::Left))
        ->object()
        .Get<UIRect>()
        ->pivot = {0, 0.5f};
    UILabel* pv = Label(e, &power->object(), "PowerDisplay", "15", {1, 0.5f}, {-14, 0}, {76, 70},
                        type::kTitle, kGold, true, TextAlign::Right);
    pv->object().Get<UIRect>()->pivot = {1, 0.5f};
    pv->outline = kInk.WithAlpha(0.6f);
    shop->powerDisplay = pv;
    auto* powerOrder = power->object().Add<MirroredRow>();
    for (Object* part : power->object().children()) powerOrder->items.push_back(part->Get<UIRect>());
    Keyed(Label(e, card, "Hint", "Buy with coins, tap what you own to use it", {0.5f, 0}, {0, 116}, {840, 28},
                type::kCaption, kCream.WithAlpha(0.7f), false));

    // Wide enough for the longest caption (БЕСПЛАТНЫЕ МОНЕТЫ) on one line at the text floor on the
    // narrowest screen.
    Object* free =
        PillButton(e, card, "ChooseBetweenVideos", Icon::Film, "FREE COINS", {1, 0}, {-24, 26}, {370, 84},
                   Green(), ShopClick(*shop, [](ShopPanelScript& s) { s.ChooseBetweenVideos(); }));
    free->Get<UIRect>()->pivot = {1, 0};
    KeyedCaption(free);
    shop->watchVieoButton = free;
    // Under Arabic the balance and the bottom row change sides too, leaving the top left corner to
    // the close button.
    card->Add<MirroredRow>()->items = {coins->object().Get<UIRect>(), power->object().Get<UIRect>(),
                                       free->Get<UIRect>()};

    RewIntOffer(e, dim, *shop);
    dim->SetActive(false);
}

}  // namespace menu
