/*
 * Drops the shared text table and clears its language flags.
 */
#include "localisation/ClassWideValues.h"

#include "localisation/TextManager.h"
#include "platform/UI.h"

void localisation::ResetClassWideValues() {
    TextManager::textTable.reset();
    TextManager::setLng = TextManager::isArabic = TextManager::wasSettingsActive = false;
    // This switch belongs to eng, so resetting TextManager leaves it unchanged.
    eng::SetEasternDigits(false);
}
