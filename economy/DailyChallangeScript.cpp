#include "economy/DailyChallangeScript.h"

#include "economy/DailyRewards.h"
#include "economy/DateTimeCode.h"
#include "economy/SaveKeys.h"
#include "economy/SavedValues.h"
#include "frontend/AudioManager.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Settings.h"
#include "services/AdManager.h"
#include "services/Ads.h"

namespace {

using SavedValues::Store;

int Today() {
    return DateTimeCode::NowLocal().weekday;
}

void PanelInSound() {
    if (AudioManager::Instance) AudioManager::Instance->PlayPanelInSound();
}

}  // namespace

void DailyChallangeScript::Awake() {
    Expose("CheckDaily", [this] { CheckDaily(); });
    Expose("CollectReward", [this] { CollectReward(); });
}

void DailyChallangeScript::OnEnable() {
    CheckDaily();
}

bool DailyChallangeScript::ClockBeforeLastCollection() {
    if (!Store().HasKey(SaveKeys::lastCollectTime)) return false;
    DateTimeCode::DecodeResult at = DateTimeCode::Decode(Store().GetString(SaveKeys::lastCollectTime));
    if (!at) return false;
    const DateTimeCode::LocalDateTime now = DateTimeCode::NowLocal();
    const DateTimeCode::TimeSpan ahead = *at.time - now;
    if (ahead <= DateTimeCode::TimeSpan{}) return false;
    if (ahead <= DateTimeCode::TimeSpan::FromHours(24)) return true;
    // More than a day ahead: the clock ran ahead when that collection was made (say to a year to
    // come), and waiting for it would shut the calendar until then. It counts as made now; the
    // weekday names decide the rest.
    if (auto code = DateTimeCode::EncodeLocal(now)) {
        eng::Log::Line("lastCollectTime was more than a day ahead of the clock; rewritten to now");
        Store().SetString(SaveKeys::lastCollectTime, *code);
        Store().Flush();
    }
    return false;
}

void DailyChallangeScript::CheckDaily() {
    Ads::ShowStartInterstital();
    const int today = Today();
    const std::string last = Store().GetString(SaveKeys::lastCollect, SaveKeys::lastCollectDefault);
    if (!Store().HasKey(SaveKeys::lastCollect)) {
        Store().SetString(SaveKeys::lastCollect, DailyRewards::YesterdayName(today));
        eng::Log::Line(Store().GetString(SaveKeys::lastCollect));
        Store().Flush();
    }
    const DailyRewards::Check check = DailyRewards::CheckDay(last, today);
    // A clock set back to before the last collection would make any weekday look new: it counts as
    // the same day until the clock has caught up. Checked on every opening, so that a collection
    // stored far ahead is rewritten even on a day whose name closes the panel anyway.
    const bool setBack = ClockBeforeLastCollection();
    if (check == DailyRewards::Check::CollectedToday || setBack) {
        eng::Log::Line("same day");
        Ads::ShowBanner("DOWN");
        object().SetActive(false);
        return;
    }
    ShowPanel(check == DailyRewards::Check::Restart);
}

void DailyChallangeScript::ShowPanel(bool reset) {
    PanelInSound();
    for (size_t i = 0; i < checkmarks.size(); ++i) {
        if (auto* c = checkmarks[i].get()) c->SetActive(false);
        if (i < dayDisplays.size())
            if (auto* l = dayDisplays[i].get()) l->color = otherColor;
    }
    if (reset) Store().SetInt(SaveKeys::currentReward, 0);
    // A stored day outside the calendar (also a negative one from a damaged store) shows day 0.
    currentReward = SavedValues::ReadInt(Store(), SaveKeys::currentReward, SaveKeys::currentRewardDefault);
    if (currentReward >= static_cast<int>(dayDisplays.size())) currentReward = 0;
    if (currentReward < static_cast<int>(dayDisplays.size()))
        if (auto* l = dayDisplays[static_cast<size_t>(currentReward)].get()) l->color = todayColor;
    for (int i = 0; i < currentReward && i < static_cast<int>(checkmarks.size()); ++i)
        if (auto* c = checkmarks[static_cast<size_t>(i)].get()) c->SetActive(true);
}

void DailyChallangeScript::CollectReward() {
    if (!collected) {
        collected = true;
        const DateTimeCode::LocalDateTime now = DateTimeCode::NowLocal();
        Store().SetString(SaveKeys::lastCollect, DailyRewards::WeekdayName(now.weekday));
        if (auto code = DateTimeCode::EncodeLocal(now)) Store().SetString(SaveKeys::lastCollectTime, *code);
        if (currentReward >= 0 && currentReward < DailyRewards::dayCount)
            PlayerRewards::AddAll(DailyRewards::table[static_cast<size_t>(currentReward)]);
        if (AudioManager::Instance) AudioManager::Instance->PlayDailyCollectSound();
        if (auto* fx = collectEffect.get()) {
            fx->SetActive(false);
            fx->SetActive(true);
        }
        currentReward = SavedValues::Add(currentReward, 1);
        Store().SetInt(SaveKeys::currentReward, currentReward);
        // Durable at once: a quit or a kill right after collecting must neither lose the reward
        // nor offer the same day again.
        Store().Flush();
        AdManager::SetDailyRewardNotification();
    }
    Ads::ShowBanner("DOWN");
    object().SetActive(false);
}
