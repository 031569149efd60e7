// WAV decoding through SDL, which reads PCM, float and ADPCM variants; everything is converted to
// signed 16-bit at the file's own rate.
#include <SDL_audio.h>
#include <SDL_error.h>
#include <SDL_rwops.h>

#include <cstring>

#include "engine/audio/AudioClip.h"

namespace engine {

namespace {

ClipLoad Fail(const std::string& name, const char* what) {
    return {nullptr, "cannot read WAV '" + name + "': " + what};
}

// Converts in place to S16 with at most two channels; false with SDL's error on failure.
bool ConvertToS16(const SDL_AudioSpec& spec, Uint8* in, Uint32 inLength, int outChannels,
                  std::vector<std::int16_t>& out) {
    SDL_AudioCVT cvt;
    // The rate is the same on both sides, so only sample format and channel count can change. SDL
    // returns a negative value on failure, 0 when the data already fits and 1 when a conversion is
    // needed.
    const int built = SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_S16SYS,
                                        static_cast<Uint8>(outChannels), spec.freq);
    if (built < 0) return false;
    // SDL converts inside this one buffer, so it must hold the largest intermediate stage and not
    // just the input: 1000 input bytes with a len_mult of 2 need 2000.
    std::vector<Uint8> work(static_cast<std::size_t>(inLength) *
                            static_cast<std::size_t>(cvt.len_mult));
    std::memcpy(work.data(), in, inLength);
    cvt.buf = work.data();
    cvt.len = static_cast<int>(inLength);
    if (built > 0 && SDL_ConvertAudio(&cvt) < 0) return false;
    // Without a conversion SDL_ConvertAudio never runs and len_cvt says nothing useful, so the
    // input length stands.
    const std::size_t bytes = built > 0 ? static_cast<std::size_t>(cvt.len_cvt) : inLength;
    out.resize(bytes / sizeof(std::int16_t));
    std::memcpy(out.data(), work.data(), out.size() * sizeof(std::int16_t));
    return true;
}

}  // namespace

ClipLoad AudioClip::LoadWav(std::string name, std::span<const std::uint8_t> bytes) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) return Fail(name, SDL_GetError());
    SDL_AudioSpec spec;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    // The 1 hands the stream to SDL, which closes it on success and on failure alike, so no path
    // here closes it.
    if (!SDL_LoadWAV_RW(rw, 1, &spec, &buffer, &length)) return Fail(name, SDL_GetError());

    // Mono stays mono; anything wider is mixed to stereo.
    const int channels = spec.channels >= 2 ? 2 : 1;
    std::vector<std::int16_t> data;
    const bool converted = ConvertToS16(spec, buffer, length, channels, data);
    SDL_FreeWAV(buffer);
    if (!converted) return Fail(name, SDL_GetError());
    // Drops a trailing partial frame: 7 stereo samples become 6, while mono data is never
    // shortened.
    data.resize(data.size() - data.size() % static_cast<std::size_t>(channels));
    // Built ahead of its use because the next line moves the name away.
    ClipLoad failed = Fail(name, "unsupported sample format");
    auto clip = FromSamples(std::move(name), spec.freq, channels, std::move(data));
    return clip ? ClipLoad{clip, {}} : failed;
}

}  // namespace engine
