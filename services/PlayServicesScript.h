/*
 * The static entry points through which game code reports feats, progress and scores, with the
 * table of service identifiers behind the achievement numbers. Callers pass no achievement number:
 * each reporting method picks its own, and the .cpp forwards it to Achievement or LeaderBoard. The
 * class has no mutable state, so the methods can be called in any order, but the Report and
 * Kill100 methods need an Achievement object in the current scene to have an effect.
 */
#pragma once
// Which game events count towards which achievement, and the score the leaderboard receives.
// Achievements are named to the host by number: the row of their identifier below (0 to 22);
// the leaderboard is row 23.
#include <array>
#include <string>

#include "services/GPGSIds.h"

class PlayServicesScript {
public:
    // Game-services identifiers, one per achievement number, in number order.
    static inline const std::string legHit50Times = GPGSIds::achievement_virtuous;
    static inline const std::string legHit100Times = GPGSIds::achievement_soft_hearted_killer;
    static inline const std::string stomachHit120Times = GPGSIds::achievement_the_most_precise_warrior;
    static inline const std::string headshot5 = GPGSIds::achievement_warrior;
    // This row and the next three, 4 to 7, are advanced only by the loop in IncrementHeadshots, so
    // the six headshot rows must stay together.
    static inline const std::string headshot20 = GPGSIds::achievement_good_archer;
    static inline const std::string headshot50 = GPGSIds::achievement_master_archer;
    static inline const std::string headshot150 = GPGSIds::achievement_sharpshooter;
    static inline const std::string headshot200 = GPGSIds::achievement_mega_killer;
    static inline const std::string headshot500 = GPGSIds::achievement_master_killer;
    static inline const std::string blueSet10Enemies = GPGSIds::achievement_junior_archer;
    static inline const std::string greenSet13Enemies = GPGSIds::achievement_precise_archer;
    static inline const std::string purpleSet15Enemies = GPGSIds::achievement_best_killer;
    static inline const std::string redSet20Enemies = GPGSIds::achievement_silver_archer;
    static inline const std::string yellowSet30Enemies = GPGSIds::achievement_gold_archer;
    static inline const std::string purpleArrow20Headshots = GPGSIds::achievement_expert;
    static inline const std::string yellowBowAndRedArrow30Headshots = GPGSIds::achievement_excellent_shooter;
    static inline const std::string use10Items = GPGSIds::achievement_completed;
    // Row 17, advanced by the loop in IncrementUsedItems that runs from use10Items to use100Items.
    static inline const std::string use50Items = GPGSIds::achievement_ready_archer;
    static inline const std::string use100Items = GPGSIds::achievement_full_armed_archer;
    static inline const std::string useShield50Times = GPGSIds::achievement_knight_archer;
    static inline const std::string kill100EnemiesInSesion = GPGSIds::achievement_perfect_score;
    static inline const std::string useIce80Times = GPGSIds::achievement_ice_archer;
    static inline const std::string useHealth100Times = GPGSIds::achievement_the_strongest_stickman;
    // Row 23, after the achievements. An identifier inserted above it shifts the later rows, so
    // the enum and the table in the .cpp must change with it.
    static inline const std::string leaderboradID = GPGSIds::leaderboard_highscore_leaderboard;

    // The identifier of an achievement (or of the leaderboard, 23) by its number; empty outside.
    static const std::string& IdOf(int number);

    static void IncrementHeadshots();
    // The threshold in the name is not checked: each call asks for the unlock at once, so call it
    // only when the count is reached. The same holds for the other Report...InOneSesion methods
    // and Kill100EnemiesInOneSession.
    static void Report50LegHitsInOneSesion();
    static void Report100LegHitsInOneSesion();
    static void Report120StomchHitsInOneSesion();
    // The amount is the number of steps to add, not the new total.
    static void IncrementBlueSet10Kills(int amount);
    static void IncrementGreenSet13Kills(int amount);
    static void IncrementPurpleSet15Kills(int amount);
    static void IncrementRedSet20Kills(int amount);
    static void IncrementYellowSet30Kills(int amount);
    static void IncrementPurpleArrow20Headshots(int amount);
    static void IncrementYellowBowRedArrow30Headshots(int amount);
    static void Kill100EnemiesInOneSession();
    // Call once per item used; the step is fixed at 1, as it is for headshots, shield, ice and
    // health.
    static void IncrementUsedItems();
    static void IncrementUseShield50Times();
    static void IncrementIce80Times();
    static void IncrementHealth100Times();
    static void ReportScore(int scoreToReport);

private:
    // Finds the component anew on each call and does nothing but log when it is absent.
    static void Unlock(int number);
};
