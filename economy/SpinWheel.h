#pragma once
// The prize wheel's free-spin clock: one free spin every 24 hours, counted from the start of the
// last free spin. The clock and its countdown text are class-wide, so the menu's countdown label
// works while the wheel panel is closed.
#include <optional>
#include <string>
#include <vector>

#include "economy/DateTimeCode.h"
#include "economy/WheelPrizes.h"
#include "platform/Curve.h"
#include "platform/Object.h"
#include "platform/Render.h"
#include "platform/Task.h"
#include "platform/UI.h"

class SpinWheel : public eng::Component {
public:
    // ---- The free-spin clock (class-wide, for the whole run) ----
    static inline bool canSpin = false;
    // The last free spin as its instant (UTC ticks, DateTimeCode::NowUtcTicks): the day's wait
    // runs on real time, so the hour that a clock going back shows twice neither restarts it nor
    // makes it shorter, and the hour that one going forward skips is not skipped from it.
    static inline int64_t oldSpinTime = 0;
    // oldSpinTime holds a stored free spin (none stored, or unreadable: false).
    static inline bool oldSpinTimeKnown = false;
    static inline DateTimeCode::TimeSpan timeDiferenceSinceLastSpin;
    static inline DateTimeCode::TimeSpan oneSecond = DateTimeCode::TimeSpan::FromSeconds(1);
    static inline DateTimeCode::TimeSpan oneDay = DateTimeCode::TimeSpan::FromHours(24);
    static inline DateTimeCode::TimeSpan tmpSpan;
    static inline std::string timer;

    // Whether a free spin is due: no spin stored, or more than 24 hours since the last one. Re-reads
    // the elapsed time from the stored "lastSpinTime". A stored value that does not decode counts as
    // no spin stored; one ahead of the clock is rewritten as a spin made now.
    static bool InitSpinValues();
    // The countdown text "hh:mm:ss" of the time left, advancing the elapsed time by one second per
    // call; the translated "SPIN" once 24 hours are reached.
    static std::string SpinTimerTick();
    // Restarts the 24-hour clock from now (a free spin starts).
    static void SetLastSpinTime();

    // ---- The wheel (a component on the wheel object; its rotation is the wheel's angle) ----
    // The current spin was paid with coins or a video, so it leaves the free-spin clock alone.
    static inline bool isSpinForVideoOrCoins = false;

    // Scene references. Only the length of prize is used: the number of sectors.
    std::vector<int> prize = std::vector<int>(WheelPrizes::sectorCount);
    // Entry 2 drives every spin.
    std::vector<eng::AnimationCurve> animationCurves;
    eng::Ref<eng::Object> wholeMenuGO, spinButton, payToSpinButton, watchVideoButton, claimButton;
    eng::Ref<eng::UILabel> spinTimer;
    eng::Ref<eng::Object> itemWonBg, coinsWon, itemsWon, jackpotWon;
    eng::Ref<eng::UILabel> coinWonAmount, itemWonAmount;
    eng::Ref<eng::UIImage> itemWonDisplay;
    eng::PictureRef lifeSprite, shieldSprite, freezeSprite;

    void Awake() override;
    // Every opening of the panel, and again after Claim, resets it.
    void OnEnable() override;
    // Also settles a spin still in flight (the back key closes the panel mid-spin): its prize is
    // paid at once, never lost with its cost.
    void OnDisable() override;
    void Update() override;

    void StartSpinning();
    void PayToSpin();
    void WatchVideoToSpin();
    void SpinAfterVideo();
    void Claim();
    void Close() {}
    void TimerTick();

    // Pays the prize of a spin that a kill interrupted: its sector was stored and flushed with the
    // spin's cost when it started. The menu's scene builder runs it before anything shows coins.
    static void SettleInterruptedSpin();

private:
    // A last spin ahead of the clock counts, and is stored, as a spin made now; true when it was.
    static bool RestartIfAhead();
    eng::Task SpinTheWheel(WheelPrizes::Spin spin);
    // Pays the spin in flight's prize once: stored, the pending record cleared, flushed together.
    bool PayPendingPrize();
    void ShowPrize(const WheelPrizes::Prize& p);
    int Sectors() const { return static_cast<int>(prize.size()); }

    float anglePerItem = 36;
    int randomTime = 2;
    int itemNumber = 0;
    eng::Ref<eng::Object> rotatingItemWonBg;
    // After Claim the wheel stays where it came to rest, while the next spin is planned from the
    // start the reset drew (so it pays what it would have paid from there).
    std::optional<float> plannedStart;
    // The sector the spin in flight ends on, until its prize is paid.
    std::optional<int> pendingSector;
};
