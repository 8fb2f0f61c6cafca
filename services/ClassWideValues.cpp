/*
 * Resets the static state of Ads, AdManager and LeaderBoard, which outlives the components that
 * use it.
 */
#include "services/ClassWideValues.h"

#include "services/AdManager.h"
#include "services/Ads.h"
#include "services/LeaderBoard.h"

// The game-services identifiers of PlayServicesScript are class-wide too, but nothing writes them.
void services::ResetClassWideValues() {
    Ads::IHaveWW = Ads::IHaveRewInt = Ads::RewIntEnded = Ads::VideoEnded = Ads::RateOnBackCalled = false;
    // An empty question has pending false, so no answer counts as due and readiness rests on the
    // cleared flag alone.
    Ads::wwQuestion = {};
    Ads::rewIntQuestion = {};
    Ads::VideoReadyChanged.Clear();
    Ads::RewIntReadyChanged.Clear();
    AdManager::isVideoAvailable = AdManager::isRewIntAvailable = false;
    AdManager::didFinishWatchingVideo = AdManager::didFinishWatchingRewInt = false;
    LeaderBoard::Login = false;
    LeaderBoard::iconPath.clear();
    LeaderBoard::ImgCharacter.reset();
}
