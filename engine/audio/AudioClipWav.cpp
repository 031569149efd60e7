// WAV decoding through SDL, which reads PCM, float and ADPCM variants; everything is converted to
// signed 16-bit at the file's own rate.
#include <SDL_audio.h>
#include <SDL_error.h>
#include <SDL_rwops.h>

#include <cstdint>
#include <cstring>
#include <string>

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
    const int built = SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_S16SYS,
                                        static_cast<Uint8>(outChannels), spec.freq);
    if (built < 0) return false;
    std::vector<Uint8> work(static_cast<std::size_t>(inLength) *
                            static_cast<std::size_t>(cvt.len_mult));
    std::memcpy(work.data(), in, inLength);
    cvt.buf = work.data();
    cvt.len = static_cast<int>(inLength);
    if (built > 0 && SDL_ConvertAudio(&cvt) < 0) return false;
    const std::size_t bytes = built > 0 ? static_cast<std::size_t>(cvt.len_cvt) : inLength;
    out.resize(bytes / sizeof(std::int16_t));
    std::memcpy(out.data(), work.data(), out.size() * sizeof(std::int16_t));
    return true;
}

std::uint32_t ReadLe32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

std::uint16_t ReadLe16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

// The compressed formats decode in blocks of a stated number of samples: a block of none would
// leave the decoder nothing to make (and SDL then hands back no buffer at all).
std::string CheckFormat(std::span<const std::uint8_t> fmt) {
    constexpr std::uint16_t kMsAdpcm = 0x0002, kImaAdpcm = 0x0011;
    if (fmt.size() < 2) return {};
    const std::uint16_t format = ReadLe16(fmt.data());
    if (format != kMsAdpcm && format != kImaAdpcm) return {};
    if (fmt.size() < 20) return "the ADPCM format chunk is too short";
    if (ReadLe16(fmt.data() + 12) == 0) return "ADPCM blocks of 0 bytes";
    if (ReadLe16(fmt.data() + 18) == 0) return "ADPCM blocks of 0 samples";
    return {};
}

// Walks the RIFF chunks before the decoder sees them: a chunk that claims more bytes than the file
// holds would have the decoder allocate what it claims (up to 4 GB), and a data chunk without
// samples leaves nothing to convert. Returns what is wrong, or "".
std::string CheckChunks(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return "not a RIFF WAVE file";
    bool samples = false;
    std::size_t at = 12;
    while (bytes.size() - at >= 8) {
        const std::string id(reinterpret_cast<const char*>(bytes.data() + at), 4);
        const std::uint64_t size = ReadLe32(bytes.data() + at + 4);
        const std::size_t left = bytes.size() - at - 8;
        if (size > left)
            return "the \"" + id + "\" chunk claims " + std::to_string(size) +
                   " bytes where the file has " + std::to_string(left) + " left";
        if (id == "data") samples = samples || size > 0;
        if (id == "fmt ")
            if (std::string wrong = CheckFormat(bytes.subspan(at + 8, size)); !wrong.empty())
                return wrong;
        at += 8 + static_cast<std::size_t>(size) + (size & 1);  // chunks are padded to even sizes
        if (at > bytes.size()) break;                           // a last pad byte may be missing
    }
    return samples ? "" : "no samples in the file";
}

}  // namespace

ClipLoad AudioClip::LoadWav(std::string name, std::span<const std::uint8_t> bytes) {
    if (const std::string wrong = CheckChunks(bytes); !wrong.empty())
        return Fail(name, wrong.c_str());
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) return Fail(name, SDL_GetError());
    SDL_AudioSpec spec;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV_RW(rw, 1, &spec, &buffer, &length)) return Fail(name, SDL_GetError());
    if (!buffer || length == 0) {
        SDL_FreeWAV(buffer);
        return Fail(name, "no samples in the file");
    }

    const int channels = spec.channels >= 2 ? 2 : 1;
    std::vector<std::int16_t> data;
    const bool converted = ConvertToS16(spec, buffer, length, channels, data);
    SDL_FreeWAV(buffer);
    if (!converted) return Fail(name, SDL_GetError());
    data.resize(data.size() - data.size() % static_cast<std::size_t>(channels));
    ClipLoad failed = Fail(name, "unsupported sample format");
    auto clip = FromSamples(std::move(name), spec.freq, channels, std::move(data));
    return clip ? ClipLoad{clip, {}} : failed;
}

}  // namespace engine
