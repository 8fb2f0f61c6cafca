/*
 * Turns game events into calls on the two services classes. Counted progress goes straight to the
 * static Achievement::IncrementAch, one-off feats go through Unlock to the Achievement component
 * found in the scene, and scores go to LeaderBoard::AddScore as text. No totals are kept here, so
 * the caller decides when a feat is reached. The enum values, the table rows in IdOf and the
 * identifiers in the header must agree, or a number would stand for a different achievement in
 * each.
 */
#include "services/PlayServicesScript.h"

#include "platform/Engine.h"
#include "platform/Log.h"
#include "services/Achievement.h"
#include "services/LeaderBoard.h"

namespace {
// Achievement numbers, as the host knows them.
enum Number {
    kLegHit50 = 0,
    kLegHit100 = 1,
    kStomachHit120 = 2,
    kHeadshot5 = 3,
    // Numbers 4 to 7 and 17 have no names here because IncrementHeadshots and IncrementUsedItems
    // reach them by looping between the named ends.
    kHeadshot500 = 8,
    kBlueSet = 9,
    kGreenSet = 10,
    kPurpleSet = 11,
    kRedSet = 12,
    kYellowSet = 13,
    kPurpleArrow = 14,
    kYellowBowRedArrow = 15,
    kUse10Items = 16,
    kUse100Items = 18,
    kUseShield = 19,
    kKill100 = 20,
    kUseIce = 21,
    kUseHealth = 22,
};
// A board number for AddScore, not a row of IdOf: there 0 is a leg-hit achievement and the
// leaderboard is 23.
constexpr int kLeaderboard = 0;
}  // namespace

const std::string& PlayServicesScript::IdOf(int number) {
    // Static because the function returns a reference, which has to stay valid after the call.
    static const std::string none;
    // The position in the list is the number: 8 gives headshot500 and 17 gives use50Items. Change
    // the array size together with the list, since a size larger than the list leaves null
    // pointers that the return below would dereference.
    static const std::array<const std::string*, 24> table = {&legHit50Times,
                                                             &legHit100Times,
                                                             &stomachHit120Times,
                                                             &headshot5,
                                                             &headshot20,
                                                             &headshot50,
                                                             &headshot150,
                                                             &headshot200,
                                                             &headshot500,
                                                             &blueSet10Enemies,
                                                             &greenSet13Enemies,
                                                             &purpleSet15Enemies,
                                                             &redSet20Enemies,
                                                             &yellowSet30Enemies,
                                                             &purpleArrow20Headshots,
                                                             &yellowBowAndRedArrow30Headshots,
                                                             &use10Items,
                                                             &use50Items,
                                                             &use100Items,
                                                             &useShield50Times,
                                                             &kill100EnemiesInSesion,
                                                             &useIce80Times,
                                                             &useHealth100Times,
                                                             &leaderboradID};
    // Rows run from 0 to 23, so both -1 and 24 get none. Casting the size to int keeps the
    // comparison signed.
    if (number < 0 || number >= static_cast<int>(table.size())) return none;
    return *table[number];
}

void PlayServicesScript::Unlock(int number) {
    // Unlocks go through the achievement component of the scene, looked up afresh each time
    // because the object holding it outlives scenes.
    eng::Object* ads = eng::Engine::Get().Find(Achievement::objectName);
    Achievement* ach = ads ? ads->Get<Achievement>() : nullptr;
    // Covers both a missing object and an object without the component. The unlock is then logged
    // and dropped, not queued, so only another call can repeat it.
    if (!ach) {
        eng::Log::Line("Achievement " + std::to_string(number) + " not unlocked: no " +
                       Achievement::objectName + " object with the achievement component");
        return;
    }
    ach->UnlockAch(number);
}

void PlayServicesScript::IncrementHeadshots() {
    // One headshot is a step towards all six headshot goals, so this makes six calls, for numbers
    // 3 to 8. The loop relies on these numbers being consecutive.
    for (int i = kHeadshot5; i <= kHeadshot500; ++i) Achievement::IncrementAch(i, 1);
}

void PlayServicesScript::Report50LegHitsInOneSesion() {
    Unlock(kLegHit50);
}
void PlayServicesScript::Report100LegHitsInOneSesion() {
    Unlock(kLegHit100);
}
void PlayServicesScript::Report120StomchHitsInOneSesion() {
    Unlock(kStomachHit120);
}

// The amount is passed on unchanged, as in the other methods that take one; zero or negative
// values are not filtered here.
void PlayServicesScript::IncrementBlueSet10Kills(int amount) {
    Achievement::IncrementAch(kBlueSet, amount);
}
void PlayServicesScript::IncrementGreenSet13Kills(int amount) {
    Achievement::IncrementAch(kGreenSet, amount);
}
void PlayServicesScript::IncrementPurpleSet15Kills(int amount) {
    Achievement::IncrementAch(kPurpleSet, amount);
}
void PlayServicesScript::IncrementRedSet20Kills(int amount) {
    Achievement::IncrementAch(kRedSet, amount);
}
void PlayServicesScript::IncrementYellowSet30Kills(int amount) {
    Achievement::IncrementAch(kYellowSet, amount);
}
void PlayServicesScript::IncrementPurpleArrow20Headshots(int amount) {
    Achievement::IncrementAch(kPurpleArrow, amount);
}
void PlayServicesScript::IncrementYellowBowRedArrow30Headshots(int amount) {
    Achievement::IncrementAch(kYellowBowRedArrow, amount);
}
void PlayServicesScript::Kill100EnemiesInOneSession() {
    Unlock(kKill100);
}

void PlayServicesScript::IncrementUsedItems() {
    // Three calls, for numbers 16, 17 and 18: one used item advances the 10, 50 and 100 item goals
    // together.
    for (int i = kUse10Items; i <= kUse100Items; ++i) Achievement::IncrementAch(i, 1);
}
void PlayServicesScript::IncrementUseShield50Times() {
    Achievement::IncrementAch(kUseShield, 1);
}
void PlayServicesScript::IncrementIce80Times() {
    Achievement::IncrementAch(kUseIce, 1);
}
void PlayServicesScript::IncrementHealth100Times() {
    Achievement::IncrementAch(kUseHealth, 1);
}

void PlayServicesScript::ReportScore(int scoreToReport) {
    LeaderBoard::AddScore(std::to_string(scoreToReport), kLeaderboard);
}
