#pragma once
// Static entry points beside Ads: the analytics events, mirror flags of ad readiness and
// completion, and two receivers of host messages on the object named "AdManager".
#include <string>

#include "platform/Object.h"

class AdManager : public eng::Component {
public:
    static constexpr const char* kObjectName = "AdManager";

    static inline bool isVideoAvailable = false;
    static inline bool didFinishWatchingVideo = false;
    static inline bool isRewIntAvailable = false;
    static inline bool didFinishWatchingRewInt = false;

    // Sends "name***value" to the host's analytics; an empty value still carries the separator.
    static void FlurryStackedEvent(const std::string& _eventName, const std::string& _event);
    static void FlurrySingle(const std::string& _event);
    // Asks the host to set its daily-reward notification.
    static void SetDailyRewardNotification();
    static void ShowBanner();
    // Forwards to the host, so that a caller that wants the banner gone gets it gone.
    static void HideBanner();
    static void CheckIfVideoAvailable();
    static void ShowInterstitial();
    static void ShowRewardVideo();
    static void ShowRewardInterstitial();
    static void ShowBannerExitPanel(const std::string& str);

    void Awake() override;
    // Host messages.
    void IzAS_statusRewardVideo();
    void IzAS_OdgledaoVideo();
};
