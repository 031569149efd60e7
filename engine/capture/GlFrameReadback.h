#pragma once
// Reads finished frames back from the current GL context without waiting for them: each frame is
// copied into one of two pixel buffers, and the one filled a frame earlier, whose copy has had a
// whole frame to complete, is handed out. So the picture a call returns is the frame before.
#include <cstdint>

namespace engine {

class GlFrameReadback {
  public:
    GlFrameReadback() = default;
    ~GlFrameReadback();
    GlFrameReadback(const GlFrameReadback&) = delete;
    GlFrameReadback& operator=(const GlFrameReadback&) = delete;

    // RGBA8 rows, bottom first, valid until the next call.
    struct Picture {
        const std::uint8_t* rgba = nullptr;
        int width = 0;
        int height = 0;
        explicit operator bool() const { return rgba != nullptr; }
    };

    // Starts the copy of the frame just drawn (width x height of the default framebuffer) and
    // returns the previous one (none on the first call).
    Picture Read(int width, int height);
    // Returns the last frame started and starts nothing (the end of a capture).
    Picture Flush();

  private:
    Picture Map(int index);
    void Unmap();
    void Resize(int width, int height);

    unsigned buffers_[2] = {0, 0};
    int width_[2] = {0, 0};
    int height_[2] = {0, 0};
    bool pending_[2] = {false, false};
    int next_ = 0;     // the buffer the next frame goes into
    int mapped_ = -1;  // the buffer whose memory the last Picture points at
    int allocatedWidth_ = 0, allocatedHeight_ = 0;
};

}  // namespace engine
