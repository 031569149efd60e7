#pragma once
// What a video capture writes: the file (its extension picks the container and codecs), the
// picture size and rate, and the sound's sample rate.
#include <cctype>
#include <string>
#include <string_view>

namespace engine {

enum class VideoContainer { None, WebM, Mp4 };

// By the file's extension (".webm", ".mp4", any case); None for anything else.
inline VideoContainer ContainerForPath(std::string_view path) {
    const size_t dot = path.rfind('.');
    if (dot == std::string_view::npos || path.find('/', dot) != std::string_view::npos)
        return VideoContainer::None;
    std::string ext(path.substr(dot + 1));
    for (char& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
    if (ext == "webm") return VideoContainer::WebM;
    if (ext == "mp4") return VideoContainer::Mp4;
    return VideoContainer::None;
}

struct CaptureSettings {
    std::string path;
    int width = 1280;
    int height = 720;
    int fps = 30;
    // 48 kHz divides into whole samples per frame at 30 and 60 fps, and is what Opus takes.
    int sampleRate = 48000;
};

// Capture sizes are even (the encoders' 4:2:0 pictures halve both sides) and at most this.
inline constexpr int kMaxCaptureWidth = 3840;
inline constexpr int kMaxCaptureHeight = 2160;

}  // namespace engine
