// The synthesised effects ship as Ogg Vorbis in the content and must load through the engine fit
// to play: mono 44.1 kHz (placed by panning at play time), the length the content expects, below
// full scale, silent at both ends; and the footsteps stay a texture under the fight.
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
    {"SND_swing1", 0.1f, 0.6f},
    {"SND_swing3", 0.1f, 0.6f},
    {"SND_slash1", 0.1f, 0.6f},
    {"SND_slash2", 0.1f, 0.6f},
    {"SND_slash3", 0.1f, 0.6f},
    {"SND_meleeImpact1", 0.1f, 0.6f},
    {"SND_meleeImpact2", 0.1f, 0.6f},
    {"SND_meleeImpactHeavy", 0.3f, 1.0f},
    {"SND_armourImpact1", 0.3f, 1.0f},
    {"SND_armourImpact2", 0.3f, 1.0f},
    {"SND_wallImpact", 0.2f, 0.8f},
    {"SND_shot", 0.3f, 0.8f},
    {"SND_shotEnemy", 0.3f, 0.8f},
    {"SND_projectileImpact", 0.1f, 0.6f},
    {"SND_projectileImpactHeavy", 0.2f, 0.8f},
    {"SND_step1", 0.05f, 0.3f},
    {"SND_step2", 0.05f, 0.3f},
    {"SND_step3", 0.05f, 0.3f},
    {"SND_step4", 0.05f, 0.3f},
    {"SND_deathHero", 0.5f, 2.0f},
    {"SND_deathEnemy", 0.3f, 1.5f},
    {"SND_hurt", 0.1f, 0.6f},
    {"SND_pickupHealth", 0.3f, 1.0f},
    {"SND_pickupPoints", 0.2f, 1.0f},
    {"SND_pickupPower", 0.3f, 1.2f},
    {"SND_bossEntrance", 1.0f, 3.0f},
    {"SND_click", 0.01f, 0.2f},
    {"SND_beep", 0.05f, 0.5f},
    {"SND_beepGo", 0.2f, 1.0f},
    {"SND_tick", 0.03f, 0.2f},
};

std::filesystem::path SoundsDir() {
    return std::filesystem::path(BB_SOURCE_CONTENT_DIR) / "Resources/Sounds";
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
    for (const Expected& e : kSounds) {
        SCOPED_TRACE(e.name);
        const ClipLoad load = AudioClip::LoadFile((dir / (std::string(e.name) + ".ogg")).string());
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
        EXPECT_GT(peak, 3000);  // not accidentally silent (the quiet steps peak near -14 dBFS)
        EXPECT_LT(std::abs(d.front()), 200);
        EXPECT_LT(std::abs(d.back()), 200);
    }
}

// No sound drowns the fight: the countdown and the interface sit no louder than the quietest of
// the blows, shots and rolls they play among.
TEST(GeneratedSounds, CountdownAndClicksSitUnderTheFight) {
    auto loudness = [](const char* name) {
        const ClipLoad load =
            AudioClip::LoadFile((SoundsDir() / (std::string(name) + ".ogg")).string());
        return load ? LoudnessDb(*load.clip) : 0.0f;
    };
    float fight = 0;
    for (const char* n : {"SND_roll", "SND_swing1", "SND_slash1", "SND_swing3", "SND_shot"})
        fight = std::min(fight, loudness(n));
    for (const char* n : {"SND_beep", "SND_beepGo", "SND_click", "SND_tick"})
        EXPECT_LE(loudness(n), fight + 3.0f) << n;
    EXPECT_GE(loudness("SND_hurt"), fight) << "a hurt hero must be heard";
    // Steps come several times a second for the whole run: a rustle, well under every blow.
    for (const char* n : {"SND_step1", "SND_step2", "SND_step3", "SND_step4"})
        EXPECT_LE(loudness(n), fight - 10.0f) << n;
}

}  // namespace
}  // namespace engine
