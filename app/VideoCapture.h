#pragma once
// A run filmed to a video file (--capture): the loopback sound device the runtime's audio plays
// through, the capture system after the window's drawing, the progress line, and the file's end
// however the run ends (its time or frames, the script's end, the window closed).
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>

#include "app/AppOptions.h"
#include "app/CaptureProgress.h"

namespace engine {
class AudioDevice;
class CaptureSystem;
class DesktopWindow;
class OpenALDevice;
class Runtime;
class VideoEncoder;
}  // namespace engine

namespace bladebolt {

class VideoCapture {
  public:
    // Creates the file at the asked size (or the window's) and the sound device. Null with
    // `error` when the file cannot be written or the machine cannot encode or mix.
    static std::unique_ptr<VideoCapture> Open(const AppOptions& options, int windowWidth,
                                              int windowHeight, std::string& error);
    ~VideoCapture();
    VideoCapture(const VideoCapture&) = delete;
    VideoCapture& operator=(const VideoCapture&) = delete;

    // The device the audio system must play through (handed over once).
    std::unique_ptr<engine::AudioDevice> TakeAudioDevice();
    // Joins the runtime's frames after the window's drawing.
    void Attach(engine::Runtime& rt, const engine::DesktopWindow& window);
    // Seconds each frame must advance by.
    float frameSeconds() const { return 1.0f / float(fps_); }
    // A replay's length in its own frames and where it is, for the progress line.
    void FollowRun(std::int64_t total, std::function<std::int64_t()> current) {
        progress_.FollowRun(total, std::move(current));
    }

    // Ends the file and prints the summary, or the fault on `err`. 0, or 1 when it failed.
    int Finish(std::ostream& err);

  private:
    VideoCapture(std::unique_ptr<engine::VideoEncoder> encoder,
                 std::unique_ptr<engine::OpenALDevice> audio, const AppOptions& options);

    std::unique_ptr<engine::VideoEncoder> encoder_;  // until the capture system takes it
    std::unique_ptr<engine::OpenALDevice> ownedAudio_;
    engine::OpenALDevice* audio_ = nullptr;
    engine::CaptureSystem* system_ = nullptr;
    std::string path_;
    int fps_ = 30;
    CaptureProgress progress_;
};

}  // namespace bladebolt
