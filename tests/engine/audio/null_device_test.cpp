/*
 * Checks the silent device's bookkeeping of voices: how long they last, which ids are valid and
 * how values are limited. Play returns an id, Update moves time on by the seconds it is given, and
 * a voice that does not loop ends once its clip's length has been used up at its pitch. No real
 * time passes, so the tests can demand exact frame counts.
 */
#include "engine/audio/NullDevice.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// One sample a millisecond by default. The samples are all zero, as only the clip's length matters
// here.
std::shared_ptr<AudioClip> Silence(float seconds, int rate = 1000) {
    return AudioClip::FromSamples(
        "silence", rate, 1, std::vector<std::int16_t>(static_cast<std::size_t>(seconds * rate)));
}

// Advances in 60 Hz frames and returns how many frames the voice stayed playing.
int FramesPlaying(NullDevice& device, VoiceId voice, int maxFrames) {
    int frames = 0;
    // The limit keeps a voice that never ends from hanging the test; such a voice returns
    // maxFrames.
    while (device.IsPlaying(voice) && frames < maxFrames) {
        device.Update(1.0f / 60.0f);
        ++frames;
    }
    return frames;
}

TEST(NullDevice, VoicePlaysForLengthOverPitch) {
    struct Case {
        float seconds, pitch;
        int frames;
    };
    // Frames are seconds / pitch * 60: 1 s at pitch 2 gives 30, and 0.5 s at pitch 0.5 gives 60.
    for (const Case c : {Case{1.0f, 1.0f, 60}, Case{1.0f, 2.0f, 30}, Case{0.5f, 0.5f, 60}}) {
        NullDevice device;
        const auto clip = Silence(c.seconds);
        const VoiceId voice = device.Play(*clip, 1, c.pitch, false);
        ASSERT_NE(voice, kNoVoice);
        EXPECT_TRUE(device.IsPlaying(voice));
        EXPECT_EQ(FramesPlaying(device, voice, 1000), c.frames) << c.seconds << " s at " << c.pitch;
    }
}

TEST(NullDevice, PitchChangeMidwayChangesTheRemainingTime) {
    NullDevice device;
    const auto clip = Silence(1.0f);
    const VoiceId voice = device.Play(*clip, 1, 1, false);
    device.Update(0.5f);
    // Half the clip is left, which takes 0.25 s at pitch 2. After 0.2 s it still plays, and 0.06 s
    // more carries it past the end.
    device.SetPitch(voice, 2);
    device.Update(0.2f);
    EXPECT_TRUE(device.IsPlaying(voice));
    device.Update(0.06f);
    EXPECT_FALSE(device.IsPlaying(voice));
}

TEST(NullDevice, LoopingVoicePlaysUntilStoppedAndPauseHoldsIt) {
    NullDevice device;
    const auto clip = Silence(0.1f);
    const VoiceId voice = device.Play(*clip, 1, 1, true);
    for (int i = 0; i < 100; ++i) device.Update(1.0f / 60.0f);
    EXPECT_TRUE(device.IsPlaying(voice));
    // With looping off, at most one 0.1 s pass remains. The paused second must use up none of it,
    // and the 0.1 s after the pause must finish it.
    device.SetLoop(voice, false);
    device.SetPaused(true);
    device.Update(1.0f);
    EXPECT_TRUE(device.IsPlaying(voice));
    device.SetPaused(false);
    device.Update(0.1f);
    EXPECT_FALSE(device.IsPlaying(voice));

    const VoiceId again = device.Play(*clip, 1, 1, true);
    device.Stop(again);
    EXPECT_FALSE(device.IsPlaying(again));
    EXPECT_EQ(device.playingCount(), 0);
}

TEST(NullDevice, UnloadStopsOnlyVoicesOfThatClip) {
    NullDevice device;
    // The two clips have the same name and content, so the device has to tell them apart by
    // object.
    const auto a = Silence(1), b = Silence(1);
    const VoiceId a1 = device.Play(*a, 1, 1, true), a2 = device.Play(*a, 1, 1, false);
    const VoiceId b1 = device.Play(*b, 1, 1, true);
    device.Unload(*a);
    EXPECT_FALSE(device.IsPlaying(a1));
    EXPECT_FALSE(device.IsPlaying(a2));
    EXPECT_TRUE(device.IsPlaying(b1));
}

TEST(NullDevice, StaleIdsNeverReachAReusedVoice) {
    NullDevice device;
    const auto clip = Silence(1);
    const VoiceId old = device.Play(*clip, 0.5f, 1, false);
    device.Stop(old);
    const VoiceId fresh = device.Play(*clip, 1, 1, false);  // takes the same slot
    EXPECT_NE(old, fresh);
    // Calls with the old id must do nothing, although its slot is in use again: the new voice goes
    // on playing at volume 1.
    device.Stop(old);
    device.SetVolume(old, 0.1f);
    EXPECT_TRUE(device.IsPlaying(fresh));
    EXPECT_FLOAT_EQ(device.State(fresh)->volume, 1.0f);
    EXPECT_FALSE(device.IsPlaying(kNoVoice));
}

TEST(NullDevice, FullTableAndEmptyClipsGiveNoVoice) {
    NullDevice device;
    const auto clip = Silence(1);
    // Looping voices never free their slots, so the table stays full. One more play is refused
    // instead of taking over a running voice.
    for (int i = 0; i < kMaxVoices; ++i) ASSERT_NE(device.Play(*clip, 1, 1, true), kNoVoice);
    EXPECT_EQ(device.Play(*clip, 1, 1, true), kNoVoice);
    EXPECT_EQ(device.playingCount(), kMaxVoices);
    device.StopAll();
    EXPECT_EQ(device.playingCount(), 0);

    // The table has just been emptied, so this refusal is due to the clip having no samples.
    const auto empty = AudioClip::FromSamples("empty", 22050, 1, {});
    EXPECT_EQ(device.Play(*empty, 1, 1, false), kNoVoice);
}

TEST(NullDevice, VolumeAndPitchAreKeptInRange) {
    NullDevice device;
    const auto clip = Silence(1);
    // Volume 3 is cut to 1, and pitch 0, at which the clip would never end, is raised to the
    // minimum.
    const VoiceId voice = device.Play(*clip, 3, 0, false);
    EXPECT_FLOAT_EQ(device.State(voice)->volume, 1.0f);
    EXPECT_FLOAT_EQ(device.State(voice)->pitch, kMinPitch);
    device.SetVolume(voice, -1);
    EXPECT_FLOAT_EQ(device.State(voice)->volume, 0.0f);
}

}  // namespace
}  // namespace engine
