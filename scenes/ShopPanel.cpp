// The bow and arrow shop: a tab of the catalogue's bows and one of its arrows, the power of the
// equipped pair, the coins and the free-coins offer with its rewarded-interstitial countdown.
#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "economy/Catalogue.h"
#include "economy/ShopPanelScript.h"
#include "frontend/UIControl.h"
#include "scenes/MenuArt.h"
#include "scenes/MenuPanels.h"
#include "scenes/Palette.h"
#include "scenes/Rig.h"
#include "scenes/Theme.h"

using namespace eng;
using namespace theme;

namespace {

constexpr Vec2 kCardSize{900, 600};
constexpr Vec2 kEntrySize{158, 288};
constexpr float kEntryGap = 12;
constexpr float kItemsTop = -130;
// The width a tab's row of entries may take inside the card's margins; a longer row is shrunk to it.
constexpr float kRowRoom = 838;

float RowWidth(int count) {
    return count * kEntrySize.x + (count - 1) * kEntryGap;
}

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

// A copy of a picture moved by m (shapes keep their kinds; no rounded boxes may be turned).
PictureRef Transformed(const PictureRef& src, const Affine& m) {
    auto p = std::make_shared<Picture>(*src);
    float k = m.Scale();
    for (Shape& s : p->shapes) {
        for (Vec2& q : s.points) q = m.Apply(q);
        s.radius *= k;
        s.width *= k;
    }
    return p;
}

// The bow with its string, centred in a 1.6 x 4 box.
PictureRef ShopBow(int i) {
    auto p = std::make_shared<Picture>(*Transformed(art::BowPicture(i), Affine::TRS({0.06f, 0}, 0, {1, 1})));
    Picture string;
    string.Stroke({-0.56f, 1.45f}, {-0.56f, -1.45f}, 0.035f, kCream, false);
    p->shapes.insert(p->shapes.begin(), string.shapes.begin(), string.shapes.end());
    return p;
}

// The arrow across its box, tip to the upper right, in a 0.72 x 0.72 box.
PictureRef ShopArrow(int i) {
    const float len = art::kArrowLength;
    Affine m = Affine::TRS({0, 0}, 45, {1, 1}) * Affine::TRS({-len / 2, 0}, 0, {1, 1});
    return Transformed(art::ArrowPicture(i), m);
}

UIPanel* Tag(Engine& e, Object* entry, const std::string& name, Color face, Color top) {
    UIPanel* t = Panel(e, entry, name, {0.5f, 0}, {0, 12}, {150, 44}, face, 22);
    t->object().Get<UIRect>()->pivot = {0.5f, 0};
    t->gradientTop = top;
    t->outline = kCardEdge.WithAlpha(0.7f);
    t->outlineWidth = 2;
    t->raycastTarget = false;
    return t;
}

// Entry i of a row of count: its face (picture, rank stars, name and what it adds) and its three
// state tags.
Object* Entry(Engine& e, Object* page, const std::string& name, int i, int count, const CatalogueItem& item,
              PictureRef picture, Vec2 pictureSize, Vec2 pictureBox, std::function<void()> onClick) {
    const bool best = i == count - 1;
    float x = (i - (count - 1) / 2.0f) * (kEntrySize.x + kEntryGap);
    Object* entry = theme::Rect(e, page, name, {0.5f, 1}, {x, kItemsTop}, kEntrySize);
    auto* bg = entry->Add<UIPanel>();
    bg->color = palette::kShopCard[i].face;
    bg->gradientTop = palette::kShopCard[i].top;
    bg->cornerRadius = 22;
    bg->outline = best ? kGold : kCardEdge;
    bg->outlineWidth = best ? 4 : 3;
    bg->shadow = Color(0, 0, 0, 0.3f);
    auto* b = entry->Add<UIButton>();
    b->onClick = std::move(onClick);
    entry->Add<ButtonFeel>();

    // Child 0: the face. The glow behind the item grows with its rank.
    Object* face = e.CreateObject("Face", entry);
    face->Add<UIRect>()->Stretch();
    if (i > 0) {
        float glow = std::min(110 + 14.0f * i, kEntrySize.x - 8);
        UIImage* g = Image(e, face, "Glow", menuart::Glow(kCream), {0.5f, 0.5f}, {0, 44}, {glow, glow},
                           Color(1, 1, 1, 0.25f + 0.15f * i));
        g->preserveAspect = true;
    }
    UIImage* pic =
        Image(e, face, "Picture", std::move(picture), {0.5f, 0.5f}, {0, 44}, pictureBox, Color(1, 1, 1));
    pic->pictureSize = pictureSize;
    for (int s = 0; s <= i; ++s) {
        float sx = (s - i / 2.0f) * 22;
        Image(e, face, "Rank", IconPicture(Icon::Star), {0.5f, 1}, {sx, -18}, {20, 20},
              best ? kCream : kGold);
    }
    UILabel* t = Keyed(Label(e, face, "Name", item.name, {0.5f, 0}, {0, 86}, {156, 30}, type::kBody));
    t->outline = kInk.WithAlpha(0.5f);
    // The longest names (German, Russian) do not yet fit an entry at the readable floor: until the
    // shop's rows make room, they shrink below it rather than run past their card.
    t->keepsFloor = false;
    std::string stat = "+";
    stat += std::to_string(item.damage);
    stat += " POWER";
    Keyed(Label(e, face, "Damage", stat, {0.5f, 0}, {0, 62}, {156, 24}, type::kCaption,
                kCream.WithAlpha(0.9f)));

    // Child 1: for sale.
    UIPanel* priceTag = Tag(e, entry, "Price", kInk, kCard);
    Image(e, &priceTag->object(), "CoinIcon", IconPicture(Icon::Coin), {0, 0.5f}, {10, 0}, {28, 28});
    const int32_t price = item.price;
    UILabel* pl = Label(e, &priceTag->object(), "PriceLabel", price == 0 ? "FREE" : std::to_string(price),
                        {0.5f, 0.5f}, {14, 0}, {104, 40}, type::kBody, kGold);
    pl->outline = Color(0, 0, 0, 0.4f);
    if (price == 0) {
        // The word takes the whole tag.
        Keyed(pl);
        priceTag->object().FindChild("CoinIcon")->SetActive(false);
        pl->object().Get<eng::UIRect>()->anchoredPosition.x = 0;
        pl->object().Get<eng::UIRect>()->sizeDelta.x = 146;
    }
    // Child 2: owned, tap to use.
    UIPanel* use = Tag(e, entry, "Use", kGreen, kGreenTop);
    Keyed(Label(e, &use->object(), "UseLabel", "USE", {0.5f, 0.5f}, {0, 0}, {146, 40}, type::kBody))
        ->outline = kInk.WithAlpha(0.4f);
    use->object().SetActive(false);
    // Child 3: equipped.
    UIPanel* on = Tag(e, entry, "Equipped", kCream, palette::kWhite);
    on->outline = kGold;
    on->outlineWidth = 3;
    Keyed(Label(e, &on->object(), "EquippedLabel", "EQUIPPED", {0.5f, 0.5f}, {0, 0}, {146, 40},
                type::kCaption, kInk));
    on->object().SetActive(false);
    return entry;
}

// A tab's page over the whole card, shrunk about the card's centre when its row is wider than the
// card has room for.
Object* Page(Engine& e, Object* card, const std::string& name, int count) {
    Object* page = e.CreateObject(name, card);
    UIRect* r = page->Add<UIRect>();
    r->Stretch();
    r->scale = std::min(1.0f, kRowRoom / RowWidth(count));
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
    UIPanel* card = Panel(e, offer, "Card", {0.5f, 0.5f}, {0, 0}, {520, 340}, kCard, 30);
    card->outline = kGold;
    card->outlineWidth = 4;
    card->shadow = Color(0, 0, 0, 0.4f);
    Object* c = &card->object();
    Keyed(Label(e, c, "Title", "FREE COINS", {0.5f, 1}, {0, -38}, {480, 56}, type::kHeading, kGold))
        ->outline = kInk;
    Keyed(Label(e, c, "Text", "Your 200-coin ad starts in", {0.5f, 1}, {0, -90}, {480, 36}, type::kBody));
    UIPanel* ring = Panel(e, c, "Ring", {0.5f, 0.5f}, {0, -12}, {88, 88}, kInk, 44);
    ring->outline = kGold;
    ring->outlineWidth = 4;
    ring->raycastTarget = false;
    shop.CountDown =
        Label(e, &ring->object(), "CountDown", "5", {0.5f, 0.5f}, {0, 2}, {88, 88}, type::kTitle, kGold);
    KeyedCaption(PillButton(e, c, "WatchRewInt", Icon::Play, "WATCH", {0.5f, 0}, {-118, 28}, {210, 76},
                            Green(), ShopClick(shop, [](ShopPanelScript& s) { s.WatchRewInt(); })))
        ->Get<UIRect>()
        ->pivot = {0.5f, 0};
    KeyedCaption(PillButton(e, c, "CancelRewInt", Icon::Close, "NO, THANKS", {0.5f, 0}, {118, 28}, {210, 76},
                            Red(), ShopClick(shop, [](ShopPanelScript& s) { s.CancelRewInt(); })))
        ->Get<UIRect>()
        ->pivot = {0.5f, 0};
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

    shop->activeTabSprite = menuart::TabPicture(true);
    shop->inactiveTabSprite = menuart::TabPicture(false);
    TabHeader(e, card, "SwitchTabs0", -118, "BOWS", shop->bowTabImage, shop->bowText,
              ShopClick(*shop, [](ShopPanelScript& s) { s.SwitchTabs(0); }));
    TabHeader(e, card, "SwitchTabs1", 118, "ARROWS", shop->arrowTabImage, shop->arrowText,
              ShopClick(*shop, [](ShopPanelScript& s) { s.SwitchTabs(1); }));

    Object* bowPage = Page(e, card, "BowTab", kBowCount);
    Object* arrowPage = Page(e, card, "ArrowTab", kArrowCount);
    shop->bowTab = bowPage;
    shop->arrowTab = arrowPage;
    for (int i = 0; i < kBowCount; ++i) {
        shop->bowItems.push_back(Entry(e, bowPage, "BuyOrUseBow" + std::to_string(i), i, kBowCount, kBows[i],
                                       ShopBow(i), {1.6f, 4.0f}, {62, 150},
                                       ShopClick(*shop, [i](ShopPanelScript& s) { s.BuyOrUseBow(i); })));
        shop->bowPrices.push_back(kBows[i].price);
    }
    for (int i = 0; i < kArrowCount; ++i) {
        shop->arrowItems.push_back(Entry(e, arrowPage, "BuyOrUseArrow" + std::to_string(i), i, kArrowCount,
                                         kArrows[i], ShopArrow(i), {0.62f, 0.62f}, {138, 138},
                                         ShopClick(*shop, [i](ShopPanelScript& s) { s.BuyOrUseArrow(i); })));
        shop->arrowPrices.push_back(kArrows[i].price);
    }
    // The entries run right to left in Arabic, cheapest first in reading order.
    for (Object* page : {bowPage, arrowPage}) {
        auto* order = card->Add<MirroredRow>();
        for (Object* entry : page->children())
            if (auto* r = entry->Get<UIRect>()) order->items.push_back(r);
    }
    arrowPage->SetActive(false);

    // The power of the equipped pair, and the free coins.
    UIPanel* power = HudPill(e, card, "Power", {0, 0}, {24, 26}, {300, 84});
    power->object().Get<UIRect>()->pivot = {0, 0};
    Image(e, &power->object(), "PowerIcon", IconPicture(Icon::Target), {0, 0.5f}, {16, 0}, {50, 50}, kGold);
    Keyed(Label(e, &power->object(), "PowerCaption", "POWER", {0, 0.5f}, {74, 0}, {136, 40}, type::kBody,
                kCream, true, TextAlign::Left))
        ->object()
        .Get<UIRect>()
        ->pivot = {0, 0.5f};
    UILabel* pv = Label(e, &power->object(), "PowerDisplay", "15", {1, 0.5f}, {-14, 0}, {76, 70},
                        type::kTitle, kGold, true, TextAlign::Right);
    pv->object().Get<UIRect>()->pivot = {1, 0.5f};
    pv->outline = kInk.WithAlpha(0.6f);
    shop->powerDisplay = pv;
    Keyed(Label(e, card, "Hint", "Buy with coins, tap what you own to use it", {0.5f, 0}, {-10, 120},
                {600, 30}, type::kCaption, kCream.WithAlpha(0.7f), false));

    Object* free =
        PillButton(e, card, "ChooseBetweenVideos", Icon::Film, "FREE COINS", {1, 0}, {-24, 26}, {330, 84},
                   Green(), ShopClick(*shop, [](ShopPanelScript& s) { s.ChooseBetweenVideos(); }));
    free->Get<UIRect>()->pivot = {1, 0};
    KeyedCaption(free);
    shop->watchVieoButton = free;

    RewIntOffer(e, dim, *shop);
    dim->SetActive(false);
}

}  // namespace menu
