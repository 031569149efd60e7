/*
 * Turns sound files or generated samples into shared clips. LoadFile checks the extension, reads
 * the file whole and hands the bytes to the matching decoder, while FromSamples validates the
 * format before it builds a clip. Failed loads return an error text instead of throwing it.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <iterator>

#include "engine/core/FileRead.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

std::string LowerExtension(const std::filesystem::path& path) {
    std::string ext = path.extension().string();
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char can hold for non-ASCII bytes.
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext;
}

// A sound file of the game is a few hundred kilobytes; the cap keeps a stray file from being read
// whole into memory.
constexpr std::size_t kMaxAudioFileBytes = 64u << 20;

// On failure `out` is left untouched; a file over the cap counts as a failure.
bool ReadBytes(const std::string& path, std::vector<std::uint8_t>& out) {
    std::string text;
    if (ReadWholeFile(path, kMaxAudioFileBytes, text) != FileReadStatus::Ok) return false;
    out.assign(text.begin(), text.end());
    return true;
}

}  // namespace

AudioClip::AudioClip(Key, std::string name, int sampleRate, int channels,
                     std::vector<std::int16_t> data)
    : name_(std::move(name)),
      sampleRate_(sampleRate),
      channels_(channels),
      data_(std::move(data)) {}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, int sampleRate, int channels,
                                                  std::vector<std::int16_t> data) {
    // The channel test comes first, so the remainder is never taken by zero. Five stereo samples
    // leave a remainder of 1 and are refused; an empty clip passes.
    if (sampleRate <= 0 || (channels != 1 && channels != 2) ||
        data.size() % static_cast<std::size_t>(channels) != 0) {
        Log::Error("audio clip '{}': bad format (rate {}, {} channels, {} samples)", name,
                   sampleRate, channels, data.size());
        return nullptr;
    }
    return std::make_shared<AudioClip>(Key{}, std::move(name), sampleRate, channels,
                                       std::move(data));
}

ClipLoad AudioClip::LoadFile(const std::string& path) {
    const std::filesystem::path fsPath(path);
    const std::string ext = LowerExtension(fsPath);
    if (ext != ".wav" && ext != ".ogg") {
        return {nullptr, "unsupported audio file '" + path + "': expected .wav or .ogg"};
    }
    std::vector<std::uint8_t> bytes;
    if (!ReadBytes(path, bytes)) return {nullptr, "cannot open audio file '" + path + "'"};
    ClipLoad load = ext == ".wav" ? LoadWav(path, bytes) : LoadOgg(path, bytes);
    // The decoder got the full path as the name so its errors show it; a loaded clip then takes
    // the stem, so "sfx/Hit.WAV" is called "Hit".
    if (load.clip) load.clip->SetName(fsPath.stem().string());
    return load;
}

}  // namespace engine
