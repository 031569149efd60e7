#pragma once
// OpenAL Soft output: one device and context, a pool of sources made up front so playing never
// allocates after the first play of each clip, and one buffer per clip, made on its first play.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/Limiter.h"
#include "engine/audio/VoiceSlots.h"

// OpenAL's handle types, without its headers.
struct ALCdevice_struct;
struct ALCcontext_struct;

namespace engine {

class OpenALDevice final : public AudioDevice {
  public:
    // Null with the reason when there is no output device. OpenAL Soft cannot open a device in a
    // process where an earlier open failed, so the caller must not retry.
    static std::unique_ptr<OpenALDevice> Open(std::string* error);
    // A device that plays to no output: its mix is pulled with RenderSamples, as many samples at
    // a time as the caller wants (a video capture takes one frame's worth per frame). Needs no
    // sound card. Null with the reason when the driver lacks the loopback extension.
    static std::unique_ptr<OpenALDevice> OpenLoopback(int sampleRate, std::string* error);
    ~OpenALDevice() override;
    OpenALDevice(const OpenALDevice&) = delete;
    OpenALDevice& operator=(const OpenALDevice&) = delete;

    VoiceId Play(const AudioClip& clip, float volume, float pitch, bool loop) override;
    void Stop(VoiceId voice) override;
    bool IsPlaying(VoiceId voice) const override;
    void SetVolume(VoiceId voice, float volume) override;
    void SetPitch(VoiceId voice, float pitch) override;
    void SetLoop(VoiceId voice, bool loop) override;
    void SetPan(VoiceId voice, float pan) override;

    void Update(float unscaledDt) override;
    void Unload(const AudioClip& clip) override;
    void StopAll() override;
    void SetPaused(bool paused) override;
    void SetMasterVolume(float volume) override;
    float masterVolume() const override { return master_; }

    int playingCount() const override;
    bool audible() const override { return true; }

    // Sources the driver gave us (at most kMaxVoices).
    int voiceCount() const { return sourceCount_; }
    const char* deviceName() const;

    // Loopback devices only: mixes the next `frames` sample frames of the voices into `out`
    // (interleaved stereo floats, 2 * frames values), through the master bus's limiter.
    void RenderSamples(float* out, int frames);
    // The loopback mix's limiter (null on an output device, where OpenAL Soft's own output
    // limiter holds the mix under full scale).
    const Limiter* limiter() const { return limiter_.get(); }
    bool loopback() const { return renderSamples_ != nullptr; }
    int sampleRate() const { return sampleRate_; }

  private:
    struct Voice {
        bool used = false;
        std::uint32_t generation = 0;
        unsigned source = 0;
        unsigned buffer = 0;
    };
    // The clip is watched weakly: a clip that dies without Unload leaves a stale entry, which
    // must not be mistaken for a new clip allocated at the same address.
    struct CachedBuffer {
        const AudioClip* clip = nullptr;
        std::weak_ptr<const AudioClip> owner;
        unsigned buffer = 0;
    };

    OpenALDevice(ALCdevice_struct* device, ALCcontext_struct* context);
    bool Active(const Voice& v) const;
    unsigned BufferFor(const AudioClip& clip);
    void Release(Voice& v);
    void DropBuffer(std::size_t index);

    ALCdevice_struct* device_;
    ALCcontext_struct* context_;
    VoiceSlots<Voice> voices_;
    int sourceCount_ = 0;
    std::vector<CachedBuffer> buffers_;
    float master_ = 1;
    bool paused_ = false;
    void (*renderSamples_)(ALCdevice_struct*, void*, int) = nullptr;
    std::unique_ptr<Limiter> limiter_;
    int sampleRate_ = 0;
};

}  // namespace engine
