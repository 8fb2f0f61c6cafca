#pragma once
// The game's side of the host activity's advertising: the availability and completion flags that
// the screens read, the ad and analytics requests, and the host's answers, which arrive as
// messages to the object named "Ads". The flags live in memory only: every run starts with
// nothing ready until the host says so.
#include <string>

#include "platform/Event.h"
#include "platform/Object.h"
#include "platform/Task.h"

namespace eng {
class Engine;
}

class Ads : public eng::Component {
public:
    // The name the host addresses its answers to.
    static constexpr const char* kObjectName = "Ads";
    // The placements of the rewarded video: the host hands the placement back when the video
    // ends, and it decides what the video pays.
    static constexpr const char* kPlacementContinue = "Continue";
    static constexpr const char* kPlacementCoins = "Coins";
    static constexpr const char* kPlacementCoinsShop = "CoinsShop";
    static constexpr const char* kPlacementSpin = "Spin";
    // Seconds of real time between two rounds of availability questions.
    static constexpr float kPollSeconds = 10;

    static inline bool IHaveWW = false;      // a rewarded video is ready
    static inline bool IHaveRewInt = false;  // a rewarded interstitial is ready
    static inline bool RewIntEnded = false;  // the last rewarded interstitial was watched through
    static inline bool VideoEnded = false;   // the last rewarded video was watched through
    // The return-home rating prompt has been requested in this run.
    static inline bool RateOnBackCalled = false;

    // An availability question clears its flag as it asks, and the host answers only "ready"
    // (never "not ready"), so between a question and its answer a ready ad reads as none. A
    // decision that must not lose a ready ad to that gap (the revive offer after a death, and
    // the countdown's look before it shows the ad) waits for the answer while it is due: the
    // flag was set when the question cleared it, and no more than kAnswerWaitSeconds of real
    // time have passed since. Past that the ad is taken as gone.
    static constexpr double kAnswerWaitSeconds = 0.5;
    // Value-initialised ({}): nothing asked.
    struct AvailabilityQuestion {
        bool pending;       // asked and not answered yet
        bool clearedReady;  // the flag was set when the question cleared it
        double askedAt;     // real time of the question
    };
    static inline AvailabilityQuestion wwQuestion{}, rewIntQuestion{};
    static bool VideoAnswerDue();
    static bool RewIntAnswerDue();
    // What a video button shows: a video is ready, or one was when a question cleared the flag
    // and the answer is still due. The poll's questions thus leave a ready button alone, and a
    // button goes as soon as an unanswered question says the video is gone.
    static bool VideoReady() { return IHaveWW || VideoAnswerDue(); }
    // Raised (on the frame it is seen) whenever VideoReady changes: an answer that comes after a
    // button was checked, a question left unanswered, a video shown. Each video button follows
    // it while its offer is shown, so that none shows a video that has gone or misses one that
    // has come.
    static inline eng::Event VideoReadyChanged;
    // The same for the rewarded interstitial: one is ready, or its answer is still due. The
    // shop's free-coins control offers either ad and follows both.
    static bool RewIntReady() { return IHaveRewInt || RewIntAnswerDue(); }
    static inline eng::Event RewIntReadyChanged;

    // Creates the objects of the run that receive the host's messages ("Ads" with the
    // achievements, "AdManager", "LeaderBoard") if no scene has made them yet; they survive every
    // later scene load.
    static Ads* EnsureExists(eng::Engine& engine);

    void Awake() override;
    void Start() override;
    void Update() override;

    // Availability questions: the flag reads false until the host answers that one is ready.
    static void HaveWW();
    static void HaveRewInt();
    static void ShowVideo(const std::string& Video);
    static void ShowRewInterstitial(const std::string& Video);
    static void ShowBanner(const std::string& x);
    static void HideBanner();
    static void ShowInterstitial();
    static void ShowStartInterstital();
    static void ShowInterstitial_NoAdmob();
    static void ShowExitPanel();
    static void Share();
    static void MoreGames();
    static void Rate();
    static void RateOnBack();
    static void FlurryCall(const std::string& what);

    // Host answers.
    void SetVideoTrue(const std::string& None);
    void SetRewIntTrue(const std::string& None);
    void VideoEndedGood(const std::string& Video);
    void RewIntEndedGood(const std::string& Video);
    void NoExitPanelAd(const std::string& what);
    void SetLanguage(const std::string& lang);

private:
    eng::Task Poll();
    bool polling_ = false;
    bool videoReadySeen_ = false;   // VideoReady as last raised
    bool rewIntReadySeen_ = false;  // RewIntReady as last raised
};
