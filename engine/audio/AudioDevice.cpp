/*
 * Picks the sound output and never returns null: when OpenAL cannot be opened, the reason is
 * logged and the silent device takes its place, so callers need no check.
 */
#include "engine/audio/AudioDevice.h"

#include "engine/audio/NullDevice.h"
#include "engine/audio/OpenALDevice.h"
#include "engine/core/Log.h"

namespace engine {

std::unique_ptr<AudioDevice> CreateAudioDevice(bool headless) {
    if (headless) return std::make_unique<NullDevice>();
    std::string error;
    if (auto device = OpenALDevice::Open(&error)) {
        Log::Info("audio: {} ({} voices)", device->deviceName(), device->voiceCount());
        return device;
    }
    Log::Warning("no audio device, sound is silent ({})", error);
    return std::make_unique<NullDevice>();
}

}  // namespace engine
