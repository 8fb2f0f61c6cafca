#pragma once
// The one sound player of the game: a music source, an effects source and a clip per game
// event. It survives scene loads; everyone reaches it through AudioManager::Instance.
#include <string>
#include <vector>

#include "platform/Audio.h"
#include "platform/Object.h"

namespace eng {
class Engine;
}

class AudioManager : public eng::Component {
public:
    static inline AudioManager* Instance = nullptr;

    eng::AudioSource* musicAsrc = nullptr;
    eng::AudioSource* effectsAsrc = nullptr;

    eng::ClipRef buttonClickSound, gameOverSound, drawBowSound, fireArrowSound, fireArrowSound2,
        headshotSound, enemyHitSound, enemyKilledSound, powerUpCollect, shopSound, dailyCollectSound,
        noEnoughCoinsSound, dailyRewardInPanel, spinSound, spinDoneSound, timerTickSound, counterTickSound,
        counterSwellSound;

    // Builds the sound player with its sources and clips unless one already lives; returns the
    // live one. Clips come from the sound files named after the clip fields.
    static AudioManager* CreateIfMissing(eng::Engine& engine);
    // The sound files the game ships, music first: "Sounds/<name>.wav" for each. The game checks
    // them all at start, since a missing one would otherwise only fall silent.
    static std::vector<std::string> ClipNames();

    void PlayButtonClickSound();
    void PlayGameOverSound();
    void PlayDrawBowSound();
    void PlayFireArrowSound();
    void PlayHeadshotSound();
    void PlayEnemyHitSound();
    void PlayEnemyKilledSound();
    void PlayPowerUpCollectSound();
    void PlayShopSound();
    void PlayDailyCollectSound();
    void PlayNoEnoughCoins();
    void PlayPanelInSound();
    void PlaySpinSound();
    void PlaySpinDoneSound();
    void PlayTimerTickSound();
    // A shown counter counting to its value, and the swell as it gets there.
    void PlayCounterTickSound();
    void PlayCounterSwellSound();
    void MuteAudio();
    void EnableAudio();

    void Awake() override;
    void OnDestroy() override;

private:
    void Effect(const eng::ClipRef& clip);
};
