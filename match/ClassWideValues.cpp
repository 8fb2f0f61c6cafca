/*
 * Clears statics that outlive a match scene, such as the revive flags and the replay count, so
 * none carries over into the next start.
 */
#include "match/ClassWideValues.h"

#include "match/GameUIControl.h"
#include "match/MatchNews.h"

void match::ResetClassWideValues() {
    GameUIControl::score = 0;
    GameUIControl::pause = GameUIControl::isMultiplayer = GameUIControl::isTutorial = false;
    GameUIControl::isContinue = GameUIControl::didContinue = false;
    GameUIControl::legHitsInSession = GameUIControl::stomachHitsInSession = 0;
    GameUIControl::headshotsInSession = 0;
    GameUIControl::scoreReportedAtDeath = GameUIControl::headshotsReportedAtDeath = 0;
    GameUIControl::s_tutorialMenu = {};
    GameUIControl::s_tutorialDots = {};
    // From 0, the second fresh match brings replaysCounter to 2 and shows an interstitial.
    GameUIControl::replaysCounter = GameUIControl::homeCunter = 0;
    MatchNews::told = 0;
}
