/*
 * Runs one banner visit as a chain of coroutines: Start draws an address, ListSequence fetches the
 * list, and three PictureDownload coroutines run side by side before Rotation cycles what arrived.
 * They meet through the class-wide downloadCounter and didFinishDownload, which must be reset
 * before the pictures start. A failed list or an invalid package id ends the visit with the slots
 * hidden.
 */
#include "promo/BannerDownloader.h"

#include <memory>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Web.h"
#include "promo/PromoList.h"

namespace {

// The whole picture, pivot at its centre, at 100 pixels per unit.
eng::PictureRef BannerPicture(eng::WebResult& r) {
    // Moves the pixels out of the result, so its rgba must not be read afterwards.
    auto bitmap = std::make_shared<const eng::Bitmap>(r.width, r.height, std::move(r.rgba));
    return eng::Picture::FromBitmap(bitmap, 100);
}

}  // namespace

void BannerDownloader::Start() {
    downloadCounter = 0;
    waitTime = intervalTime;
    if (urlOverride) URL_LOCATIONS = {*urlOverride};
    if (URL_LOCATIONS.empty()) {
        eng::Log::Line("promo: no address to fetch banners from");
        ShowSlots(false);
        return;
    }
    // Both ends can be drawn, hence the minus one: three addresses give an index from 0 to 2. The
    // empty list has already returned above.
    randomLink = engine().random.RangeInclusive(0, static_cast<int>(URL_LOCATIONS.size()) - 1);
    URL_LOCATION = URL_LOCATIONS[static_cast<size_t>(randomLink)];
    engine().StartCoroutine(this, ListSequence());
}

void BannerDownloader::ShowSlots(bool on) {
    for (auto& slot : banners)
        if (auto* img = slot.get()) img->object().SetActive(on);
}

eng::Task BannerDownloader::ListSequence() {
    ShowSlots(false);
    didFinishDownload = false;
    const std::string address =
        PromoList::ListAddress(URL_LOCATION, PACKAGE_NAME, SIZE, MARKET_NAME, engine().random.Range(0, 100));
    auto list = engine().web().Fetch(address, {.kind = eng::FetchKind::Text,
                                               .maxBytes = PromoList::kMaxListBytes,
                                               .timeoutMs = timeoutMs,
                                               .fileRoot = PromoList::FileFolder(URL_LOCATION)});
    co_await eng::WaitForWeb(list);
    if (!list->ok) co_return;
    const std::optional<std::string> id = PromoList::PackageId(list->body);
    if (!id) co_return;
    // The id goes into an address the system opens: only the form of a real package id passes.
    if (!PromoList::IsStorePackageId(*id)) {
        eng::Log::Line("promo: the list names no valid package id");
        co_return;
    }
    linkToOpen = PromoList::StorePageAddress(*id);
    appToOpen = *id;
    for (int n = 1; n <= PromoList::kPictures; ++n) engine().StartCoroutine(this, PictureDownload(n));
    // Waits for every picture to end, not to succeed; if all of them fail, bannerSprites may be
    // empty and Rotation, which indexes it, must not start.
    co_await eng::WaitUntil([] { return didFinishDownload; });
    if (!bannerSprites.empty()) engine().StartCoroutine(this, Rotation());
}

eng::Task BannerDownloader::PictureDownload(int n) {
    const std::string address = PromoList::PictureAddress(URL_LOCATION, PACKAGE_NAME, SIZE, MARKET_NAME, n,
                                                          engine().random.Range(0, 100));
    auto picture = engine().web().Fetch(address, {.kind = eng::FetchKind::Picture,
                                                  .maxBytes = PromoList::kMaxPictureBytes,
                                                  .timeoutMs = timeoutMs,
                                                  .fileRoot = PromoList::FileFolder(URL_LOCATION)});
    co_await eng::WaitForWeb(picture);
    if (picture->ok && picture->width > 0 && picture->height > 0)
        bannerSprites.push_back(BannerPicture(*picture));
    // Failures count too, otherwise one bad picture would keep ListSequence waiting. Pictures are
    // appended as they finish, so their order may differ from n.
    if (++downloadCounter == PromoList::kPictures) didFinishDownload = true;
}

eng::Task BannerDownloader::Rotation() {
    while (true) {
        const int count = static_cast<int>(bannerSprites.size());
        // The index carries over from an earlier visit that may have had more pictures: a 2 left
        // over with one picture now restarts at 0.
        if (bannerIndex >= count || bannerIndex < 0) bannerIndex = 0;
        for (auto& slot : banners) {
            if (auto* img = slot.get()) {
                img->picture = bannerSprites[static_cast<size_t>(bannerIndex)];
                img->preserveAspect = true;
                img->object().SetActive(true);
            }
        }
        // Advanced before the wait, so a visit that ends while a picture is up leaves the index on
        // the next one. With three pictures it runs 0, 1, 2, 0.
        if (++bannerIndex == count) bannerIndex = 0;
        co_await eng::WaitForSeconds(waitTime);
        ShowSlots(false);
    }
}
