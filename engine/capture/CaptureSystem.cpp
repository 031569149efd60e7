#include "engine/capture/CaptureSystem.h"

#include "engine/audio/OpenALDevice.h"
#include "engine/capture/VideoEncoder.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/platform/DesktopWindow.h"

namespace engine {

CaptureSystem::CaptureSystem(std::unique_ptr<VideoEncoder> encoder, OpenALDevice& audio,
                             const DesktopWindow& window)
    : encoder_(std::move(encoder)), audio_(audio), window_(window) {
    const CaptureSettings& s = encoder_->settings();
    samplesPerFrame_ = s.sampleRate / s.fps;
    sound_.resize(size_t(samplesPerFrame_) * 2);
}

CaptureSystem::~CaptureSystem() {
    std::string ignored;
    Finish(ignored);
}

std::int64_t CaptureSystem::framesWritten() const {
    return encoder_->framesWritten();
}

void CaptureSystem::Fail(std::string error) {
    Log::Error("capture: {}", error);
    error_ = std::move(error);
    Application::Quit();
}

bool CaptureSystem::WritePicture(const GlFrameReadback::Picture& picture) {
    if (!picture) return true;
    std::string error;
    if (!encoder_->WriteVideoFrame(picture.rgba, picture.width, picture.height, error)) {
        Fail(std::move(error));
        return false;
    }
    if (observer_) observer_(encoder_->framesWritten());
    return true;
}

void CaptureSystem::Render() {
    if (finished_ || failed()) return;
    if (!WritePicture(readback_.Read(window_.width(), window_.height()))) return;
    // The sound of this very frame: the voices it started have been given to the device.
    audio_.RenderSamples(sound_.data(), samplesPerFrame_);
    if (std::string error; !encoder_->WriteAudio(sound_.data(), samplesPerFrame_, error))
        Fail(std::move(error));
}

bool CaptureSystem::Finish(std::string& error) {
    if (!finished_) {
        finished_ = true;
        if (!failed()) WritePicture(readback_.Flush());
        if (std::string e; !encoder_->Finish(e) && !failed()) error_ = std::move(e);
    }
    error = error_;
    return error_.empty();
}

}  // namespace engine
