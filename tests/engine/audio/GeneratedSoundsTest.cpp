// The sounds the build synthesises must load through the engine and be fit to play: the right
// format, below full scale, silent at both ends (effects) or seamless (music loops).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "engine/audio/AudioClip.h"

namespace engine {
namespace {

// The length bounds are inclusive. The loop flag decides how the two ends of the clip are judged.
struct Expected {
    const char* name;
    float minSeconds, maxSeconds;
    bool loop;
};

const Expected kSounds[] = {
    {"SND_roll", 0.2f, 1.0f, false},
    {"SND_swing1", 0.1f, 0.5f, false},
    {"SND_swing2", 0.1f, 0.5f, false},
    {"SND_swing3", 0.1f, 0.5f, false},
    {"SND_meleeImpact1", 0.1f, 0.6f, false},
    {"SND_meleeImpact2", 0.1f, 0.6f, false},
    {"SND_shot", 0.1f, 0.6f, false},
    {"SND_shotEnemy", 0.1f, 0.6f, false},
    {"SND_projectileImpact", 0.1f, 0.6f, false},
    {"SND_deathHero", 0.5f, 2.0f, false},
    {"SND_deathEnemy", 0.3f, 1.5f, false},
    {"SND_hurt", 0.1f, 0.6f, false},
    {"SND_pickup", 0.2f, 1.0f, false},
    {"SND_click", 0.01f, 0.2f, false},
    {"SND_beep", 0.05f, 0.5f, false},
    {"SND_beepGo", 0.2f, 1.0f, false},
    {"MUS_menu", 6.0f, 10.0f, true},
    {"MUS_stage", 6.0f, 10.0f, true},
};

TEST(GeneratedSounds, LoadAndAreFitToPlay) {
    const std::filesystem::path dir = std::filesystem::path(BB_GENERATED_DIR) / "Resources/Sounds";
    // The sounds are made by the build, so a build without them skips the test and does not fail
    // it.
    if (!std::filesystem::exists(dir)) GTEST_SKIP() << "sounds not generated in " << dir;
    for (const Expected& e : kSounds) {
        SCOPED_TRACE(e.name);
        const ClipLoad load = AudioClip::LoadFile((dir / (std::string(e.name) + ".wav")).string());
        // A sound that cannot be loaded ends the whole test, since there is no clip to examine.
        // The checks below let the remaining sounds run.
        ASSERT_TRUE(load) << load.error;
        const AudioClip& clip = *load.clip;
        EXPECT_EQ(clip.sampleRate(), 22050);
        EXPECT_EQ(clip.channels(), 1);
        EXPECT_GE(clip.length(), e.minSeconds);
        EXPECT_LE(clip.length(), e.maxSeconds);

        const auto& d = clip.data();
        const auto [lo, hi] = std::minmax_element(d.begin(), d.end());
        // The peak is the larger distance from zero on either side. Working in int gives std::max
        // two equal types and leaves room for 32768, the negation of the lowest 16-bit sample.
        const int peak = std::max(-static_cast<int>(*lo), static_cast<int>(*hi));
        EXPECT_LT(peak, 32000);
        EXPECT_GT(peak, 16000);  // not accidentally silent
        if (e.loop) {
            // When a loop repeats, the last sample is followed by the first, so a large step
            // between them would be heard as a click.
            EXPECT_LT(std::abs(d.front() - d.back()), 2500) << "seam";
        } else {
            // An effect starts from silence and returns to it, so both ends must lie near zero.
            EXPECT_LT(std::abs(d.front()), 200);
            EXPECT_LT(std::abs(d.back()), 200);
        }
    }
}

}  // namespace
}  // namespace engine
