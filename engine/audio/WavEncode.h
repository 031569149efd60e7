/*
 * Writes a 44-byte header and then the samples into one buffer sized up front, with `put` laying
 * down each number low byte first whatever the host's byte order.
 */
#pragma once
// Builds a 16-bit PCM WAV file image. Header-only so the sound generator can use it without
// linking the engine.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace engine {

inline std::vector<std::uint8_t> EncodeWav16(int sampleRate, int channels,
                                             std::span<const std::int16_t> samples) {
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    // The header is 12 bytes of RIFF, 24 of format chunk and 8 of data chunk head.
    std::vector<std::uint8_t> out(44 + dataBytes);
    std::size_t at = 0;
    auto put = [&out, &at](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out[at++] = static_cast<std::uint8_t>(v >> (8 * i));
    };
    auto tag = [&put](const char* t) {
        put(static_cast<std::uint32_t>(t[0]) | static_cast<std::uint32_t>(t[1]) << 8 |
                static_cast<std::uint32_t>(t[2]) << 16 | static_cast<std::uint32_t>(t[3]) << 24,
            4);
    };
    const auto rate = static_cast<std::uint32_t>(sampleRate);
    const auto ch = static_cast<std::uint32_t>(channels);
    tag("RIFF");
    // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36.
    put(36 + dataBytes, 4);
    tag("WAVE");
    tag("fmt ");
    put(16, 4);
    put(1, 2);  // PCM
    put(ch, 2);
    put(rate, 4);
    // Bytes per second, then bytes per sample frame: 44100 Hz stereo gives 176400 and 4.
    put(rate * ch * 2, 4);
    put(ch * 2, 2);
    put(16, 2);
    tag("data");
    put(dataBytes, 4);
    for (std::int16_t s : samples) put(static_cast<std::uint16_t>(s), 2);
    return out;
}

}  // namespace engine
