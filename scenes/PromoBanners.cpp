#include "scenes/PromoBanners.h"

#include <string>

#include "platform/UI.h"
#include "promo/BannerDownloader.h"
#include "promo/banerUrl.h"
#include "scenes/Theme.h"

using namespace eng;

namespace {
// The frame's rim, its corners' radius and its inner line, in reference pixels. A hollow panel
// draws its line outside its edge; the rim covers a square picture corner while the radius is at
// most 2.4 rim widths.
constexpr float kPromoRim = 6, kPromoCorner = 12, kPromoLine = 2;
static_assert(kPromoCorner * 0.4143f <= kPromoRim, "the rim must hide a picture's square corners");
}  // namespace

BannerDownloader* AddPromoBanners(Engine& e, Object* parent, const std::array<PromoSlot, 3>& slots) {
    auto* downloader = e.CreateObject("BannerDownloader")->Add<BannerDownloader>();
    // The maker's web folders; a tap reports the seventh part of the address as its location.
    downloader->URL_LOCATIONS = {"https://promo.varnholt.games/banners",
                                 "https://cdn.varnholt.games/promo/v1/eu/Loc2"};
    downloader->PACKAGE_NAME = "games.varnholt.duel";
    downloader->SIZE = "512x128";
    downloader->MARKET_NAME = "google";
    downloader->intervalTime = 5;
    for (size_t i = 0; i < slots.size(); ++i) {
        Object* o = theme::Rect(e, parent, "PromoBanner" + std::to_string(i), slots[i].anchor, slots[i].pos,
                                slots[i].size);
        auto* img = o->Add<UIImage>();
        img->color = Color(1, 1, 1);
        img->preserveAspect = true;
        auto* tap = o->Add<banerUrl>();
        Ref<banerUrl> ref(tap);
        o->Add<UIButton>()->onClick = [ref] {
            if (auto* t = ref.get()) t->openHere();
        };
        // A frame over the picture's edges, round-cornered like the menu's tiles: a dark rim just
        // outside, wide enough to hide a picture's square corners, and a light line just inside.
        UIPanel* rim = theme::Panel(e, o, "Frame", {0.5f, 0.5f}, {0, 0}, slots[i].size, palette::kCardEdge,
                                    kPromoCorner);
        rim->hollow = true;
        rim->outline = palette::kCardEdge;
        rim->outlineWidth = kPromoRim;
        rim->raycastTarget = false;
        UIPanel* line = theme::Panel(e, o, "Line", {0.5f, 0.5f}, {0, 0},
                                     {slots[i].size.x - 2 * kPromoLine, slots[i].size.y - 2 * kPromoLine},
                                     palette::kCream.WithAlpha(0.85f), kPromoCorner - kPromoLine);
        line->hollow = true;
        line->outline = palette::kCream.WithAlpha(0.85f);
        line->outlineWidth = kPromoLine;
        line->raycastTarget = false;
        o->SetActive(false);
        downloader->banners.push_back(img);
    }
    return downloader;
}
