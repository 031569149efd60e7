#pragma once
// Films the run: after each frame is drawn it reads the picture back (a frame late, so the read
// never stalls) and pulls exactly one frame's worth of sound from the loopback device, and hands
// both to the encoder. The frames must advance by 1/fps each for the two to stay together (the
// application runs the loop on that fixed step while capturing).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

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
    const VideoEncoder& encoder() const { return *encoder_; }

    // After every picture written, with the count so far.
    void SetProgressObserver(std::function<void(std::int64_t frames)> observer) {
        observer_ = std::move(observer);
    }

  private:
    bool WritePicture(const GlFrameReadback::Picture& picture);
    void Fail(std::string error);

    std::unique_ptr<VideoEncoder> encoder_;
    OpenALDevice& audio_;
    const DesktopWindow& window_;
    GlFrameReadback readback_;
    std::vector<float> sound_;  // one frame of the mix, interleaved stereo
    int samplesPerFrame_ = 0;
    std::string error_;
    bool finished_ = false;
    std::function<void(std::int64_t)> observer_;
};

}  // namespace engine
