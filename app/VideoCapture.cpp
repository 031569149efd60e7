/*
 * Films a run to a file. Open creates the loopback sound device and the encoder, TakeAudioDevice
 * hands the device to the caller, Attach moves the encoder into a capture system given to the
 * runtime, and Finish ends the file and turns the outcome into an exit code. The raw pointers
 * audio_ and system_ stay set after these hand-overs, so the device must still exist when Attach
 * runs, and the capture system when Finish runs.
 */
#include "app/VideoCapture.h"

#include <unistd.h>

#include <ostream>

#include "engine/audio/OpenALDevice.h"
#include "engine/capture/CaptureSystem.h"
#include "engine/capture/VideoEncoder.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace bladebolt {
namespace {

// A frame count wins over a time. Adding 0.5 rounds to the nearest frame: 1.01 s at 30 fps is
// 30.3, then 30.8, cut to 30. The result is 0 when neither is set.
std::int64_t KnownLength(const AppOptions& o) {
    if (o.frames > 0) return o.frames;
    if (o.seconds > 0) return std::int64_t(o.seconds * o.captureFps + 0.5);
    return 0;
}

}  // namespace

std::unique_ptr<VideoCapture> VideoCapture::Open(const AppOptions& o, int windowWidth,
                                                 int windowHeight, std::string& error) {
    engine::CaptureSettings settings;
    settings.path = o.captureFile;
    settings.width = o.captureWidth > 0 ? o.captureWidth : windowWidth;
    settings.height = o.captureHeight > 0 ? o.captureHeight : windowHeight;
    // A window of odd size films one pixel smaller, as the encoders want.
    settings.width &= ~1;
    settings.height &= ~1;
    settings.fps = o.captureFps;
    // The sound device first: it writes nothing, so a failure leaves no empty file behind.
    std::unique_ptr<engine::OpenALDevice> audio =
        engine::OpenALDevice::OpenLoopback(settings.sampleRate, &error);
    if (!audio) return nullptr;
    std::unique_ptr<engine::VideoEncoder> encoder = engine::VideoEncoder::Open(settings, error);
    if (!encoder) return nullptr;
    engine::Log::Info("capture: {}x{} at {} fps ({} and {}) to {}", settings.width, settings.height,
                      settings.fps, encoder->videoCodecName(), encoder->audioCodecName(),
                      settings.path);
    return std::unique_ptr<VideoCapture>(new VideoCapture(std::move(encoder), std::move(audio), o));
}

// audio_ is taken from ownedAudio_ because the parameter is already moved from; this relies on
// ownedAudio_ being declared before audio_.
VideoCapture::VideoCapture(std::unique_ptr<engine::VideoEncoder> encoder,
                           std::unique_ptr<engine::OpenALDevice> audio, const AppOptions& o)
    : encoder_(std::move(encoder)),
      ownedAudio_(std::move(audio)),
      audio_(ownedAudio_.get()),
      path_(o.captureFile),
      fps_(o.captureFps),
      progress_(stderr, ::isatty(STDERR_FILENO) == 1, o.captureFps, KnownLength(o)) {}

// Defined here because the header only forward-declares the types its unique_ptr members delete.
VideoCapture::~VideoCapture() = default;

std::unique_ptr<engine::AudioDevice> VideoCapture::TakeAudioDevice() {
    return std::move(ownedAudio_);
}

// Works once, as encoder_ is empty afterwards. The observer holds `this`, so this object must live
// as long as progress is reported.
void VideoCapture::Attach(engine::Runtime& rt, const engine::DesktopWindow& window) {
    system_ = &rt.AddSystem(
        std::make_unique<engine::CaptureSystem>(std::move(encoder_), *audio_, window));
    system_->SetProgressObserver([this](std::int64_t frames) { progress_.Update(frames); });
}

int VideoCapture::Finish(std::ostream& err) {
    if (!system_) return 0;
    std::string error;
    if (system_->Finish(error)) {
        progress_.Finish(system_->framesWritten(), path_.c_str());
        return 0;
    }
    progress_.EndLine();
    err << "bladebolt: the capture failed after " << system_->framesWritten()
        << " frames: " << error << std::endl;
    return 1;
}

}  // namespace bladebolt
