#pragma once
// Writes a video file through FFmpeg's libraries: pictures as the renderer reads them back and
// the sound's mix, encoded for the container the file's extension names (.webm: VP8 and Opus,
// .mp4: H.264 and AAC) and interleaved by time. The trailer is written by Finish (or, failing
// that, when the encoder goes), so a run that ends any way at all leaves a playable file.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/capture/CaptureSettings.h"

namespace engine {

class VideoEncoder {
  public:
    // Creates the file. Null with `error` when the extension names no container this build can
    // write, an encoder is missing or the file cannot be written.
    static std::unique_ptr<VideoEncoder> Open(const CaptureSettings& settings, std::string& error);
    ~VideoEncoder();
    VideoEncoder(const VideoEncoder&) = delete;
    VideoEncoder& operator=(const VideoEncoder&) = delete;

    // One picture, RGBA8 rows bottom first (as glReadPixels gives them), scaled to the capture
    // size when it is another.
    bool WriteVideoFrame(const std::uint8_t* rgba, int width, int height, std::string& error);
    // The sound that goes with the pictures so far: interleaved stereo floats.
    bool WriteAudio(const float* samples, int frames, std::string& error);
    // Drains the encoders and writes the trailer; later writes fail.
    bool Finish(std::string& error);

    std::int64_t framesWritten() const;
    const char* videoCodecName() const;
    const char* audioCodecName() const;
    const CaptureSettings& settings() const;

  private:
    struct State;
    explicit VideoEncoder(std::unique_ptr<State> state);
    std::unique_ptr<State> s_;
};

}  // namespace engine
