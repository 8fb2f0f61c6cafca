#pragma once
// Static entry points beside Ads: the two-part analytics event and the mirror flags of ad
// readiness.
#include <string>

class AdManager {
public:
    static inline bool isVideoAvailable = false;
    static inline bool isRewIntAvailable = false;

    // Sends "name***value" to the host's analytics; an empty value still carries the separator.
    static void FlurryStackedEvent(const std::string& _eventName, const std::string& _event);
    static void ShowBanner();
    static void ShowInterstitial();
    static void CheckIfVideoAvailable();
    // Asks the host to set its daily-reward notification.
    static void SetDailyRewardNotification();
};
