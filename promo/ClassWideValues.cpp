/*
 * Resets the banner state that is static and so outlives any one component, including the address
 * override, which Start itself never clears.
 */
#include "promo/ClassWideValues.h"

#include "promo/BannerDownloader.h"

void promo::ResetClassWideValues() {
    BannerDownloader::urlOverride.reset();
    BannerDownloader::URL_LOCATION.clear();
    BannerDownloader::randomLink = 0;
    BannerDownloader::waitTime = 0;
    BannerDownloader::linkToOpen.clear();
    BannerDownloader::appToOpen.clear();
    BannerDownloader::downloadCounter = 0;
    BannerDownloader::didFinishDownload = false;
    BannerDownloader::bannerIndex = 0;
}
