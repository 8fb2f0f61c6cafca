#include "services/ClassWideValues.h"

#include "services/AdManager.h"
#include "services/Ads.h"
#include "services/LeaderBoard.h"

// The game-services identifiers of PlayServicesScript are class-wide too, but nothing writes them.
void services::ResetClassWideValues() {
    Ads::IHaveWW = Ads::IHaveRewInt = Ads::RateOnBackCalled = false;
    AdManager::isVideoAvailable = AdManager::isRewIntAvailable = false;
    LeaderBoard::Login = false;
}
