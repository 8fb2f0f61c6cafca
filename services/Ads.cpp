/*
 * Turns calls from game code into named requests to the host activity, and the host's messages
 * into flags, events and rewards. Poll asks about both kinds of rewarded ad every kPollSeconds;
 * asking clears the ready flag, and SetVideoTrue or SetRewIntTrue raises it again. Update watches
 * the readiness worked out from flag and question, and raises an event when it changes. A finished
 * video comes back with its placement, which PayVideo matches to a reward. The flags are static,
 * so screens read them without the component.
 */
#include "services/Ads.h"

#include "economy/SaveKeys.h"
#include "economy/SavedValues.h"
#include "economy/ShopPanelScript.h"
#include "economy/SpinWheel.h"
#include "frontend/UIControl.h"
#include "match/GameUIControl.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Settings.h"
#include "services/Achievement.h"
#include "services/AdManager.h"
#include "services/LeaderBoard.h"

namespace {

eng::Engine& E() {
    return eng::Engine::Get();
}

double RealNow() {
    // Without an engine the time reads 0, so the static readiness checks can still be called.
    return eng::Engine::Exists() ? eng::Engine::Get().time.unscaledTime : 0;
}

// A question whose answer is overdue counts as unanswered for good: the next one starts afresh.
void Ask(Ads::AvailabilityQuestion& q, bool wasReady) {
    const double now = RealNow();
    // Asked at 10.0 with an ad ready, a repeat at 10.3 finds the flag already cleared; it keeps
    // the time 10.0 and clearedReady, so the answer stays due until 10.5. A repeat at 10.6 starts
    // over with clearedReady false, and nothing reads as ready until the host answers.
    if (!q.pending || now - q.askedAt >= Ads::kAnswerWaitSeconds) {
        q = {true, wasReady, now};
    } else {
        // askedAt stays as it was: moving it would let frequent questions stretch the wait without
        // end.
        q.clearedReady = q.clearedReady || wasReady;
    }
}

bool AnswerDue(const Ads::AvailabilityQuestion& q, bool ready) {
    return !ready && q.pending && q.clearedReady && RealNow() - q.askedAt < Ads::kAnswerWaitSeconds;
}

// One object of the run that outlives every scene, with its component.
template <class T>
T* Persistent(eng::Engine& engine, const char* name) {
    // Looking before creating makes repeated calls harmless. It also lets Ads and Achievement,
    // which give the same name, share one object.
    eng::Object* o = engine.Find(name);
    if (!o) o = engine.CreateObject(name);
    o->keepOnLoad = true;
    if (auto* c = o->Get<T>()) return c;
    return o->Add<T>();
}

// The reward a completed video pays, by its placement (compared exactly).
void PayVideo(eng::Engine& engine, const std::string& placement) {
    if (placement == Ads::kPlacementContinue) {
        // A missing match, or a failure in the reward, costs the player nothing more.
        try {
            if (auto* match = engine.FindComponent<GameUIControl>()) match->VideoFinished();
        } catch (...) {
        }
    } else if (placement == Ads::kPlacementCoins) {
        // A failure while paying stops here and does not reach the host message that brought it.
        try {
            if (UIControl* menu = UIControl::Instance) menu->AwardPlayer();
        } catch (...) {
        }
    } else if (placement == Ads::kPlacementCoinsShop) {
        // The shop and the wheel pay only while their panel of the main menu is open.
        if (UIControl::PanelShown(&UIControl::shopPanel))
            if (auto* shop = engine.FindComponent<ShopPanelScript>()) shop->AwardCoins();
    } else if (placement == Ads::kPlacementSpin) {
        if (UIControl::PanelShown(&UIControl::spinMenu))
            if (auto* wheel = engine.FindComponent<SpinWheel>()) wheel->SpinAfterVideo();
    }
}

}  // namespace

Ads* Ads::EnsureExists(eng::Engine& engine) {
    Ads* ads = Persistent<Ads>(engine, kObjectName);
    // The duel unlocks achievements through the object named "Ads", which must exist whenever a
    // match runs: it carries them.
    Persistent<Achievement>(engine, Achievement::objectName);
    Persistent<AdManager>(engine, AdManager::kObjectName);
    Persistent<LeaderBoard>(engine, LeaderBoard::kObjectName);
    return ads;
}

void Ads::Awake() {
    object().keepOnLoad = true;
    Expose("SetVideoTrue", [this](const std::string& a) { SetVideoTrue(a); });
    Expose("SetRewIntTrue", [this](const std::string& a) { SetRewIntTrue(a); });
    Expose("VideoEndedGood", [this](const std::string& a) { VideoEndedGood(a); });
    Expose("RewIntEndedGood", [this](const std::string& a) { RewIntEndedGood(a); });
    Expose("NoExitPanelAd", [this](const std::string& a) { NoExitPanelAd(a); });
    Expose("SetLanguage", [this](const std::string& a) { SetLanguage(a); });
}

void Ads::Start() {
    // polling_ is never cleared, so a component starts one loop at most.
    if (polling_) return;
    polling_ = true;
    engine().StartCoroutine(this, Poll());
}

void Ads::Update() {
    // Checked each frame because readiness can end by time alone: when an answer stays out for
    // kAnswerWaitSeconds, no message tells of it. An answer within that time leaves the value true
    // throughout, and no event is raised.
    const bool video = VideoReady(), rewInt = RewIntReady();
    if (video != videoReadySeen_) {
        // Stored before the event, so the remembered value is already current while listeners run.
        videoReadySeen_ = video;
        VideoReadyChanged.Invoke();
    }
    if (rewInt != rewIntReadySeen_) {
        rewIntReadySeen_ = rewInt;
        RewIntReadyChanged.Invoke();
    }
}

eng::Task Ads::Poll() {
    // On real time, so that it goes on while a match is paused.
    for (;;) {
        // Both questions come before the first wait, so the first round goes out as soon as the
        // loop starts.
        HaveWW();
        HaveRewInt();
        co_await eng::WaitForSecondsRealtime(kPollSeconds);
    }
}

bool Ads::VideoAnswerDue() {
    return AnswerDue(wwQuestion, IHaveWW);
}

bool Ads::RewIntAnswerDue() {
    return AnswerDue(rewIntQuestion, IHaveRewInt);
}

void Ads::HaveWW() {
    // Ask must see the flag before it is cleared, or clearedReady would be lost and a ready video
    // would read as gone. The host is called last, so an answer that came during the call would
    // not be wiped.
    Ask(wwQuestion, IHaveWW);
    IHaveWW = false;
    AdManager::isVideoAvailable = false;
    E().CallHost("HaveWW", std::string());
}

void Ads::HaveRewInt() {
    Ask(rewIntQuestion, IHaveRewInt);
    IHaveRewInt = false;
    AdManager::isRewIntAvailable = false;
    E().CallHost("HaveRewInt", std::string());
}

void Ads::ShowVideo(const std::string& Video) {
    // Both completion flags drop, so one that reads true later belongs to an ad finished after
    // this request.
    IHaveWW = VideoEnded = RewIntEnded = false;
    AdManager::isVideoAvailable = AdManager::didFinishWatchingVideo = false;
    E().CallHost("ShowVideo", Video);
}

void Ads::ShowRewInterstitial(const std::string& Video) {
    VideoEnded = IHaveRewInt = RewIntEnded = false;
    AdManager::isRewIntAvailable = AdManager::didFinishWatchingRewInt = false;
    E().CallHost("ShowRewInterstitial", Video);
}

void Ads::ShowBanner(const std::string& x) {
    E().CallHost("ShowBanner", x);
}

void Ads::HideBanner() {
    E().CallHost("HideBanner", std::string());
}

void Ads::ShowInterstitial() {
    E().CallHost("ShowInterstitial");
}

void Ads::ShowStartInterstital() {
    E().CallHost("ShowStartInterstital");
}

void Ads::ShowInterstitial_NoAdmob() {
    E().CallHost("ShowInterstitial_NoAdmob");
}

void Ads::ShowExitPanel() {
    E().CallHost("ShowExitPanel");
}

void Ads::Share() {
    E().CallHost("Share");
}

void Ads::MoreGames() {
    E().CallHost("MoreGames");
}

void Ads::Rate() {
    E().CallHost("Rate");
}

void Ads::RateOnBack() {
    E().CallHost("RateOnBack");
}

void Ads::FlurryCall(const std::string& what) {
    E().CallHost("FlurryCall", what);
}

void Ads::SetVideoTrue(const std::string&) {
    // Closing the question makes the next Ask start afresh, with a new time and the flag as it
    // stands then.
    wwQuestion.pending = false;
    IHaveWW = true;
    AdManager::isVideoAvailable = true;
}

void Ads::SetRewIntTrue(const std::string&) {
    rewIntQuestion.pending = false;
    IHaveRewInt = true;
    AdManager::isRewIntAvailable = true;
}

void Ads::VideoEndedGood(const std::string& Video) {
    IHaveWW = false;
    // The flags are set before PayVideo, so reward code that reads them finds the video finished.
    // A placement that PayVideo does not know is still logged and flagged, but pays nothing.
    VideoEnded = true;
    AdManager::isVideoAvailable = false;
    AdManager::didFinishWatchingVideo = true;
    eng::Log::Line("IZ_AS_OdgledanVideo   afterRewardVideo  je  :  " + Video);
    FlurryCall("Video: " + Video);
    PayVideo(engine(), Video);
}

void Ads::RewIntEndedGood(const std::string& Video) {
    IHaveRewInt = false;
    // Nothing is paid here, whatever the placement: the completion flags are what game code has to
    // go by.
    RewIntEnded = true;
    AdManager::isRewIntAvailable = false;
    AdManager::didFinishWatchingRewInt = true;
    eng::Log::Line("IZ_AS_OdgledanREWINT   after REWINT  je  :  " + Video);
    FlurryCall("REWINT: " + Video);
}

void Ads::NoExitPanelAd(const std::string&) {
    // Without a main menu there is no exit menu to show.
    if (UIControl* menu = UIControl::Instance)
        if (eng::Object* exit = menu->exitMenu.get()) exit->SetActive(true);
}

void Ads::SetLanguage(const std::string& lang) {
    auto& s = engine().settings();
    // A nonzero IsSelectLang keeps the stored language, and the host's is dropped.
    if (SavedValues::ReadInt(s, SaveKeys::IsSelectLang, SaveKeys::IsSelectLangDefault) != 0) return;
    s.SetString(SaveKeys::Language, lang);
    s.Flush();
}
