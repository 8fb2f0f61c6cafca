#include "promo/banerUrl.h"

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "promo/BannerDownloader.h"
#include "promo/PromoList.h"
#include "services/AdManager.h"

void banerUrl::Awake() {
    Expose("openHere", [this] { openHere(); });
}

void banerUrl::openHere() {
    const std::string& link = BannerDownloader::linkToOpen;
    // Only the store page we built is opened: https or a store's own scheme, nothing else.
    if (link.rfind("https://", 0) == 0 || link.rfind("market://", 0) == 0) eng::OpenUrl(link);
    const std::string label =
        PromoList::LocationLabel(BannerDownloader::URL_LOCATION, BannerDownloader::randomLink);
    eng::Log::Line("B0: " + BannerDownloader::appToOpen + "  " + label);
    AdManager::FlurrySingle("Ban0: " + BannerDownloader::appToOpen + "  " + label);
}
