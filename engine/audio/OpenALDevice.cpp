/*
 * Plays clips through OpenAL, with one AL source tied to each voice slot for the device's whole
 * life. Play looks for a slot whose source is neither playing nor paused, takes the clip's buffer
 * from a cache that voices share, and starts the source. A voice that runs out keeps its used flag
 * until its slot is stopped or reused, so whether it still sounds is read from the source's state.
 * A buffer is deleted only after the voices using it are released. Open sends the mix to the
 * default output, while OpenLoopback lets the caller pull it through RenderSamples and the
 * limiter.
 */
#include "engine/audio/OpenALDevice.h"

#include <AL/al.h>
#include <AL/alc.h>
#ifndef __EMSCRIPTEN__
#include <AL/alext.h>  // the browser's OpenAL has no extension header and no loopback device
#endif

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

namespace {

ALint SourceState(ALuint source) {
    // A failed query leaves the variable alone, so an unreadable source counts as stopped.
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state;
}

}  // namespace

std::unique_ptr<OpenALDevice> OpenALDevice::Open(std::string* error) {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        if (error) *error = "no OpenAL output device";
        return nullptr;
    }
#ifdef ALC_SOFT_output_limiter
    // OpenAL Soft's limiter on the device's own mix: the one place a crowd of sounds could clip
    // on a live output, where the mixed samples never reach us.
    const ALCint limited[] = {ALC_OUTPUT_LIMITER_SOFT, ALC_TRUE, 0};
    // The attribute is passed only where the extension exists; a null list asks for the context's
    // defaults.
    const ALCint* attributes =
        alcIsExtensionPresent(device, "ALC_SOFT_output_limiter") ? limited : nullptr;
#else
    const ALCint* attributes = nullptr;
#endif
    ALCcontext* context = alcCreateContext(device, attributes);
    if (!context || !alcMakeContextCurrent(context)) {
        // The context has to go before its device, since a device with a live context cannot be
        // closed.
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        if (error) *error = "cannot create an OpenAL context";
        return nullptr;
    }
    // The constructor issues AL calls at once, so the context must already be current here.
    return std::unique_ptr<OpenALDevice>(new OpenALDevice(device, context));
}

std::unique_ptr<OpenALDevice> OpenALDevice::OpenLoopback(int sampleRate, std::string* error) {
#ifdef __EMSCRIPTEN__
    (void)sampleRate;
    if (error) *error = "the browser's OpenAL has no loopback device";
    return nullptr;
#else
    // Extension entry points come through the loader: the library need not export them.
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
        if (error) *error = "OpenAL has no loopback device (ALC_SOFT_loopback)";
        return nullptr;
    }
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(
        alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    ALCdevice* device = open ? open(nullptr) : nullptr;
    if (!device || !render) {
        if (error) *error = "cannot open an OpenAL loopback device";
        return nullptr;
    }
    // Stereo floats are what Limiter::Process takes, so the rendered mix can go through it in
    // place. The list ends with 0.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY,
                                 sampleRate,
                                 0};
    ALCcontext* context = alcCreateContext(device, attributes);
    if (!context || !alcMakeContextCurrent(context)) {
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        if (error) *error = "cannot create an OpenAL loopback context";
        return nullptr;
    }
    std::unique_ptr<OpenALDevice> d(new OpenALDevice(device, context));
    d->renderSamples_ = reinterpret_cast<void (*)(ALCdevice*, void*, int)>(render);
    d->sampleRate_ = sampleRate;
    // The limiter delays the output by its look-ahead: with the default 5 ms at 48000 Hz, that is
    // 240 frames.
    d->limiter_ = std::make_unique<Limiter>(sampleRate, kMasterCeiling);
    return d;
#endif
}

void OpenALDevice::RenderSamples(float* out, int frames) {
    // OpenLoopback sets the render function and the limiter together, so this one test covers
    // both. Without a render function, out is left untouched.
    if (!renderSamples_) return;
    renderSamples_(device_, out, frames);
    limiter_->Process(out, frames);
}

OpenALDevice::OpenALDevice(ALCdevice* device, ALCcontext* context)
    : device_(device), context_(context) {
    // OpenAL holds an error until it is read; an old one would end the loop below at its first
    // source.
    alGetError();
    for (; sourceCount_ < VoiceSlots<Voice>::kCapacity; ++sourceCount_) {
        ALuint source = 0;
        alGenSources(1, &source);
        // Running out of sources is not a failure: sourceCount_ stays at the number obtained and
        // becomes the voice limit. If the 33rd request fails, the device works with 32 voices.
        if (alGetError() != AL_NO_ERROR) break;
        // The game scales volume by distance itself; keep OpenAL from panning or attenuating.
        alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(source, AL_POSITION, 0, 0, 0);
        alSourcef(source, AL_ROLLOFF_FACTOR, 0);
        voices_[sourceCount_].source = source;
    }
    buffers_.reserve(64);
}

OpenALDevice::~OpenALDevice() {
    // Releasing the voices detaches their buffers, which OpenAL refuses to delete while a source
    // uses them. The deletions also need the context, so it is dropped after them and before the
    // device closes.
    StopAll();
    for (int i = 0; i < sourceCount_; ++i) alDeleteSources(1, &voices_[i].source);
    for (const CachedBuffer& b : buffers_) alDeleteBuffers(1, &b.buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
}

const char* OpenALDevice::deviceName() const {
    return alcGetString(device_, ALC_DEVICE_SPECIFIER);
}

bool OpenALDevice::Active(const Voice& v) const {
    if (!v.used) return false;
    const ALint state = SourceState(v.source);
    // Paused counts as active, so voices held while the application is in the background keep
    // their slots.
    return state == AL_PLAYING || state == AL_PAUSED;
}

void OpenALDevice::Release(Voice& v) {
    alSourceStop(v.source);
    // Stopping alone leaves the buffer attached; setting 0 detaches it so that DropBuffer can
    // delete it.
    alSourcei(v.source, AL_BUFFER, 0);
    v.used = false;
    v.buffer = 0;
}

unsigned OpenALDevice::BufferFor(const AudioClip& clip) {
    for (std::size_t i = 0; i < buffers_.size(); ++i) {
        if (buffers_[i].clip != &clip) continue;
        // The cache is keyed by address, and a new clip may be allocated where a freed one was. An
        // expired owner exposes that case, and the old buffer is dropped instead of playing the
        // wrong sound.
        if (!buffers_[i].owner.expired()) return buffers_[i].buffer;
        DropBuffer(i);
        break;
    }
    // Clears any earlier error, so the check below speaks only for creating and filling this
    // buffer.
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    const ALenum format = clip.channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    const auto bytes = static_cast<ALsizei>(clip.data().size() * sizeof(std::int16_t));
    alBufferData(buffer, format, clip.data().data(), bytes, clip.sampleRate());
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &buffer);
        Log::Warning("audio clip '{}' could not be given to OpenAL", clip.name());
        // 0 is never the name of a real buffer, so Play can take it as failure. Nothing is cached,
        // and the next Play tries again.
        return 0;
    }
    // The clip must be owned by a shared_ptr: otherwise the weak owner is expired from the start,
    // and the next Update drops the buffer and stops its voice.
    buffers_.push_back({&clip, clip.weak_from_this(), buffer});
    return buffer;
}

void OpenALDevice::DropBuffer(std::size_t index) {
    const unsigned buffer = buffers_[index].buffer;
    for (Voice& v : voices_) {
        if (v.used && v.buffer == buffer) Release(v);
    }
    alDeleteBuffers(1, &buffer);
    // The last entry fills the gap, so order is not kept and indices into buffers_ change with
    // each drop.
    buffers_[index] = std::move(buffers_.back());
    buffers_.pop_back();
}

VoiceId OpenALDevice::Play(const AudioClip& clip, float volume, float pitch, bool loop) {
    if (clip.samples() == 0) return kNoVoice;
    for (int slot = 0; slot < sourceCount_; ++slot) {
        Voice& v = voices_[slot];
        if (Active(v)) continue;
        const unsigned buffer = BufferFor(clip);
        // A failed upload gives up before the slot is claimed, and trying other slots would not
        // help.
        if (buffer == 0) return kNoVoice;
        // Tested after BufferFor, which may already have released this voice while dropping a
        // stale buffer. Otherwise this clears a voice that ran out by itself.
        if (v.used) Release(v);
        const VoiceId id = voices_.Claim(slot);
        v.buffer = buffer;
        alSourcei(v.source, AL_BUFFER, static_cast<ALint>(buffer));
        alSourcef(v.source, AL_GAIN, std::clamp(volume, 0.0f, 1.0f));
        alSourcef(v.source, AL_PITCH, std::clamp(pitch, kMinPitch, kMaxPitch));
        alSourcei(v.source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
        // The source keeps its position from the previous playback, so without this a new clip
        // would inherit the old pan.
        alSource3f(v.source, AL_POSITION, 0, 0, -1);
        alSourcePlay(v.source);
        // A clip started while the device is paused waits at its beginning, in the state that
        // SetPaused(false) looks for.
        if (paused_) alSourcePause(v.source);
        return id;
    }
    return kNoVoice;
}

void OpenALDevice::Stop(VoiceId voice) {
    if (Voice* v = voices_.Find(voice)) Release(*v);
}

bool OpenALDevice::IsPlaying(VoiceId voice) const {
    const Voice* v = voices_.Find(voice);
    // Finding the voice is not enough, because a clip that ended by itself can still have its slot
    // marked used.
    return v && Active(*v);
}

void OpenALDevice::SetVolume(VoiceId voice, float volume) {
    if (Voice* v = voices_.Find(voice))
        alSourcef(v->source, AL_GAIN, std::clamp(volume, 0.0f, 1.0f));
}

void OpenALDevice::SetPitch(VoiceId voice, float pitch) {
    if (Voice* v = voices_.Find(voice))
        alSourcef(v->source, AL_PITCH, std::clamp(pitch, kMinPitch, kMaxPitch));
}

void OpenALDevice::SetLoop(VoiceId voice, bool loop) {
    if (Voice* v = voices_.Find(voice)) alSourcei(v->source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

void OpenALDevice::SetPan(VoiceId voice, float pan) {
    // A direction on the listener's front half circle: OpenAL Soft pans a mono clip there at
    // constant power, and with no rolloff the distance changes nothing.
    const float p = std::clamp(pan, -1.0f, 1.0f);
    // Pan 0.6 gives x 0.6 and z -0.8, a point at distance 1; pan 1 gives z 0, fully to the right.
    // The clamp keeps the square root's argument from going negative.
    if (Voice* v = voices_.Find(voice))
        alSource3f(v->source, AL_POSITION, p, 0, -std::sqrt(1.0f - p * p));
}

void OpenALDevice::Update(float) {
    // Clips freed without Unload: give their buffers back.
    for (std::size_t i = buffers_.size(); i-- > 0;) {
        // Going backwards matters: DropBuffer moves the last entry into this place, and that entry
        // has already been checked.
        if (buffers_[i].owner.expired()) DropBuffer(i);
    }
}

void OpenALDevice::Unload(const AudioClip& clip) {
    for (std::size_t i = 0; i < buffers_.size(); ++i) {
        if (buffers_[i].clip == &clip) {
            DropBuffer(i);
            // BufferFor keeps at most one entry per clip, so the search can end here.
            return;
        }
    }
}

void OpenALDevice::StopAll() {
    for (int i = 0; i < sourceCount_; ++i) {
        if (voices_[i].used) Release(voices_[i]);
    }
}

void OpenALDevice::SetPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    for (int i = 0; i < sourceCount_; ++i) {
        const Voice& v = voices_[i];
        if (!v.used) continue;
        const ALint state = SourceState(v.source);
        if (paused && state == AL_PLAYING) alSourcePause(v.source);
        // Only paused sources are resumed; playing a stopped one would start a finished clip again
        // from its beginning.
        if (!paused && state == AL_PAUSED) alSourcePlay(v.source);
    }
}

void OpenALDevice::SetMasterVolume(float volume) {
    master_ = std::clamp(volume, 0.0f, 1.0f);
    // The listener's gain scales the whole mix, so each source keeps its own volume.
    alListenerf(AL_GAIN, master_);
}

int OpenALDevice::playingCount() const {
    int count = 0;
    // Counting used flags instead would include voices whose clips have already run out.
    for (int i = 0; i < sourceCount_; ++i) count += Active(voices_[i]) ? 1 : 0;
    return count;
}

}  // namespace engine
