#include "economy/SpinWheel.h"

#include <cstdlib>

#include "economy/SaveKeys.h"
#include "economy/SavedValues.h"
#include "localisation/TextKeys.h"
#include "localisation/TextManager.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Settings.h"

namespace {

eng::Settings& Store() {
    return eng::Engine::Get().settings();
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
    oldSpinTime = *stored.time;
    timeDiferenceSinceLastSpin = DateTimeCode::NowLocal() - oldSpinTime;
    // A clock set back before the last spin must not hand out another free spin, nor show a
    // countdown longer than a day.
    if (timeDiferenceSinceLastSpin.ticks < 0) timeDiferenceSinceLastSpin = {};
    return timeDiferenceSinceLastSpin > oneDay;
}

std::string SpinWheel::SpinTimerTick() {
    timer = "";
    if (timeDiferenceSinceLastSpin >= oneDay) {
        canSpin = true;
        eng::Log::Line("FAILED HERERERE");
        return TextManager::GetText(TextKeys::Spin);
    }
    timeDiferenceSinceLastSpin += oneSecond;
    tmpSpan = oneDay - timeDiferenceSinceLastSpin;
    timer = TwoDigits(tmpSpan.Hours()) + ":" + TwoDigits(tmpSpan.Minutes()) + ":" +
            TwoDigits(std::abs(tmpSpan.Seconds()));
    return timer;
}

void SpinWheel::SetLastSpinTime() {
    if (auto code = DateTimeCode::EncodeLocal(DateTimeCode::NowLocal()))
        Store().SetString(SaveKeys::lastSpinTime, *code);
    timeDiferenceSinceLastSpin = {};
    canSpin = false;
}
