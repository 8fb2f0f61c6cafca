#pragma once
// The game's side of the host activity's advertising: the availability flags that the screens
// read, the ad and analytics requests, and the host's answers, which arrive as messages to the
// object named "Ads". The flags live in memory only: every run starts with nothing ready.
#include <string>

#include "platform/Object.h"

namespace eng {
class Engine;
}

class Ads : public eng::Component {
public:
    // The name the host addresses its answers to.
    static constexpr const char* kObjectName = "Ads";

    static inline bool IHaveWW = false;      // a rewarded video is ready
    static inline bool IHaveRewInt = false;  // a rewarded interstitial is ready
    // The return-home rating prompt has been requested in this run.
    static inline bool RateOnBackCalled = false;
    static inline bool VideoEnded = false;  // the last rewarded video was watched through

    // Creates the one "Ads" object of the run if no scene has made it yet; it survives every
    // later scene load.
    static Ads* EnsureExists(eng::Engine& engine);

    void Awake() override;

    // Availability questions: the flag reads false until the host answers that one is ready.
    static void HaveWW();
    static void HaveRewInt();
    static void ShowBanner(const std::string& x);
    static void ShowInterstitial();
    static void ShowVideo(const std::string& Video);
    static void ShowStartInterstital();
    static void RateOnBack();
    static void FlurryCall(const std::string& what);

    // Host answers.
    void SetVideoTrue(const std::string& none);
    void SetRewIntTrue(const std::string& none);
};
