/*
 * Checks how audio sources on game objects start, change and stop voices, using a silent device
 * and a runtime stepped by hand. A source plays through the audio system into a NullDevice, and
 * the tests read the outcome from the source or from the device's voice states and count. Time
 * moves in steps of 1/60 s, so a clip's length turns into an exact number of frames. Field changes
 * on a playing source need a frame to reach its voice, while playing, stopping, disabling and
 * unloading take effect at once.
 */
#include "engine/audio/AudioSource.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullDevice.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class AudioSourceTest : public ::testing::Test {
  protected:
    // The device is moved into the system and the system into the runtime, so device_ only borrows
    // it. The pointer has to be taken before the move, which leaves the unique_ptr empty, and is
    // good for as long as runtime_ lives.
    AudioSourceTest() {
        auto device = std::make_unique<NullDevice>();
        device_ = device.get();
        runtime_.AddSystem(std::make_unique<AudioSystem>(std::move(device)));
    }

    AudioSource* MakeSource(float seconds, bool playOnAwake) {
        GameObject* obj = runtime_.CreateObject("speaker");
        auto* source = obj->AddComponent<AudioSource>();
        source->playOnAwake = playOnAwake;
        // At 1000 samples a second each sample is one millisecond: 0.5 s makes 500 zero samples.
        source->clip = AudioClip::FromSamples(
            "tone", 1000, 1, std::vector<std::int16_t>(static_cast<std::size_t>(seconds * 1000)));
        return source;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) runtime_.Step(kFrame);
    }

    Runtime runtime_;
    NullDevice* device_ = nullptr;
};

TEST_F(AudioSourceTest, PlaysForItsLengthInFramesAndPitchShortensIt) {
    AudioSource* source = MakeSource(0.5f, false);
    EXPECT_FALSE(source->isPlaying());
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    // Half a second is 30 frames, so the sound is still on after 29 and over after one more.
    Frames(29);
    EXPECT_TRUE(source->isPlaying());
    Frames(1);
    EXPECT_FALSE(source->isPlaying());

    // Pitch 2 plays the same 0.5 s in 0.25 s, which is 15 frames.
    source->pitch = 2;
    source->Play();
    Frames(15);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsAtCreationAndClonesStartAgain) {
    GameObject* original = runtime_.CreateStagedObject("template");
    auto* source = original->AddComponent<AudioSource>();
    source->clip = AudioClip::FromSamples("tone", 1000, 1, std::vector<std::int16_t>(1000));
    source->loop = true;
    source->volume = 0.4f;
    EXPECT_FALSE(source->isPlaying());  // templates are not live

    GameObject* clone = runtime_.Instantiate(*original);
    auto* playing = clone->GetComponent<AudioSource>();
    EXPECT_TRUE(playing->isPlaying());
    // The voice is looked up by clip, which works because the clone shares the template's clip.
    // The count of one below shows that the template added no voice of its own.
    const auto state = device_->State(*source->clip);
    ASSERT_TRUE(state);
    EXPECT_TRUE(state->loop);
    EXPECT_FLOAT_EQ(state->volume, 0.4f);
    EXPECT_EQ(device_->playingCount(), 1);
}

TEST_F(AudioSourceTest, StopsWhenItsObjectIsDisabledOrDestroyed) {
    AudioSource* source = MakeSource(1, false);
    source->loop = true;
    source->Play();
    source->gameObject()->SetActive(false);
    EXPECT_EQ(device_->playingCount(), 0);

    source->gameObject()->SetActive(true);
    source->Play();
    // The source's own sound and the one-shot are separate voices. Both last longer than the
    // single frame stepped below, so a count of zero there can only come from the destruction.
    source->PlayOneShot(source->clip, 0.5f);
    EXPECT_EQ(device_->playingCount(), 2);
    runtime_.Destroy(source->gameObject());
    EXPECT_EQ(device_->playingCount(), 2);  // destruction waits for the end of the frame
    Frames(1);
    EXPECT_EQ(device_->playingCount(), 0);
}

TEST_F(AudioSourceTest, PlayingSoundFollowsFieldChangesByTheEndOfTheFrame) {
    AudioSource* source = MakeSource(1, false);
    source->volume = 2;
    source->Play();
    EXPECT_FLOAT_EQ(device_->State(*source->clip)->volume, 1.0f);  // clamped

    source->volume = 0.25f;
    source->pitch = 1.5f;
    source->loop = true;
    Frames(1);
    auto state = device_->State(*source->clip);
    EXPECT_FLOAT_EQ(state->volume, 0.25f);
    EXPECT_FLOAT_EQ(state->pitch, 1.5f);
    EXPECT_TRUE(state->loop);

    // Muting sets the voice's volume to 0 but keeps the voice, so State still finds it.
    source->mute = true;
    Frames(1);
    EXPECT_FLOAT_EQ(device_->State(*source->clip)->volume, 0.0f);
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
}

// Only sources with a clip playing are looked at each frame; idle ones, however many, are not.
TEST_F(AudioSourceTest, OnlyPlayingSourcesAreWatched) {
    auto& system = *runtime_.GetSystem<AudioSystem>();
    // These hold a clip but are never played, so they must not show in the watched count.
    for (int i = 0; i < 50; ++i) MakeSource(1, false);
    AudioSource* once = MakeSource(0.1f, false);
    AudioSource* looping = MakeSource(0.1f, false);
    looping->loop = true;
    once->Play();
    looping->Play();
    EXPECT_EQ(system.watchedCount(), 2u);
    // 0.1 s is six frames, so ten are well past its end, while the looping source of the same
    // length stays watched.
    Frames(10);  // the short clip has ended
    EXPECT_EQ(system.watchedCount(), 1u);
    looping->volume = 0.5f;
    Frames(1);
    EXPECT_FLOAT_EQ(device_->State(*looping->clip)->volume, 0.5f);
    runtime_.Destroy(looping->gameObject());
    Frames(1);
    EXPECT_EQ(system.watchedCount(), 0u);
}

TEST_F(AudioSourceTest, DisabledSourceDoesNotPlayAndOneShotsCountAsPlaying) {
    AudioSource* source = MakeSource(0.25f, false);
    source->SetEnabled(false);
    {
        // The capture lasts for this block only. Stderr is switched off around the one call
        // expected to log, and back on before the check.
        LogCapture log;
        Log::SetStderr(false);
        source->Play();
        Log::SetStderr(true);
        EXPECT_TRUE(log.Contains("cannot play while disabled"));
    }
    EXPECT_FALSE(source->isPlaying());

    source->SetEnabled(true);
    source->PlayOneShot(source->clip);
    EXPECT_TRUE(source->isPlaying());
    Frames(15);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, UnloadedClipStopsItsSources) {
    AudioSource* source = MakeSource(1, false);
    // A looping sound cannot run out, so the unload alone can have stopped it, and without a frame
    // being stepped.
    source->loop = true;
    source->Play();
    runtime_.GetSystem<AudioSystem>()->Unload(*source->clip);
    EXPECT_FALSE(source->isPlaying());
}

}  // namespace
}  // namespace engine
