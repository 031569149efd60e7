// The sounds the build synthesises must load through the engine and be fit to play: the right
// format, below full scale, silent at both ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "engine/audio/AudioClip.h"

namespace engine {
namespace {

struct Expected {
    const char* name;
    float minSeconds, maxSeconds;
};

const Expected kSounds[] = {
    {"SND_roll", 0.2f, 1.0f},
    {"SND_swing1", 0.1f, 0.5f},
    {"SND_swing2", 0.1f, 0.5f},
    {"SND_swing3", 0.1f, 0.5f},
    {"SND_meleeImpact1", 0.1f, 0.6f},
    {"SND_meleeImpact2", 0.1f, 0.6f},
    {"SND_shot", 0.1f, 0.6f},
    {"SND_shotEnemy", 0.1f, 0.6f},
    {"SND_projectileImpact", 0.1f, 0.6f},
    {"SND_deathHero", 0.5f, 2.0f},
    {"SND_deathEnemy", 0.3f, 1.5f},
    {"SND_hurt", 0.1f, 0.6f},
    {"SND_pickup", 0.2f, 1.0f},
    {"SND_click", 0.01f, 0.2f},
    {"SND_beep", 0.05f, 0.5f},
    {"SND_beepGo", 0.2f, 1.0f},
    {"SND_tick", 0.03f, 0.2f},
};

std::filesystem::path SoundsDir() {
    return std::filesystem::path(BB_GENERATED_DIR) / "Resources/Sounds";
}

// The RMS of the loudest tenth of a second, in dB of full scale: loudness as the ear takes it.
float LoudnessDb(const AudioClip& clip) {
    const auto& d = clip.data();
    const std::size_t window = std::min(d.size(), static_cast<std::size_t>(clip.sampleRate() / 10));
    double sum = 0, best = 0;
    for (std::size_t i = 0; i < d.size(); ++i) {
        sum += double(d[i]) * d[i];
        if (i >= window) sum -= double(d[i - window]) * d[i - window];
        if (i + 1 >= window) best = std::max(best, sum);
    }
    return 10.0f *
           static_cast<float>(std::log10(std::max(best / window, 1.0) / (32768.0 * 32768.0)));
}

TEST(GeneratedSounds, LoadAndAreFitToPlay) {
    const std::filesystem::path dir = SoundsDir();
    if (!std::filesystem::exists(dir)) GTEST_SKIP() << "sounds not generated in " << dir;
    for (const Expected& e : kSounds) {
        SCOPED_TRACE(e.name);
        const ClipLoad load = AudioClip::LoadFile((dir / (std::string(e.name) + ".wav")).string());
        ASSERT_TRUE(load) << load.error;
        const AudioClip& clip = *load.clip;
        EXPECT_EQ(clip.sampleRate(), 44100);
        EXPECT_EQ(clip.channels(), 1);
        EXPECT_GE(clip.length(), e.minSeconds);
        EXPECT_LE(clip.length(), e.maxSeconds);

        const auto& d = clip.data();
        const auto [lo, hi] = std::minmax_element(d.begin(), d.end());
        const int peak = std::max(-static_cast<int>(*lo), static_cast<int>(*hi));
        EXPECT_LT(peak, 32000);
        EXPECT_GT(peak, 6000);  // not accidentally silent
        EXPECT_LT(std::abs(d.front()), 200);
        EXPECT_LT(std::abs(d.back()), 200);
    }
}

// No sound drowns the fight: the countdown and the interface sit no louder than the quietest of
// the blows, shots and rolls they play among.
TEST(GeneratedSounds, CountdownAndClicksSitUnderTheFight) {
    if (!std::filesystem::exists(SoundsDir())) GTEST_SKIP() << "sounds not generated";
    auto loudness = [](const char* name) {
        const ClipLoad load =
            AudioClip::LoadFile((SoundsDir() / (std::string(name) + ".wav")).string());
        return load ? LoudnessDb(*load.clip) : 0.0f;
    };
    float fight = 0;
    for (const char* n : {"SND_roll", "SND_swing1", "SND_swing2", "SND_swing3", "SND_shot"})
        fight = std::min(fight, loudness(n));
    for (const char* n : {"SND_beep", "SND_beepGo", "SND_click", "SND_tick"})
        EXPECT_LE(loudness(n), fight + 3.0f) << n;
    EXPECT_GE(loudness("SND_hurt"), fight) << "a hurt hero must be heard";
}

}  // namespace
}  // namespace engine
