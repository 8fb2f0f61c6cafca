#pragma once
// The menu's promo banner slots ("PromoBanner0".."PromoBanner2") and the downloader that fills
// them, with the web folder the banners come from.
#include <array>

#include "platform/Engine.h"
#include "platform/Math.h"

class BannerDownloader;

struct PromoSlot {
    eng::Vec2 anchor, pos, size;  // reference pixels of the parent, as the theme places things
};

BannerDownloader* AddPromoBanners(eng::Engine& e, eng::Object* parent, const std::array<PromoSlot, 3>& slots);
