#pragma once
// Runs a VideoEncoder beside the frame loop: a picture handed over is copied into one of a few
// slots and the call returns, while a thread of its own converts, encodes and writes it. So the
// next frame is simulated and drawn while the last one is encoded. A caller that gets ahead of
// the encoder by every slot waits for one to free.
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {

class VideoEncoder;

class EncoderThread {
  public:
    explicit EncoderThread(std::unique_ptr<VideoEncoder> encoder);
    ~EncoderThread();
    EncoderThread(const EncoderThread&) = delete;
    EncoderThread& operator=(const EncoderThread&) = delete;

    // As VideoEncoder's; a fault of the encoder's thread comes back from the next call.
    bool WriteVideoFrame(const std::uint8_t* rgba, int width, int height, std::string& error);
    bool WriteAudio(const float* samples, int frames, std::string& error);
    // Encodes what is queued, then finishes the file.
    bool Finish(std::string& error);

    // Pictures handed over so far.
    std::int64_t framesWritten() const { return frames_; }
    // For its settings and codec names, which do not change.
    const VideoEncoder& encoder() const { return *encoder_; }

  private:
    struct Slot {
        std::vector<std::uint8_t> rgba;
        int width = 0, height = 0;
    };
    static constexpr int kSlots = 3;

    void Run();
    bool Failed(std::string& error);

    std::unique_ptr<VideoEncoder> encoder_;
    Slot slots_[kSlots];
    std::vector<float> sound_;   // the mix handed over and not yet taken (interleaved stereo)
    std::vector<float> taking_;  // the encoder thread's turn of it
    int first_ = 0;              // the oldest queued picture
    int queued_ = 0;
    bool stopping_ = false;
    std::string error_;  // the encoder thread's first fault
    std::mutex mutex_;
    std::condition_variable work_;
    std::condition_variable room_;
    std::int64_t frames_ = 0;
    bool finished_ = false;
    std::thread thread_;
};

}  // namespace engine
