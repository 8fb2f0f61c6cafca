/*
 * Builds the game's single sound player and plays its clips. CreateIfMissing puts a music source,
 * an effects source and the AudioManager on one object that outlives scene loads, then fills the
 * clip fields from kEffects. The Play methods hand their clip to Effect, which plays it on the
 * effects source. Instance is the shared way in: Awake claims it or removes a duplicate, and
 * OnDestroy gives it up.
 */
#include "frontend/AudioManager.h"

#include "platform/Engine.h"
#include "platform/Random.h"

namespace {
// The clip name and the field sit side by side, so a new effect needs one row here to be both
// loaded by CreateIfMissing and listed by ClipNames.
constexpr const char* kMusic = "music";
// Each effect clip and the field it fills, named alike.
constexpr std::pair<const char*, eng::ClipRef AudioManager::*> kEffects[] = {
    {"buttonClickSound", &AudioManager::buttonClickSound},
    {"gameOverSound", &AudioManager::gameOverSound},
    {"drawBowSound", &AudioManager::drawBowSound},
    {"fireArrowSound", &AudioManager::fireArrowSound},
    {"fireArrowSound2", &AudioManager::fireArrowSound2},
    {"headshotSound", &AudioManager::headshotSound},
    {"enemyHitSound", &AudioManager::enemyHitSound},
    {"enemyKilledSound", &AudioManager::enemyKilledSound},
    {"powerUpCollect", &AudioManager::powerUpCollect},
    {"shopSound", &AudioManager::shopSound},
    {"dailyCollectSound", &AudioManager::dailyCollectSound},
    {"noEnoughCoinsSound", &AudioManager::noEnoughCoinsSound},
    {"dailyRewardInPanel", &AudioManager::dailyRewardInPanel},
    {"spinSound", &AudioManager::spinSound},
    {"spinDoneSound", &AudioManager::spinDoneSound},
    {"timerTickSound", &AudioManager::timerTickSound},
    {"counterTickSound", &AudioManager::counterTickSound},
    {"counterSwellSound", &AudioManager::counterSwellSound},
};

// Without an audio device the clip is null, and the sound player is still built.
eng::ClipRef Clip(const char* name) {
    eng::AudioDevice* device = eng::Engine::Get().audio();
    return device ? device->Load(name) : nullptr;
}
}  // namespace

AudioManager* AudioManager::CreateIfMissing(eng::Engine& engine) {
    if (Instance) return Instance;
    eng::Object* o = engine.CreateObject("AudioManager");
    o->keepOnLoad = true;
    // The music source is added before the effects source, and the two differ only in the settings
    // made here: music loops at reduced volume and starts on waking, while effects wait for
    // PlayOneShot.
    auto* music = o->Add<eng::AudioSource>();
    music->isMusic = true;
    music->loop = true;
    music->volume = 0.45f;
    music->playOnAwake = true;
    music->clip = Clip(kMusic);
    auto* effects = o->Add<eng::AudioSource>();
    auto* am = o->Add<AudioManager>();
    am->musicAsrc = music;
    am->effectsAsrc = effects;
    for (auto& [name, field] : kEffects) am->*field = Clip(name);
    // Built inside a scene builder the object wakes with the scene; outside one it is awake now.
    if (!Instance) Instance = am;
    return am;
}

std::vector<std::string> AudioManager::ClipNames() {
    std::vector<std::string> out{kMusic};
    for (auto& [name, field] : kEffects) out.push_back(name);
    return out;
}

void AudioManager::Awake() {
    object().keepOnLoad = true;
    // Instance may already point here, because CreateIfMissing can set it before the object wakes;
    // that must not count as a duplicate.
    if (!Instance || Instance == this) {
        Instance = this;
        return;
    }
    // A scene loaded again brings its own sound player: the first one stays the only one.
    engine().Destroy(&object());
}

void AudioManager::OnDestroy() {
    // A duplicate destroyed by Awake also passes through here and must not clear the pointer to
    // the live player.
    if (Instance == this) Instance = nullptr;
}

void AudioManager::Effect(const eng::ClipRef& clip) {
    if (effectsAsrc) effectsAsrc->PlayOneShot(clip);
}

void AudioManager::PlayButtonClickSound() {
    Effect(buttonClickSound);
}
void AudioManager::PlayGameOverSound() {
    Effect(gameOverSound);
}
void AudioManager::PlayDrawBowSound() {
    Effect(drawBowSound);
}
// Picks one of two clips with even odds. The draw comes from the engine's random source, so each
// shot also advances that sequence.
void AudioManager::PlayFireArrowSound() {
    Effect(engine().random.RangeInclusive(0, 1) == 0 ? fireArrowSound : fireArrowSound2);
}
void AudioManager::PlayHeadshotSound() {
    Effect(headshotSound);
}
void AudioManager::PlayEnemyHitSound() {
    Effect(enemyHitSound);
}
void AudioManager::PlayEnemyKilledSound() {
    Effect(enemyKilledSound);
}
void AudioManager::PlayPowerUpCollectSound() {
    Effect(powerUpCollect);
}
void AudioManager::PlayShopSound() {
    Effect(shopSound);
}
void AudioManager::PlayDailyCollectSound() {
    Effect(dailyCollectSound);
}
void AudioManager::PlayNoEnoughCoins() {
    Effect(noEnoughCoinsSound);
}
void AudioManager::PlayPanelInSound() {
    Effect(dailyRewardInPanel);
}
void AudioManager::PlaySpinSound() {
    Effect(spinSound);
}
void AudioManager::PlaySpinDoneSound() {
    Effect(spinDoneSound);
}
void AudioManager::PlayTimerTickSound() {
    Effect(timerTickSound);
}

void AudioManager::PlayCounterTickSound() {
    Effect(counterTickSound);
}

void AudioManager::PlayCounterSwellSound() {
    Effect(counterSwellSound);
}

// Music is stopped, not muted, so EnableAudio has to call Play to bring it back. Effects are only
// muted, and the Play methods can still be called meanwhile.
void AudioManager::MuteAudio() {
    if (musicAsrc) musicAsrc->Stop();
    if (effectsAsrc) effectsAsrc->mute = true;
}

void AudioManager::EnableAudio() {
    if (effectsAsrc) effectsAsrc->mute = false;
    if (musicAsrc) {
        musicAsrc->mute = false;
        musicAsrc->Play();
    }
}
