#include "economy/SpinWheel.h"

#include <cstdlib>

#include "economy/PlayerRewards.h"
#include "economy/SaveKeys.h"
#include "economy/SavedValues.h"
#include "frontend/AudioManager.h"
#include "frontend/TravellingCounter.h"
#include "frontend/UIControl.h"
#include "localisation/TextKeys.h"
#include "localisation/TextManager.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Settings.h"
#include "services/Ads.h"

namespace {

using SavedValues::Store;

// The won prize rises from the wheel first; then it flies to its counters.
constexpr float kPrizeFlightDelay = 0.55f;

// The caption of a free spin, in the loaded language.
std::string SpinText() {
    return TextManager::GetText(TextKeys::Spin);
}

std::string TwoDigits(int v) {
    std::string s = std::to_string(v);
    if (v < 10) s.insert(s.begin(), '0');
    return s;
}

// One line per bad stored text, not one a second from the countdown's re-checks.
void LogUnreadable(const std::string& text, const std::string& why) {
    static std::string lastLogged;
    if (text == lastLogged) return;
    lastLogged = text;
    eng::Log::Line("lastSpinTime ignored, a free spin is available: " + why);
}

}  // namespace

bool SpinWheel::InitSpinValues() {
    oneDay = DateTimeCode::TimeSpan::FromHours(24);
    oneSecond = DateTimeCode::TimeSpan::FromSeconds(1);
    oldSpinTimeKnown = false;
    if (!Store().HasKey(SaveKeys::lastSpinTime)) return true;
    const std::string text = Store().GetString(SaveKeys::lastSpinTime);
    DateTimeCode::DecodeResult stored = DateTimeCode::Decode(text);
    if (!stored) {
        LogUnreadable(text, stored.error);
        return true;
    }
    if (stored.kind != DateTimeCode::Kind::Local) {
        // The game only writes local times; anything else was not written by this clock.
        LogUnreadable(text, "\"" + text + "\" is not a local time");
        return true;
    }
    oldSpinTime = *stored.utcTicks;
    oldSpinTimeKnown = true;
    timeDiferenceSinceLastSpin = {DateTimeCode::NowUtcTicks() - oldSpinTime};
    RestartIfAhead();
    return timeDiferenceSinceLastSpin > oneDay;
}

bool SpinWheel::RestartIfAhead() {
    if (timeDiferenceSinceLastSpin.ticks >= 0) return false;
    // A last spin ahead of the clock (the clock was set back, or ran ahead when it was stored) is
    // taken as a spin made now, and kept so: no second free spin, and a countdown that runs from
    // here instead of standing at a full day until the clock reaches the stored time.
    const int64_t now = DateTimeCode::NowUtcTicks();
    if (auto code = DateTimeCode::EncodeInstant(now)) {
        eng::Log::Line("lastSpinTime was ahead of the clock; restarted from now");
        Store().SetString(SaveKeys::lastSpinTime, *code);
        Store().Flush();
    }
    oldSpinTime = now;
    timeDiferenceSinceLastSpin = {};
    return true;
}

std::string SpinWheel::SpinTimerTick() {
    timer = "";
    // Read from the clock on every tick, whole seconds, so that the menu's label and the wheel's,
    // ticking together, show the same time and each runs at one second per second.
    if (oldSpinTimeKnown) {
        const DateTimeCode::TimeSpan since{DateTimeCode::NowUtcTicks() - oldSpinTime};
        timeDiferenceSinceLastSpin =
            DateTimeCode::TimeSpan::FromSeconds(since.ticks / DateTimeCode::ticksPerSecond);
        // The clock set back while the countdown shows.
        RestartIfAhead();
    }
    if (timeDiferenceSinceLastSpin >= oneDay) {
        canSpin = true;
        eng::Log::Line("FAILED HERERERE");
        return SpinText();
    }
    timeDiferenceSinceLastSpin += oneSecond;
    tmpSpan = oneDay - timeDiferenceSinceLastSpin;
    timer = TwoDigits(tmpSpan.Hours()) + ":" + TwoDigits(tmpSpan.Minutes()) + ":" +
            TwoDigits(std::abs(tmpSpan.Seconds()));
    return timer;
}

void SpinWheel::SetLastSpinTime() {
    const int64_t now = DateTimeCode::NowUtcTicks();
    if (auto code = DateTimeCode::EncodeInstant(now)) Store().SetString(SaveKeys::lastSpinTime, *code);
    oldSpinTime = now;
    oldSpinTimeKnown = true;
    timeDiferenceSinceLastSpin = {};
    canSpin = false;
}

// ---- The wheel ----

namespace {

void Interactable(const eng::Ref<eng::Object>& o, bool on) {
    if (auto* p = o.get())
        if (auto* b = p->Get<eng::UIButton>()) b->interactable = on;
}

void SetText(const eng::Ref<eng::UILabel>& l, const std::string& text) {
    if (auto* p = l.get()) p->text = text;
}

AudioManager* Sound() {
    return AudioManager::Instance;
}

}  // namespace

void SpinWheel::Awake() {
    if (animationCurves.empty()) {
        const auto& curves = WheelPrizes::Curves();
        animationCurves.assign(curves.begin(), curves.end());
    }
    Expose("TimerTick", [this] { TimerTick(); });
    Expose("StartSpinning", [this] { StartSpinning(); });
    Expose("PayToSpin", [this] { PayToSpin(); });
    Expose("WatchVideoToSpin", [this] { WatchVideoToSpin(); });
    Expose("SpinAfterVideo", [this] { SpinAfterVideo(); });
    Expose("Claim", [this] { Claim(); });
}

void SpinWheel::OnEnable() {
    SetText(spinTimer, SpinTimerTick());
    canSpin = InitSpinValues();
    anglePerItem = WheelPrizes::AnglePerItem(Sectors());
    plannedStart.reset();
    object().SetLocalRotation(anglePerItem *
                              static_cast<float>(engine().random.RangeInclusive(0, Sectors() - 1)));
    eng::SetActive(spinButton, true);
    eng::SetActive(claimButton, false);
    if (auto* bg = itemWonBg.get()) {
        bg->SetLocalScale({1, 1, 1});
        bg->SetActive(false);
        rotatingItemWonBg = bg->ChildAt(1);
    }
    eng::SetActive(coinsWon, false);
    eng::SetActive(itemsWon, false);
    eng::SetActive(jackpotWon, false);
    if (Sound()) Sound()->PlayPanelInSound();
    if (canSpin) {
        SetText(spinTimer, SpinText());
        Interactable(spinButton, true);
        eng::SetActive(payToSpinButton, false);
        eng::SetActive(watchVideoButton, false);
    } else {
        eng::SetActive(payToSpinButton, true);
        eng::SetActive(watchVideoButton, Ads::VideoReady());
        Interactable(spinButton, false);
        eng::Log::Line("PASSING HERE");
        TimerTick();
        InvokeRepeating("TimerTick", 1, 1);
    }
    isSpinForVideoOrCoins = false;
    // While the paid choices are offered, the video's follows the video's readiness.
    Ads::VideoReadyChanged.Add(this, "FollowVideoReady", [this] {
        if (auto* pay = payToSpinButton.get(); pay && pay->activeSelf())
            eng::SetActive(watchVideoButton, Ads::VideoReady());
    });
}

void SpinWheel::OnDisable() {
    CancelInvoke("TimerTick");
    Ads::VideoReadyChanged.Remove(this, "FollowVideoReady");
    // The spin's sequence stops with the panel; its prize must not stop with it.
    if (pendingSector) {
        eng::Log::Line("wheel closed before it stopped: prize of sector " + std::to_string(*pendingSector) +
                       " paid");
        PayPendingPrize();
    }
}

void SpinWheel::Update() {
    auto* bg = itemWonBg.get();
    if (!bg || !bg->activeSelf()) return;
    if (auto* rays = rotatingItemWonBg.get())
        rays->SetLocalRotation(rays->localRotation() -
                               WheelPrizes::prizeGlowDegreesPerSecond * engine().time.deltaTime);
}

void SpinWheel::TimerTick() {
    if (canSpin) {
        eng::Log::Line("TICK 2");
        SetText(spinTimer, SpinText());
        Interactable(spinButton, true);
        CancelInvoke("TimerTick");
    } else {
        eng::Log::Line("TICK 1");
        SetText(spinTimer, SpinTimerTick());
        if (Sound()) Sound()->PlayTimerTickSound();
    }
}

void SpinWheel::PayToSpin() {
    if (pendingSector) return;  // the pay control is hidden while the wheel turns
    const int32_t held = SavedValues::ReadInt(Store(), SaveKeys::coins, SaveKeys::intDefault);
    if (held < WheelPrizes::spinPrice) {
        if (UIControl* m = UIControl::Instance) {
            m->SayCoinsMissing(WheelPrizes::spinPrice - held);
            eng::SetActive(m->noEnoughCoins, true);
        }
        if (Sound()) Sound()->PlayNoEnoughCoins();
        return;
    }
    Store().SetInt(SaveKeys::coins, held - WheelPrizes::spinPrice);
    if (UIControl::Instance) UIControl::Instance->RefreshCoinDisplay();
    isSpinForVideoOrCoins = true;
    if (Sound()) Sound()->PlayButtonClickSound();
    StartSpinning();
}

void SpinWheel::WatchVideoToSpin() {
    eng::SetActive(watchVideoButton, false);
    if (!Ads::VideoReady()) return;
    Ads::VideoEnded = false;
    Ads::ShowVideo(Ads::kPlacementSpin);
}

void SpinWheel::SpinAfterVideo() {
    isSpinForVideoOrCoins = true;
    StartSpinning();
}

void SpinWheel::StartSpinning() {
    if (pendingSector) {
        // Only a stray answer of the host can ask for a second spin while one turns.
        eng::Log::Line("a spin is already turning; the request is ignored");
        return;
    }
    eng::SetActive(payToSpinButton, false);
    eng::SetActive(watchVideoButton, false);
    if (!isSpinForVideoOrCoins) {
        SetLastSpinTime();
        SetText(spinTimer, SpinTimerTick());
    }
    Interactable(spinButton, false);
    eng::Log::Line("PlayClickSound");
    eng::SetActive(spinButton, false);

    eng::Random& random = engine().random;
    randomTime = random.RangeInclusive(2, 3);
    itemNumber = random.RangeInclusive(0, Sectors() - 1);
    eng::Log::Line("item number");
    const int r = random.RangeInclusive(0, 2);
    eng::Log::Line("RanRange  je   " + std::to_string(r));
    WheelPrizes::Spin spin = WheelPrizes::PlanSpin(plannedStart.value_or(object().localRotation()),
                                                   randomTime, itemNumber, r == 2, anglePerItem);
    // Where the spin ends is known now: kept with its cost (the coins or the free-spin clock) in one
    // flush, so a kill before the prize is paid pays it at the next start instead of losing it.
    pendingSector = WheelPrizes::SectorUnderPointer(spin.end(), Sectors());
    Store().SetInt(SaveKeys::spinPrizePending, *pendingSector);
    Store().Flush();
    if (plannedStart) {
        // The wheel turns from where it rests to the same end: as many degrees more or less as it
        // stands from the planned start, never backwards.
        const float rest = WheelPrizes::Normalized(object().localRotation());
        float extra = WheelPrizes::Normalized(rest - spin.start);
        if (extra > 180) extra -= 360;
        spin.start = rest;
        spin.turn += extra;
        plannedStart.reset();
    }
    engine().StartCoroutine(this, SpinTheWheel(spin));
    eng::Log::Line("REPORT EVENT");
}

eng::Task SpinWheel::SpinTheWheel(WheelPrizes::Spin spin) {
    const eng::AnimationCurve& curve = animationCurves.size() > WheelPrizes::spinCurve
                                           ? animationCurves[WheelPrizes::spinCurve]
                                           : WheelPrizes::Curves()[WheelPrizes::spinCurve];
    float elapsed = 0;
    while (elapsed < spin.duration) {
        object().SetLocalRotation(WheelPrizes::AngleAt(spin, elapsed, curve));
        elapsed += engine().time.deltaTime;
        co_await eng::NextFrame();
    }
    // Exactly on the sector, whatever the frame times added up to.
    object().SetLocalRotation(WheelPrizes::Normalized(spin.end()));
    const int sector = WheelPrizes::SectorUnderPointer(object().localRotation(), Sectors());
    co_await eng::WaitForSeconds(WheelPrizes::prizeDelay);

    if (Sound()) Sound()->PlaySpinDoneSound();
    eng::Log::Line("SPIN DONE SOUND " + std::to_string(sector));
    eng::SetActive(itemWonBg, true);
    const WheelPrizes::Prize* won = WheelPrizes::PrizeFor(sector);
    if (won) eng::Log::Line(won->log);
    // Stored and flushed before it is shown.
    PayPendingPrize();
    if (won) {
        ShowPrize(*won);
        // Once the prize has risen from the wheel, it leaves its card for the counters it joins.
        const eng::Object* card = won->display == WheelPrizes::Display::Item    ? itemsWon.get()
                                  : won->display == WheelPrizes::Display::Coins ? coinsWon.get()
                                                                                : jackpotWon.get();
        float delay = kPrizeFlightDelay;
        for (const auto& a : won->adds)
            if (a.key)
                TravellingCounter::Send(a.key, TravellingCounter::ScreenRectOf(card), a.amount, delay),
                    delay += 0.1f;
    }
    eng::SetActive(claimButton, true);
    eng::SetActive(spinButton, true);
    if (!isSpinForVideoOrCoins) {
        TimerTick();
        InvokeRepeating("TimerTick", 1, 1);
    }
}

bool SpinWheel::PayPendingPrize() {
    if (!pendingSector) return false;
    if (const WheelPrizes::Prize* p = WheelPrizes::PrizeFor(*pendingSector)) PlayerRewards::AddAll(p->adds);
    pendingSector.reset();
    Store().SetInt(SaveKeys::spinPrizePending, SaveKeys::spinSettled);
    Store().Flush();
    return true;
}

void SpinWheel::ShowPrize(const WheelPrizes::Prize& p) {
    switch (p.display) {
        case WheelPrizes::Display::Item: {
            eng::SetActive(itemsWon, true);
            SetText(itemWonAmount, WheelPrizes::AmountText(p));
            const eng::PictureRef& picture = p.item == WheelPrizes::Item::Heal     ? lifeSprite
                                             : p.item == WheelPrizes::Item::Shield ? shieldSprite
                                                                                   : freezeSprite;
            if (auto* img = itemWonDisplay.get()) img->picture = picture;
            break;
        }
        case WheelPrizes::Display::Coins:
            eng::SetActive(coinsWon, true);
            SetText(coinWonAmount, WheelPrizes::AmountText(p));
            break;
        case WheelPrizes::Display::Jackpot:
            eng::SetActive(jackpotWon, true);
            break;
    }
}

void SpinWheel::Claim() {
    const float rest = object().localRotation();
    if (auto* whole = wholeMenuGO.get()) {
        whole->SetActive(false);
        whole->SetActive(true);
    }
    // The reset drew the next spin's start; the wheel itself stays at rest, not snapping to it.
    if (object().activeInHierarchy()) {
        plannedStart = object().localRotation();
        object().SetLocalRotation(rest);
    }
    if (Sound()) Sound()->PlayDailyCollectSound();
}

void SpinWheel::SettleInterruptedSpin() {
    eng::Settings& store = Store();
    const int32_t sector = SavedValues::ReadInt(store, SaveKeys::spinPrizePending, SaveKeys::spinSettled);
    if (sector == SaveKeys::spinSettled) return;
    if (const WheelPrizes::Prize* p = WheelPrizes::PrizeFor(sector)) {
        eng::Log::Line("a spin interrupted last time pays its prize now: " + std::string(p->log));
        PlayerRewards::AddAll(p->adds);
    } else {
        eng::Log::Line("stored spinPrizePending " + std::to_string(sector) + " names no sector; ignored");
    }
    store.SetInt(SaveKeys::spinPrizePending, SaveKeys::spinSettled);
    store.Flush();
}
