#pragma once
// The match controller of the match scene, and the match-wide values that the duel, the match
// and the menu share. The class-wide values live as long as the game and survive scene loads.
#include <cstdint>

#include "platform/Object.h"

class GameUIControl : public eng::Component {
public:
    // Match-wide flags and counters; all start at 0 or false when the game starts.
    static inline int32_t score = 0;
    static inline bool pause = false;
    static inline bool isMultiplayer = false;
    static inline bool isTutorial = false;
    static inline bool isContinue = false;
    static inline bool didContinue = false;
    static inline int32_t legHitsInSession = 0;
    static inline int32_t stomachHitsInSession = 0;
    static inline int32_t headshotsInSession = 0;
    // The tutorial hint and dots of the match scene that published them last.
    static inline eng::Ref<eng::Object> s_tutorialMenu;
    static inline eng::Ref<eng::Object> s_tutorialDots;

    // Switches of the tutorial hint. Before any match scene has published its hint objects (or
    // after that scene is gone) they do nothing.
    static void ActivateOrDeactivateTutorialMenu(bool state) {
        if (auto* o = s_tutorialMenu.get()) o->SetActive(state);
    }
    static void ActivateOrDeactivateTutorailDots(bool state) {
        if (auto* o = s_tutorialDots.get()) o->SetActive(state);
    }
    static void StopTutorial() { isTutorial = false; }
};
