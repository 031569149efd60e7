#include <epoxy/gl.h>

#include "engine/capture/GlFrameReadback.h"

namespace engine {

GlFrameReadback::~GlFrameReadback() {
    Unmap();
    if (buffers_[0]) glDeleteBuffers(2, buffers_);
}

void GlFrameReadback::Resize(int width, int height) {
    if (width == allocatedWidth_ && height == allocatedHeight_) return;
    if (!buffers_[0]) glGenBuffers(2, buffers_);
    const auto bytes = GLsizeiptr(width) * GLsizeiptr(height) * 4;
    for (unsigned buffer : buffers_) {
        glBindBuffer(GL_PIXEL_PACK_BUFFER, buffer);
        glBufferData(GL_PIXEL_PACK_BUFFER, bytes, nullptr, GL_STREAM_READ);
    }
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    allocatedWidth_ = width;
    allocatedHeight_ = height;
}

void GlFrameReadback::Unmap() {
    if (mapped_ < 0) return;
    glBindBuffer(GL_PIXEL_PACK_BUFFER, buffers_[mapped_]);
    glUnmapBuffer(GL_PIXEL_PACK_BUFFER);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    mapped_ = -1;
}

GlFrameReadback::Picture GlFrameReadback::Map(int index) {
    if (!pending_[index]) return {};
    pending_[index] = false;
    glBindBuffer(GL_PIXEL_PACK_BUFFER, buffers_[index]);
    const auto bytes = GLsizeiptr(width_[index]) * GLsizeiptr(height_[index]) * 4;
    const void* data = glMapBufferRange(GL_PIXEL_PACK_BUFFER, 0, bytes, GL_MAP_READ_BIT);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    if (!data) return {};
    mapped_ = index;
    return {static_cast<const std::uint8_t*>(data), width_[index], height_[index]};
}

GlFrameReadback::Picture GlFrameReadback::Read(int width, int height) {
    Unmap();
    // A resized window: the frame still waiting in the old buffers is dropped with them.
    if (width != allocatedWidth_ || height != allocatedHeight_) pending_[0] = pending_[1] = false;
    Resize(width, height);
    const int index = next_;
    // Faults left over from the drawing are not this read's (a lost context repeats its own).
    for (int i = 0; i < 8 && glGetError() != GL_NO_ERROR; ++i) {
    }
    next_ = 1 - next_;
    glBindBuffer(GL_PIXEL_PACK_BUFFER, buffers_[index]);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // With a pack buffer bound the read returns at once and the copy goes on in the driver.
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    width_[index] = width;
    height_[index] = height;
    pending_[index] = glGetError() == GL_NO_ERROR;
    return Map(next_);
}

GlFrameReadback::Picture GlFrameReadback::Flush() {
    Unmap();
    // The last frame started is the one before `next_`.
    return Map(1 - next_);
}

}  // namespace engine
