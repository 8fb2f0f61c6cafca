#include "scenes/PromoBanners.h"

#include <string>

#include "platform/UI.h"
#include "promo/BannerDownloader.h"
#include "promo/banerUrl.h"
#include "scenes/Theme.h"

using namespace eng;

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
        o->SetActive(false);
        downloader->banners.push_back(img);
    }
    return downloader;
}
