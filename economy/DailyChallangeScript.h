#pragma once
// The daily reward calendar panel: seven days of growing rewards, one collection a day, the streak
// kept while the player comes back on consecutive days (told apart by weekday names).
#include <cstdint>
#include <vector>

#include "platform/Object.h"
#include "platform/UI.h"

class DailyChallangeScript : public eng::Component {
public:
    // A reward has been collected in this run of the app.
    static inline bool collected = false;

    // Scene references: one checkmark and one day label per calendar day, in day order.
    std::vector<eng::Ref<eng::Object>> checkmarks;
    std::vector<eng::Ref<eng::UILabel>> dayDisplays;
    // Shown when a reward is collected: the effect lives beside the panel, so it plays on after the
    // panel has closed.
    eng::Ref<eng::Object> collectEffect;
    // The colour of the day to collect and of the others (the scene builder picks them).
    eng::Color todayColor, otherColor;

    // Index of the day to collect, as shown.
    int currentReward = 0;

    void Awake() override;
    // Opening the panel runs the day check.
    void OnEnable() override;

    // Closes at once when today's reward is already taken, else draws the calendar.
    void CheckDaily();
    // Collects today's reward (once per run) and closes the panel.
    void CollectReward();
    void ShowPanel(bool reset);

private:
    // The clock was set back before the last collection, by a day at most; a collection stored
    // further ahead is rewritten to now.
    bool ClockBeforeLastCollection();
};
