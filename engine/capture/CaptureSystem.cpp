#include "engine/capture/CaptureSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/OpenALDevice.h"
#include "engine/capture/VideoEncoder.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/host/DesktopWindow.h"

namespace engine {

namespace {
// A step that ends this close before a video frame's time still reaches it: the steps are float
// seconds, and 1/fps is not exact in a float.
constexpr double kFrameSlack = 1e-3;
// The mix is pulled in stretches of at most this many seconds (a frame's step is capped at 1/3 s).
constexpr double kSoundChunkSeconds = 0.25;
}  // namespace

CaptureSystem::CaptureSystem(std::unique_ptr<VideoEncoder> encoder, OpenALDevice& audio,
                             const DesktopWindow& window)
    : encoder_(std::move(encoder)), audio_(audio), window_(window) {
    const int rate = encoder_.encoder().settings().sampleRate;
    sound_.resize(size_t(rate * kSoundChunkSeconds) * 2);
}

CaptureSystem::~CaptureSystem() {
    std::string ignored;
    Finish(ignored);
}

std::int64_t CaptureSystem::framesWritten() const {
    return encoder_.framesWritten();
}

void CaptureSystem::Fail(std::string error) {
    Log::Error("capture: {}", error);
    error_ = std::move(error);
    Application::Quit();
}

bool CaptureSystem::WritePicture(const GlFrameReadback::Picture& picture, std::int64_t copies) {
    if (!picture) return true;
    for (std::int64_t i = 0; i < copies; ++i) {
        std::string error;
        if (!encoder_.WriteVideoFrame(picture.rgba, picture.width, picture.height, error)) {
            Fail(std::move(error));
            return false;
        }
    }
    if (observer_ && copies > 0) observer_(encoder_.framesWritten());
    return true;
}

void CaptureSystem::WriteSound(std::int64_t samples) {
    const auto chunk = std::int64_t(sound_.size() / 2);
    while (samples > 0 && !failed()) {
        const int n = int(std::min(samples, chunk));
        audio_.RenderSamples(sound_.data(), n);
        if (std::string error; !encoder_.WriteAudio(sound_.data(), n, error))
            Fail(std::move(error));
        samples -= n;
        samplesDone_ += n;
    }
}

void CaptureSystem::Render() {
    if (finished_ || failed()) return;
    const CaptureSettings& s = encoder().settings();
    elapsed_ += Time::unscaledDeltaTime();
    const auto reached = std::int64_t(std::floor(elapsed_ * s.fps + kFrameSlack));
    const std::int64_t copies = reached - picturesDue_;
    picturesDue_ = reached;
    // A resized window: the frame before is taken out at its own size before the buffers change.
    const int w = window_.width(), h = window_.height();
    if ((w != width_ || h != height_) && !WritePicture(readback_.Flush(), pendingCopies_)) return;
    width_ = w, height_ = h;
    // The picture read now is the frame before's; this frame's waits in the driver for the next.
    if (!WritePicture(readback_.Read(w, h), pendingCopies_)) return;
    pendingCopies_ = copies;
    // The sound of this very frame: the voices it started have been given to the device.
    WriteSound(std::llround(elapsed_ * s.sampleRate) - samplesDone_);
}

bool CaptureSystem::Finish(std::string& error) {
    if (!finished_) {
        finished_ = true;
        if (!failed()) WritePicture(readback_.Flush(), pendingCopies_);
        if (std::string e; !encoder_.Finish(e) && !failed()) error_ = std::move(e);
    }
    error = error_;
    return error_.empty();
}

}  // namespace engine
