#pragma once
// Films the run: after each frame is drawn it reads the picture back (a frame late, so the read
// never stalls) and pulls the frame's sound from the loopback device, and hands both to the
// encoder, which works on a thread of its own meanwhile. Both follow the run's unscaled time: a
// frame's picture fills the video frames whose time it reached (none, one or several when the steps
// are not 1/fps, as in a replay of a desktop run) and its sound is as long as its step. On steps of
// exactly 1/fps (what the application runs while capturing) every frame is one picture and
// sampleRate/fps samples.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/capture/EncoderThread.h"
#include "engine/capture/GlFrameReadback.h"
#include "engine/core/RuntimeSystem.h"

namespace engine {

class DesktopWindow;
class OpenALDevice;
class VideoEncoder;

class CaptureSystem final : public RuntimeSystem {
  public:
    // `audio` is a loopback device (the runtime's audio system plays through it); the window
    // gives the size of the frames to read. Both outlive the system.
    CaptureSystem(std::unique_ptr<VideoEncoder> encoder, OpenALDevice& audio,
                  const DesktopWindow& window);
    ~CaptureSystem() override;

    void Render() override;

    // Writes the last picture and the trailer. False with the first fault of the capture.
    bool Finish(std::string& error);
    // A fault while encoding stops the frame loop; this says what it was.
    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }
    std::int64_t framesWritten() const;
    const VideoEncoder& encoder() const { return encoder_.encoder(); }

    // After every picture written, with the count so far.
    void SetProgressObserver(std::function<void(std::int64_t frames)> observer) {
        observer_ = std::move(observer);
    }

  private:
    bool WritePicture(const GlFrameReadback::Picture& picture, std::int64_t copies);
    void WriteSound(std::int64_t samples);
    void Fail(std::string error);

    EncoderThread encoder_;
    OpenALDevice& audio_;
    const DesktopWindow& window_;
    GlFrameReadback readback_;
    std::vector<float> sound_;  // a stretch of the mix, interleaved stereo
    double elapsed_ = 0;        // unscaled seconds of the run so far
    std::int64_t picturesDue_ = 0;
    std::int64_t pendingCopies_ = 0;  // video frames the picture being read back fills
    std::int64_t samplesDone_ = 0;
    int width_ = 0, height_ = 0;  // the frames read back
    std::string error_;
    bool finished_ = false;
    std::function<void(std::int64_t)> observer_;
};

}  // namespace engine
