#pragma once
// Promo banners in the menu: each menu visit fetches a small list naming the promoted app and up
// to three banner pictures beside it, then shows the pictures in turn in every banner slot.
#include <optional>
#include <string>
#include <vector>

#include "platform/Object.h"
#include "platform/Render.h"
#include "platform/Task.h"
#include "platform/UI.h"

class BannerDownloader : public eng::Component {
public:
    // Scene settings.
    std::vector<std::string> URL_LOCATIONS;  // candidate web folders; one is drawn per visit
    std::string PACKAGE_NAME, SIZE, MARKET_NAME;
    std::vector<eng::Ref<eng::UIImage>> banners;  // the slots
    int intervalTime = 5;                         // seconds each picture stays up
    std::vector<eng::PictureRef> bannerSprites;   // downloaded pictures are appended
    long timeoutMs = 10000;                       // each fetch, list and pictures alike

    // Replaces URL_LOCATIONS for the run (the command line's promo address).
    static inline std::optional<std::string> urlOverride;

    // The visit's state.
    static inline std::string URL_LOCATION;
    static inline int randomLink = 0;
    static inline double waitTime = 0;
    static inline std::string linkToOpen;  // the promoted app's store page
    static inline std::string appToOpen;   // its package id
    static inline int downloadCounter = 0;
    static inline bool didFinishDownload = false;
    static inline int bannerIndex = 0;  // the picture shown next; carries over between visits

    void Start() override;

private:
    eng::Task ListSequence();
    eng::Task PictureDownload(int n);
    eng::Task Rotation();
    void ShowSlots(bool on);
};
