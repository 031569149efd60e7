#pragma once
// A sound held in memory as interleaved 16-bit samples, ready for any device to play. Clips are
// always owned by a shared_ptr so a device can tell a live clip from one that has gone away.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

class AudioClip;

// Either a clip or an error naming what could not be read.
struct ClipLoad {
    std::shared_ptr<AudioClip> clip;
    std::string error;
    explicit operator bool() const { return clip != nullptr; }
};

class AudioClip : public std::enable_shared_from_this<AudioClip> {
    struct Key {};

  public:
    AudioClip(Key, std::string name, int sampleRate, int channels, std::vector<std::int16_t> data);
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    // Generated sound. Null (and an error in the log) for a rate <= 0, channels other than 1 or 2,
    // or a sample count that does not divide by the channel count.
    static std::shared_ptr<AudioClip> FromSamples(std::string name, int sampleRate, int channels,
                                                  std::vector<std::int16_t> data);
    // By extension (.wav or .ogg, any case); the clip is named after the file's stem.
    static ClipLoad LoadFile(const std::string& path);
    // From bytes already in memory; `name` names the clip and appears in errors.
    static ClipLoad LoadWav(std::string name, std::span<const std::uint8_t> bytes);
    static ClipLoad LoadOgg(std::string name, std::span<const std::uint8_t> bytes);

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    int sampleRate() const { return sampleRate_; }
    int channels() const { return channels_; }
    // Sample frames: samples per channel.
    std::size_t samples() const { return data_.size() / static_cast<std::size_t>(channels_); }
    // Seconds at pitch 1.
    float length() const { return static_cast<float>(samples()) / static_cast<float>(sampleRate_); }
    const std::vector<std::int16_t>& data() const { return data_; }

  private:
    std::string name_;
    int sampleRate_;
    int channels_;
    std::vector<std::int16_t> data_;
};

}  // namespace engine
