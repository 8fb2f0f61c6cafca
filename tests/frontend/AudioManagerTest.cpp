// The one sound player: it survives scene loads without ever becoming two.
#include "frontend/AudioManager.h"
#include "support/DuelScene.h"

namespace {

class SoundPlayerTest : public DuelSceneTest {};

TEST_F(SoundPlayerTest, ASecondLoadOfTheMatchKeepsTheOneSoundPlayer) {
    WithSound();
    LoadMatch();
    AudioManager* first = AudioManager::Instance;
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->drawBowSound);
    engine->LoadScene("GameOnePlayer");
    Step(2);
    EXPECT_EQ(AudioManager::Instance, first);
    EXPECT_EQ(engine->FindComponents<AudioManager>().size(), 1u);
    // A second sound player made by a scene goes at once, and the first stays.
    eng::Object* extra = engine->CreateObject("AudioManager");
    extra->Add<AudioManager>();
    Step();
    EXPECT_EQ(AudioManager::Instance, first);
    EXPECT_EQ(engine->FindComponents<AudioManager>().size(), 1u);
}

TEST_F(SoundPlayerTest, ShotsAlternateTheTwoArrowSoundsAndMuteSilencesEffectsAndMusic) {
    WithSound();
    LoadMatch();
    AudioManager* am = AudioManager::Instance;
    for (int i = 0; i < 200; ++i) am->PlayFireArrowSound();
    auto sounds = Sounds();
    size_t a = Count(sounds, "fireArrowSound"), b = Count(sounds, "fireArrowSound2");
    EXPECT_EQ(a + b, 200u);
    EXPECT_GT(a, 70u);
    EXPECT_GT(b, 70u);
    am->MuteAudio();
    EXPECT_FALSE(am->musicAsrc->isPlaying());
    EXPECT_TRUE(am->effectsAsrc->mute);
    am->EnableAudio();
    EXPECT_TRUE(am->musicAsrc->isPlaying());
    EXPECT_FALSE(am->effectsAsrc->mute);
}

}  // namespace
