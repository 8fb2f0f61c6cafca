#pragma once
// Sound: clips loaded from WAV files, a device (or a silent stand-in), and sources as components.
#include <memory>
#include <string>
#include <vector>

#include "platform/Object.h"

namespace eng {

struct AudioClip {
    std::string name;
    std::vector<unsigned char> wav;  // the file's bytes
    void* chunk = nullptr;           // device data, owned by AudioDevice
    float seconds = 0;
};
using ClipRef = std::shared_ptr<AudioClip>;

class AudioDevice {
public:
    // Opens the sound device; with headless (or when no device answers) a silent dummy device is
    // used so that everything still runs.
    explicit AudioDevice(bool headless) : AudioDevice(headless, false) {}
    // silent: open nothing at all; sounds are only traced (the game's headless runs, which must
    // not wait for an audio thread at start or exit).
    AudioDevice(bool headless, bool silent);
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;
    // Loads "<asset dir>/Sounds/<name>.wav"; empty when the file is missing (logged).
    ClipRef Load(const std::string& name);
    void PlayOneShot(const ClipRef& clip, float volume);
    void PlayMusic(const ClipRef& clip, bool loop, float volume);
    void StopMusic();
    bool musicPlaying() const;
    void SetEffectsVolume(float v);
    bool real() const { return real_; }
    // One-shots sounding right now (always 0 without a mixer): lets tests hear whether mute held.
    int effectsPlaying() const;

private:
    bool open_ = false, real_ = false, silent_ = false;
    std::vector<ClipRef> loaded_;
    void* music_ = nullptr;
    ClipRef musicClip_;  // the mixer streams music from the clip's bytes: keep them alive
    bool musicPlaying_ = false;
    void* ChunkOf(const ClipRef& clip);
};

// An audio source: music (clip + loop) or effects (one-shots). Mute silences what it plays.
class AudioSource : public Component {
public:
    ClipRef clip;
    bool loop = false;
    bool mute = false;
    float volume = 1;
    bool playOnAwake = false;
    bool isMusic = false;  // plays its clip on the music channel
    void Play();
    void Stop();
    bool isPlaying() const;
    void PlayOneShot(const ClipRef& c, float volumeScale = 1);
    void Start() override;
    // Every audible sound is traced as kind "sound" with its clip; muted ones carry "muted".
private:
    void Update() override;  // a music source muted while playing stops
    bool playing_ = false;
    long musicStartFrame_ = -1;
    ClipRef startedClip_;
};

}  // namespace eng
