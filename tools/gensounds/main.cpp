// bb_gensounds OUTPUT_DIR: writes the game's synthesised effects as 16-bit mono WAV files.
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/audio/WavEncode.h"
#include "tools/gensounds/Sounds.h"

namespace {

bool Write(const std::filesystem::path& dir, const gensounds::Sound& sound) {
    const std::vector<std::int16_t> pcm = gensounds::ToPcm16(sound.samples);
    const std::vector<std::uint8_t> wav = engine::EncodeWav16(gensounds::kRate, 1, pcm);
    const std::filesystem::path path = dir / (sound.name + ".wav");
    // Binary mode matters on Windows, where text mode would turn each 0x0A byte in the samples
    // into two bytes.
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
    // A failed open also ends up here, since it leaves the stream in a failed state and the write
    // then does nothing.
    if (out) return true;
    std::fprintf(stderr, "bb_gensounds: cannot write %s\n", path.string().c_str());
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    // argc counts the program's own name, so 2 means exactly one argument; bad usage exits with 2,
    // later failures with 1.
    if (argc != 2) {
        std::fprintf(stderr, "usage: bb_gensounds OUTPUT_DIR\n");
        return 2;
    }
    const std::filesystem::path dir(argv[1]);
    std::error_code ec;
    // A directory that already exists sets no error, so a rerun replaces the files of the same
    // names.
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "bb_gensounds: cannot create %s: %s\n", argv[1], ec.message().c_str());
        return 1;
    }
    std::vector<gensounds::Sound> sounds = gensounds::MakeEffects();
    for (const gensounds::Sound& s : sounds) {
        // The first failure ends the run, leaving the files already written in place.
        if (!Write(dir, s)) return 1;
    }
    return 0;
}
