// The sound generator: every clip the game asks for, as valid WAV files of fitting length and shape.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "support/EngineFixture.h"
#include "tools/sfxgen/Synth.h"

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A strict reader for what the game ships: canonical 16-bit mono 44.1 kHz PCM, nothing else.
bool ParseWav(const std::string& b, std::vector<int16_t>& samples, std::string& why) {
    auto u32 = [&](size_t at) {
        uint32_t v = 0;
        for (int i = 3; i >= 0; --i) v = v << 8 | uint8_t(b[at + i]);
        return v;
    };
    auto u16 = [&](size_t at) { return uint32_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8); };
    if (b.size() < 44) return why = "short header", false;
    if (b.compare(0, 4, "RIFF") || b.compare(8, 8, "WAVEfmt ") || b.compare(36, 4, "data"))
        return why = "not a canonical RIFF/WAVE", false;
    if (u32(4) != b.size() - 8) return why = "RIFF size", false;
    if (u32(16) != 16 || u16(20) != 1 || u16(22) != 1 || u32(24) != 44100 || u32(28) != 88200 ||
        u16(32) != 2 || u16(34) != 16)
        return why = "format is not 16-bit mono 44.1 kHz PCM", false;
    if (u32(40) != b.size() - 44) return why = "data size", false;
    samples.resize((b.size() - 44) / 2);
    std::memcpy(samples.data(), b.data() + 44, samples.size() * 2);
    return true;
}

// The clips the game asks for by name, each with the length its event can bear: ticks must be
// short enough to repeat many times a second, the music long enough not to wear on the ear.
struct Expected {
    const char* name;
    double minSeconds, maxSeconds;
};
const Expected kClips[] = {
    {"buttonClickSound", 0.02, 0.15},
    {"gameOverSound", 1.0, 1.5},
    {"drawBowSound", 0.3, 0.6},
    {"fireArrowSound", 0.25, 0.8},
    {"fireArrowSound2", 0.25, 0.8},
    {"headshotSound", 0.3, 1.0},
    {"enemyHitSound", 0.1, 0.5},
    {"enemyKilledSound", 0.4, 1.2},
    {"powerUpCollect", 0.3, 1.0},
    {"shopSound", 0.4, 1.2},
    {"dailyCollectSound", 0.6, 2.0},
    {"noEnoughCoinsSound", 0.2, 0.7},
    {"dailyRewardInPanel", 0.2, 0.6},
    {"spinSound", 0.01, 0.1},
    {"spinDoneSound", 0.6, 1.5},
    {"timerTickSound", 0.01, 0.15},
    {"counterTickSound", 0.01, 0.1},
    {"counterSwellSound", 0.3, 0.8},
    {"music", 16, 24},
};

class SynthTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        clips_ = new std::map<std::string, sfx::Clip>;
        for (auto& c : sfx::SynthesizeAll()) (*clips_)[c.name] = c;
    }
    static void TearDownTestSuite() { delete clips_, clips_ = nullptr; }
    static std::map<std::string, sfx::Clip>* clips_;
};
std::map<std::string, sfx::Clip>* SynthTest::clips_ = nullptr;

}  // namespace

// The generator's files: exactly the named clips, valid WAV, nothing half-written left behind,
// and the same samples as a second, independent synthesis run.
TEST_F(SynthTest, WritesEveryClipAsWavIdenticalToAnotherRun) {
    TempDir dir;
    std::string error;
    ASSERT_TRUE(sfx::WriteAll(dir.path / "Sounds", error)) << error;
    std::vector<std::string> written, wanted;
    for (auto& e : fs::directory_iterator(dir.path / "Sounds"))
        written.push_back(e.path().filename().string());
    for (auto& x : kClips) wanted.push_back(std::string(x.name) + ".wav");
    std::sort(written.begin(), written.end());
    std::sort(wanted.begin(), wanted.end());
    EXPECT_EQ(written, wanted);
    for (auto& x : kClips) {
        SCOPED_TRACE(x.name);
        std::vector<int16_t> samples;
        std::string why;
        ASSERT_TRUE(ParseWav(ReadFile(dir.path / "Sounds" / (std::string(x.name) + ".wav")), samples, why))
            << why;
        ASSERT_EQ(clips_->count(x.name), 1u);
        EXPECT_TRUE(samples == clips_->at(x.name).samples);
    }
    // Overwriting existing files works too (the build reruns the generator into the same folder).
    EXPECT_TRUE(sfx::WriteAll(dir.path / "Sounds", error)) << error;
}

TEST_F(SynthTest, FailsWhenTheFolderCannotBeMade) {
    TempDir dir;
    std::ofstream(dir / "file") << "x";
    std::string error;
    EXPECT_FALSE(sfx::WriteAll(dir.path / "file" / "Sounds", error));
    EXPECT_NE(error.find("file"), std::string::npos) << error;
}

TEST_F(SynthTest, EveryClipIsAudibleUnclippedAndOfItsLength) {
    for (auto& x : kClips) {
        SCOPED_TRACE(x.name);
        const auto& s = clips_->at(x.name).samples;
        double seconds = double(s.size()) / 44100;
        EXPECT_GE(seconds, x.minSeconds);
        EXPECT_LE(seconds, x.maxSeconds);
        double peak = 0, sum = 0, energy = 0;
        for (int16_t v : s) {
            double f = v / 32768.0;
            peak = std::max(peak, std::abs(f));
            sum += f, energy += f * f;
        }
        EXPECT_GT(peak, 0.25);  // loud enough to balance against the others
        EXPECT_LT(peak, 0.99);  // headroom: never pinned at full scale
        EXPECT_GT(std::sqrt(energy / double(s.size())), 0.02);
        EXPECT_LT(std::abs(sum / double(s.size())), 0.02);  // no offset to thump on start and stop
    }
}

TEST_F(SynthTest, OneShotsEndInSilenceAndTheMusicLoopsWithoutASeam) {
    for (auto& x : kClips) {
        const auto& s = clips_->at(x.name).samples;
        if (std::string(x.name) == "music") {
            // Across the seam the wave must carry on as smoothly as it does anywhere inside: its
            // second difference there stays within what the music itself does.
            size_t n = s.size();
            auto bend = [&](size_t i) {
                return std::abs(s[i % n] - 2 * s[(i + n - 1) % n] + s[(i + n - 2) % n]);
            };
            std::vector<int> inside;
            for (size_t i = 2; i < n; ++i) inside.push_back(bend(i));
            std::nth_element(inside.begin(), inside.begin() + inside.size() * 99 / 100, inside.end());
            int usual = inside[inside.size() * 99 / 100];
            EXPECT_LE(std::max(bend(n), bend(n + 1)), usual);
        } else {
            EXPECT_LE(std::abs(s.back()), 100) << x.name;
        }
    }
}
