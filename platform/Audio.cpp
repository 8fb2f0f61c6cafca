#include "platform/Audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/StderrCaptureInternal.h"

namespace eng {
namespace {

// Enough for a volley of arrows, hits and UI ticks sounding at once.
constexpr int kChannels = 24;

uint32_t ReadU32(const unsigned char* p) {
    return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24;
}
uint16_t ReadU16(const unsigned char* p) {
    return uint16_t(p[0] | p[1] << 8);
}

// Length of a PCM WAV from its header, so a silent run still knows its clips; negative when the
// bytes are not a WAV we can play.
// Length of a WAV file's sound; w may hold only the file's start when fileSize tells the rest.
float WavSeconds(const std::vector<unsigned char>& w, size_t fileSize = 0) {
    if (fileSize < w.size()) fileSize = w.size();
    if (w.size() < 12 || std::memcmp(w.data(), "RIFF", 4) != 0 || std::memcmp(w.data() + 8, "WAVE", 4) != 0)
        return -1;
    uint32_t rate = 0, blockAlign = 0;
    for (size_t p = 12; p + 8 <= w.size();) {
        uint32_t size = ReadU32(&w[p + 4]);
        const unsigned char* body = &w[p + 8];
        size_t left = w.size() - (p + 8);
        if (std::memcmp(&w[p], "fmt ", 4) == 0 && size >= 16 && left >= 16) {
            rate = ReadU32(body + 4);
            blockAlign = ReadU16(body + 12);
        } else if (std::memcmp(&w[p], "data", 4) == 0) {
            if (!rate || !blockAlign) return -1;
            return float(std::min<size_t>(size, fileSize - (p + 8))) / float(rate * blockAlign);
        }
        p += 8 + size_t(size) + (size & 1);  // chunks are padded to even length
    }
    return -1;
}

bool OpenMixer() {
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) return false;
    Mix_AllocateChannels(kChannels);
    return true;
}

int ToMixVolume(float v) {
    return int(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f);
}

void TraceSound(const ClipRef& clip, bool muted) {
    if (muted)
        Log::Trace("sound", {{"clip", clip->name}, {"muted", true}});
    else
        Log::Trace("sound", {{"clip", clip->name}});
}

}  // namespace

AudioDevice::AudioDevice(bool headless, bool silent) : silent_(silent) {
    if (silent) return;
    bool opened = false;
    if (!headless) {
        // ALSA prints its own lines when there is no device; they go to the log, and the game
        // says it once in its own words.
        StderrCapture capture;
        opened = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 && OpenMixer();
        LogCaptured("Audio: ", capture.Finish());
    }
    if (!headless && SDL_WasInit(SDL_INIT_AUDIO)) {
        if (opened) {
            open_ = true;
            // SDL_AUDIODRIVER=dummy in the environment also lands here.
            const char* driver = SDL_GetCurrentAudioDriver();
            real_ = !driver || std::strcmp(driver, "dummy") != 0;
        } else {
            Log::Warn(std::string("Audio: no sound device (") + Mix_GetError() + "), running silent");
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
    }
    if (!open_) {
        // The dummy driver pulls the mix like a device would, so chunks and music still run their
        // course in headless runs.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
            if (OpenMixer())
                open_ = true;
            else
                SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);  // a later device may try the real one again
        if (!open_)
            Log::Warn(std::string("Audio: no mixer at all (") + SDL_GetError() + "), sounds are skipped");
    }
}

AudioDevice::~AudioDevice() {
    StopMusic();
    if (open_) Mix_HaltChannel(-1);
    for (auto& clip : loaded_) {
        if (clip->chunk) Mix_FreeChunk(static_cast<Mix_Chunk*>(clip->chunk));
        clip->chunk = nullptr;  // clips may outlive the device; another one rebuilds the chunk
    }
    if (open_) {
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

ClipRef AudioDevice::Load(const std::string& name) {
    for (auto& clip : loaded_)
        if (clip->name == name) return clip;
    std::string path = Resources::AssetDir() + "/Sounds/" + name + ".wav";
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Warn("Audio: missing sound " + path);
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    if (silent_) {
        // Nothing will ever be heard: the header tells the length, the samples stay on disk.
        clip->wav.resize(4096);
        in.read(reinterpret_cast<char*>(clip->wav.data()), std::streamsize(clip->wav.size()));
        clip->wav.resize(size_t(in.gcount()));
        in.clear();
        in.seekg(0, std::ios::end);
        size_t total = size_t(in.tellg());
        clip->seconds = WavSeconds(clip->wav, total);
        clip->wav.clear();
        loaded_.push_back(clip);
        if (clip->seconds < 0) {
            loaded_.pop_back();
            Log::Warn("Audio: unreadable sound " + path);
            return nullptr;
        }
        return clip;
    }
    clip->wav.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    clip->seconds = WavSeconds(clip->wav);
    loaded_.push_back(clip);
    if (clip->seconds < 0 || (open_ && !ChunkOf(clip))) {
        loaded_.pop_back();
        Log::Warn("Audio: unreadable sound " + path);
        return nullptr;
    }
    return clip;
}

void* AudioDevice::ChunkOf(const ClipRef& clip) {
    if (!open_ || !clip) return nullptr;
    if (!clip->chunk && !clip->wav.empty()) {
        SDL_RWops* rw = SDL_RWFromConstMem(clip->wav.data(), int(clip->wav.size()));
        clip->chunk = Mix_LoadWAV_RW(rw, 1);
        if (clip->chunk && std::find(loaded_.begin(), loaded_.end(), clip) == loaded_.end())
            loaded_.push_back(clip);
    }
    return clip->chunk;
}

void AudioDevice::PlayOneShot(const ClipRef& clip, float volume) {
    auto* chunk = static_cast<Mix_Chunk*>(ChunkOf(clip));
    if (!chunk) return;
    // Choose the channel first so its volume is set before the mixer thread sees the chunk; the
    // mixer only ever frees channels, so a free one stays free until we use it.
    int channel = -1;
    for (int i = 0; i < kChannels && channel < 0; ++i)
        if (!Mix_Playing(i)) channel = i;
    if (channel < 0) {
        channel = Mix_GroupOldest(-1);  // all busy: the oldest sound gives way
        if (channel < 0) return;
        Mix_HaltChannel(channel);
    }
    Mix_Volume(channel, ToMixVolume(volume));
    Mix_PlayChannel(channel, chunk, 0);
}

void AudioDevice::PlayMusic(const ClipRef& clip, bool loop, float volume) {
    StopMusic();
    if (!clip) return;
    musicClip_ = clip;
    musicPlaying_ = true;
    if (!open_) return;
    SDL_RWops* rw = SDL_RWFromConstMem(clip->wav.data(), int(clip->wav.size()));
    Mix_Music* music = Mix_LoadMUS_RW(rw, 1);
    if (!music) {
        Log::Line("Audio: cannot play music " + clip->name + " (" + Mix_GetError() + ")");
        musicClip_.reset();
        musicPlaying_ = false;
        return;
    }
    music_ = music;
    Mix_VolumeMusic(ToMixVolume(volume));
    Mix_PlayMusic(music, loop ? -1 : 1);
}

void AudioDevice::StopMusic() {
    if (music_) {
        Mix_HaltMusic();
        Mix_FreeMusic(static_cast<Mix_Music*>(music_));
        music_ = nullptr;
    }
    musicClip_.reset();
    musicPlaying_ = false;
}

bool AudioDevice::musicPlaying() const {
    if (!musicPlaying_) return false;
    return open_ ? Mix_PlayingMusic() != 0 : true;
}

int AudioDevice::effectsPlaying() const {
    return open_ ? Mix_Playing(-1) : 0;
}

void AudioDevice::SetEffectsVolume(float v) {
    if (open_) Mix_MasterVolume(ToMixVolume(v));
}

void AudioSource::Play() {
    if (!clip) return;
    if (isMusic && !mute && playing_ && musicStartFrame_ == engine().time.frameCount &&
        startedClip_ == clip) {
        // Started already this frame (a scene's own start and a switch-on often meet): a restart
        // would be inaudible, so it is neither made nor traced.
        return;
    }
    TraceSound(clip, mute);
    AudioDevice* device = engine().audio();
    if (isMusic) {
        // Muted music stays stopped: unmuting alone does not start it, Play does.
        if (mute) return;
        if (device) device->PlayMusic(clip, loop, volume);
        playing_ = true;
        musicStartFrame_ = engine().time.frameCount;
        startedClip_ = clip;
        return;
    }
    if (!mute && device) device->PlayOneShot(clip, volume);
    playing_ = !mute;
}

void AudioSource::Stop() {
    if (isMusic && playing_)
        if (AudioDevice* device = engine().audio()) device->StopMusic();
    playing_ = false;
}

bool AudioSource::isPlaying() const {
    if (!playing_) return false;
    if (!isMusic) return true;
    AudioDevice* device = engine().audio();
    return device && device->musicPlaying();
}

void AudioSource::PlayOneShot(const ClipRef& c, float volumeScale) {
    if (!c) return;
    TraceSound(c, mute);
    if (mute) return;
    if (AudioDevice* device = engine().audio()) device->PlayOneShot(c, volume * volumeScale);
}

void AudioSource::Start() {
    if (playOnAwake) Play();
}

void AudioSource::Update() {
    if (isMusic && mute && playing_) Stop();
}

}  // namespace eng
