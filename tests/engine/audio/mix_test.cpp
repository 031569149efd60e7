// The master bus: the limiter keeps any crowd of sounds under the ceiling without touching a mix
// that is already under it, and the loudest moment of a fight (every effect at once over a
// song) comes out of the loopback mix with no sample above -1 dBFS.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "engine/audio/Limiter.h"
#include "engine/audio/OpenALDevice.h"

namespace engine {
namespace {

constexpr float kMinusOneDbfs = 0.8913f;

float Peak(const std::vector<float>& s) {
    float peak = 0;
    for (float x : s) peak = std::max(peak, std::abs(x));
    return peak;
}

TEST(Limiter, HoldsPeaksUnderTheCeilingAndLeavesQuietSoundAlone) {
    constexpr int kRate = 48000;
    Limiter limiter(kRate, kMasterCeiling);
    const int delay = limiter.lookAhead();
    // Quiet, then a burst four times over full scale with a sudden edge, then quiet again.
    std::vector<float> in(2 * kRate);
    for (int i = 0; i < kRate; ++i) {
        const float amplitude = (i >= kRate / 4 && i < kRate / 2) ? 4.0f : 0.3f;
        in[2 * i] = amplitude * std::sin(0.05f * static_cast<float>(i));
        in[2 * i + 1] = -in[2 * i];
    }
    std::vector<float> out = in;
    // In uneven blocks, as a device pulls them.
    for (int at = 0, block = 1; at < kRate; at += block, block = block % 997 + 113)
        limiter.Process(out.data() + 2 * at, std::min(block, kRate - at));

    EXPECT_LE(Peak(out), kMasterCeiling);
    // Before the burst and well after it (the release has come back) the sound is untouched.
    for (int i : {delay + 100, kRate / 5, kRate - 100}) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(out[2 * i], in[2 * (i - delay)], 1e-3f);
    }
    // During the burst it is turned down, not clipped: the sine keeps its shape.
    const int mid = kRate * 3 / 8 + delay;
    const float ratio = out[2 * mid] / in[2 * (mid - delay)];
    EXPECT_NEAR(out[2 * (mid + 7)] / in[2 * (mid + 7 - delay)], ratio, 0.01f);
    EXPECT_LT(ratio, kMasterCeiling / 3.9f);
}

// Every sound the game ships, as the content folders hold them.
std::vector<std::shared_ptr<AudioClip>> AllSounds() {
    std::vector<std::shared_ptr<AudioClip>> clips;
    for (const std::filesystem::path& dir :
         {std::filesystem::path(BB_SOURCE_CONTENT_DIR), std::filesystem::path(BB_GENERATED_DIR)}) {
        const std::filesystem::path sounds = dir / "Resources/Sounds";
        if (!std::filesystem::is_directory(sounds)) continue;
        for (const auto& entry : std::filesystem::directory_iterator(sounds))
            if (ClipLoad load = AudioClip::LoadFile(entry.path().string()))
                clips.push_back(load.clip);
    }
    return clips;
}

TEST(MasterBus, EveryEffectAtOnceOverASongStaysUnderMinusOneDbfs) {
    setenv("ALSOFT_DRIVERS", "null", 1);
    std::string error;
    auto device = OpenALDevice::OpenLoopback(48000, &error);
    if (!device) GTEST_SKIP() << "no OpenAL loopback device: " << error;
    const auto clips = AllSounds();
    ASSERT_GT(clips.size(), 10u);
    for (const auto& clip : clips) {
        const bool song = clip->name().starts_with("MUS_");
        // Songs at the music source's volume; two of every effect, as when two enemies strike.
        device->Play(*clip, song ? 0.6f : 1.0f, 1, song);
        if (!song) device->Play(*clip, 1.0f, 1.05f, false);
    }
    std::vector<float> mix(2 * 48000);
    for (int at = 0; at < 48000; at += 480) device->RenderSamples(mix.data() + 2 * at, 480);
    EXPECT_LE(Peak(mix), kMinusOneDbfs);
    EXPECT_LT(device->limiter()->gain(), 1.0f) << "a crowd this loud needs the limiter";
}

}  // namespace
}  // namespace engine
