#include "scenes/PromoBanners.h"

#include <string>

#include "platform/UI.h"
#include "promo/BannerDownloader.h"
#include "promo/banerUrl.h"
#include "scenes/Theme.h"

using namespace eng;

namespace {

// A frame over a promo picture's edges: a dark rim and a light inner line with round corners, so
// that a picture from the web, whatever its own edges, sits in the menu like one of its tiles.
class PromoFrame : public UIGraphic {
public:
    PromoFrame() { raycastTarget = false; }
    void DrawUI(DrawList& dl, const eng::Rect& r, float scale) override {
        auto outline = [&](float inset, float width, Color c) {
            const float x0 = r.x + inset, y0 = r.y + inset, x1 = r.x + r.w - inset, y1 = r.y + r.h - inset;
            dl.Polyline({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}}, width, c);
        };
        outline(2 * scale, 5 * scale, palette::kCardEdge);
        outline(2 * scale, 2 * scale, palette::kCream.WithAlpha(0.85f));
    }
};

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
        theme::Rect(e, o, "Frame", {0.5f, 0.5f}, {0, 0}, slots[i].size)->Add<PromoFrame>();
        o->SetActive(false);
        downloader->banners.push_back(img);
    }
    return downloader;
}
