#include "engine/audio/OpenALDevice.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "engine/audio/NullDevice.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// OpenAL Soft's own silent backend: a real device and mixer without a sound card. The choice must
// be made before the first OpenAL call of the process.
TEST(OpenALDevice, PlaysThenStopsAfterTheClipLength) {
    setenv("ALSOFT_DRIVERS", "null", 1);
    std::string error;
    auto device = OpenALDevice::Open(&error);
    if (!device) GTEST_SKIP() << "OpenAL null backend unavailable: " << error;
    EXPECT_GT(device->voiceCount(), 0);

    const auto clip =
        AudioClip::FromSamples("blip", 22050, 1, std::vector<std::int16_t>(2205, 100));
    const VoiceId voice = device->Play(*clip, 1, 1, false);
    ASSERT_NE(voice, kNoVoice);
    EXPECT_TRUE(device->IsPlaying(voice));
    const VoiceId loop = device->Play(*clip, 1, 1, true);

    const auto start = std::chrono::steady_clock::now();
    while (device->IsPlaying(voice) &&
           std::chrono::steady_clock::now() - start < std::chrono::seconds(3))
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_FALSE(device->IsPlaying(voice));
    EXPECT_GE(took, std::chrono::milliseconds(60));
    EXPECT_TRUE(device->IsPlaying(loop));

    device->Unload(*clip);
    EXPECT_FALSE(device->IsPlaying(loop));
    EXPECT_EQ(device->playingCount(), 0);
    // The buffer is made again on the next play.
    EXPECT_NE(device->Play(*clip, 1, 1, false), kNoVoice);
}

// With no usable output the factory gives the silent device and says so once. Run in a fresh
// process: OpenAL Soft remembers a failed open for the rest of the process.
TEST(OpenALDeviceDeathTest, MissingDeviceFallsBackToSilenceWithOneWarning) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            setenv("ALSOFT_DRIVERS", "no-such-driver", 1);
            LogCapture log;
            Log::SetStderr(false);
            auto device = CreateAudioDevice(false);
            const bool silent =
                device && !device->audible() && dynamic_cast<NullDevice*>(device.get()) != nullptr;
            const bool warned =
                log.Count("no audio device, sound is silent") == 1 && log.Lines().size() == 1;
            std::exit(silent && warned ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(AudioDeviceFactory, HeadlessGetsTheSilentDevice) {
    auto device = CreateAudioDevice(true);
    EXPECT_NE(dynamic_cast<NullDevice*>(device.get()), nullptr);
}

}  // namespace
}  // namespace engine
