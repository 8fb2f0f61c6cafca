// The sound device and sources under SDL's dummy driver.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/Audio.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "support/EngineFixture.h"
#include "tools/sfxgen/Synth.h"

namespace fs = std::filesystem;
using eng::AudioDevice;
using eng::AudioSource;
using eng::Log;

namespace {

// A device on the dummy driver, an asset folder with a few clips, and the trace open.
class AudioTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        savedAssets_ = eng::Resources::AssetDir();
        fs::create_directories(assets_.path / "Sounds");
        for (const char* name : {"buttonClickSound", "music"})
            for (auto& r : sfx::Recipes())
                if (std::string(r.name) == name) {
                    auto bytes = sfx::EncodeWav(sfx::Synthesize(r));
                    std::ofstream(assets_.path / "Sounds" / (std::string(name) + ".wav"), std::ios::binary)
                        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
                }
        std::ofstream(assets_.path / "Sounds" / "broken.wav") << "RIFF but not really";
        eng::Resources::SetAssetDir(assets_.path.string());
        ASSERT_TRUE(Log::OpenTrace(assets_ / "trace.jsonl"));
        device = std::make_unique<AudioDevice>(true);
        engine->SetAudio(device.get());
    }
    void TearDown() override {
        engine.reset();
        device.reset();
        Log::CloseTrace();
        eng::Resources::SetAssetDir(savedAssets_);
        EngineTest::TearDown();
    }
    // The sound events traced so far, as their JSON lines.
    std::vector<std::string> Sounds() {
        Log::CloseTrace();
        std::vector<std::string> out;
        std::ifstream in(assets_ / "trace.jsonl");
        for (std::string line; std::getline(in, line);)
            if (line.find("\"kind\":\"sound\"") != std::string::npos) out.push_back(line);
        Log::OpenTrace(assets_ / "trace-more.jsonl");
        return out;
    }
    TempDir assets_;
    std::string savedAssets_;
    std::unique_ptr<AudioDevice> device;
};

}  // namespace

TEST_F(AudioTest, LoadsClipsOnceAndRefusesMissingOrBrokenFiles) {
    EXPECT_FALSE(device->real());
    auto click = device->Load("buttonClickSound");
    ASSERT_TRUE(click);
    EXPECT_EQ(click->name, "buttonClickSound");
    EXPECT_NEAR(click->seconds, 0.06, 0.001);
    EXPECT_NE(click->chunk, nullptr);  // the dummy driver still gives a real mixer
    EXPECT_EQ(device->Load("buttonClickSound"), click);

    Log::ClearHistory();
    EXPECT_FALSE(device->Load("noSuchSound"));
    ASSERT_EQ(Log::History().size(), 1u);
    EXPECT_NE(Log::History()[0].find("noSuchSound.wav"), std::string::npos);
    EXPECT_FALSE(device->Load("broken"));
}

// The music clip is long enough to be still sounding when checked, whatever the audio thread does.
TEST_F(AudioTest, EffectsSoundUnlessMutedAndEveryPlayIsTraced) {
    auto longClip = device->Load("music");
    ASSERT_TRUE(longClip);
    Scene("S", [](eng::Engine&) {});
    AudioSource& fx = *engine->CreateObject("Effects")->Add<AudioSource>();
    fx.mute = true;
    fx.PlayOneShot(longClip);
    EXPECT_EQ(device->effectsPlaying(), 0);
    fx.mute = false;
    fx.PlayOneShot(longClip, 0.5f);
    EXPECT_EQ(device->effectsPlaying(), 1);
    fx.Play();  // without a clip: nothing to play, nothing traced
    fx.clip = longClip;
    fx.Play();
    EXPECT_EQ(device->effectsPlaying(), 2);

    engine->SetAudio(nullptr);  // no device: still traced, nothing breaks
    fx.PlayOneShot(longClip);

    auto sounds = Sounds();
    ASSERT_EQ(sounds.size(), 4u);
    EXPECT_NE(sounds[0].find("\"clip\":\"music\",\"muted\":true"), std::string::npos) << sounds[0];
    for (int i = 1; i < 4; ++i) {
        EXPECT_NE(sounds[i].find("\"clip\":\"music\""), std::string::npos) << sounds[i];
        EXPECT_EQ(sounds[i].find("muted"), std::string::npos) << sounds[i];
    }
}

TEST_F(AudioTest, MusicSourceLoopsStopsAndStaysSilentWhileMuted) {
    Scene("S", [](eng::Engine&) {});
    auto* music = engine->CreateObject("Music")->Add<AudioSource>();
    music->clip = device->Load("music");
    music->isMusic = music->loop = music->playOnAwake = true;
    engine->Frame();  // Start plays it
    EXPECT_TRUE(device->musicPlaying());
    EXPECT_TRUE(music->isPlaying());
    EXPECT_EQ(device->effectsPlaying(), 0);  // music is not an effect channel
    music->Stop();
    EXPECT_FALSE(device->musicPlaying());

    music->Play();
    music->mute = true;  // muting a playing music source stops it
    engine->Frame();
    EXPECT_FALSE(device->musicPlaying());
    EXPECT_FALSE(music->isPlaying());
    music->Play();
    EXPECT_FALSE(device->musicPlaying());
    music->mute = false;
    music->Play();
    EXPECT_TRUE(device->musicPlaying());

    auto sounds = Sounds();
    ASSERT_EQ(sounds.size(), 4u);
    EXPECT_NE(sounds[2].find("\"muted\":true"), std::string::npos) << sounds[2];
    EXPECT_EQ(sounds[3].find("muted"), std::string::npos) << sounds[3];
}

TEST_F(AudioTest, MusicStartedTwiceInOneFrameStartsAndIsTracedOnce) {
    Scene("S", [](eng::Engine&) {});
    auto* music = engine->CreateObject("Music")->Add<AudioSource>();
    music->clip = device->Load("music");
    music->isMusic = music->loop = true;
    music->Play();  // a scene's start and a switch-on in the same frame both ask
    music->Play();
    EXPECT_TRUE(device->musicPlaying());
    engine->Frame();
    music->Play();  // a later start is a new start
    EXPECT_TRUE(device->musicPlaying());
    EXPECT_EQ(Sounds().size(), 2u);
}
