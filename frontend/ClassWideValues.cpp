#include "frontend/ClassWideValues.h"

#include "frontend/AudioManager.h"
#include "frontend/UIControl.h"

void frontend::ResetClassWideValues() {
    UIControl::Instance = nullptr;
    UIControl::testVers = false;
    AudioManager::Instance = nullptr;
}
