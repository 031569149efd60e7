// The shipped music loads through the engine as the screens and stages expect it: stereo Ogg
// Vorbis at 44.1 kHz, themes long enough and seamless where they loop, stingers that start and
// stop in silence, and no sample at or over -1 dBFS.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "engine/audio/AudioClip.h"

namespace engine {
namespace {

struct Song {
    const char* name;
    float minSeconds, maxSeconds;
    bool loops;
};

const Song kSongs[] = {
    {"MUS_menu", 90, 130, true},   {"MUS_stage", 90, 130, true},    {"MUS_stage2", 90, 130, true},
    {"MUS_boss", 90, 130, true},   {"MUS_victory", 2, 10, false},   {"MUS_defeat", 2, 10, false},
    {"MUS_revival", 2, 10, false}, {"MUS_stageStart", 1, 6, false},
};

constexpr int kMinusOneDbfs = 29204;  // 32767 * 10^(-1/20)

int Step(const std::vector<std::int16_t>& d, std::size_t frames, std::size_t frame, int c) {
    const std::size_t next = (frame + 1) % frames;
    return std::abs(d[next * 2 + c] - d[frame * 2 + c]);
}

// A loop's wrap from its last sample to its first is a step like its neighbours: no click.
void ExpectSeamless(const AudioClip& clip) {
    const auto& d = clip.data();
    const std::size_t frames = clip.samples();
    constexpr std::size_t kAround = 256;
    for (int c = 0; c < 2; ++c) {
        const int seam = Step(d, frames, frames - 1, c);
        int neighbours = 0;
        for (std::size_t k = 1; k <= kAround; ++k) {
            neighbours = std::max(neighbours, Step(d, frames, frames - 1 - k, c));
            neighbours = std::max(neighbours, Step(d, frames, k - 1, c));
        }
        EXPECT_LE(seam, neighbours * 3 / 2 + 16) << "channel " << c;
    }
}

TEST(Music, LoadsFromOggAndIsFitToPlay) {
    const std::filesystem::path dir =
        std::filesystem::path(BB_SOURCE_CONTENT_DIR) / "Resources/Sounds";
    for (const Song& s : kSongs) {
        SCOPED_TRACE(s.name);
        const ClipLoad load = AudioClip::LoadFile((dir / (std::string(s.name) + ".ogg")).string());
        ASSERT_TRUE(load) << load.error;
        const AudioClip& clip = *load.clip;
        EXPECT_EQ(clip.sampleRate(), 44100);
        ASSERT_EQ(clip.channels(), 2);
        EXPECT_GE(clip.length(), s.minSeconds);
        EXPECT_LE(clip.length(), s.maxSeconds);

        const auto& d = clip.data();
        const auto [lo, hi] = std::minmax_element(d.begin(), d.end());
        const int peak = std::max(-static_cast<int>(*lo), static_cast<int>(*hi));
        EXPECT_LT(peak, kMinusOneDbfs);
        EXPECT_GT(peak, 8000);  // not accidentally silent
        if (s.loops) {
            ExpectSeamless(clip);
        } else {
            for (std::size_t i : {std::size_t{0}, std::size_t{1}, d.size() - 2, d.size() - 1})
                EXPECT_LT(std::abs(d[i]), 200) << "sample " << i;
        }
    }
}

}  // namespace
}  // namespace engine
