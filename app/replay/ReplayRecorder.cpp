#include "app/replay/ReplayRecorder.h"

#include <algorithm>

#include <zlib.h>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Screen.h"

namespace bladebolt {

static_assert(engine::TimeState{}.maximumDeltaTime == kMaxReplayStep,
              "a recording's longest step is the runtime's");

// The window's focus (and a script's "focus" command) reach the game as application pauses.
class ReplayRecorder::FocusTap final : public engine::RuntimeSystem {
  public:
    explicit FocusTap(ReplayRecorder* r) : recorder(r) {}
    void OnApplicationPause(bool paused) override {
        if (recorder) recorder->Note({ReplayEvent::Kind::Focus, {}, paused ? 0 : 1});
    }
    // The runtime holds the tap, which may outlive the recorder, so the recorder's destructor sets
    // this to null.
    ReplayRecorder* recorder;
};

ReplayRecorder::ReplayRecorder(engine::Runtime& rt, StateCapture capture)
    : rt_(rt), capture_(std::move(capture)) {
    records_.reserve(64 * 1024);
    pending_.reserve(8);
    cur_.events.reserve(8);
}

ReplayRecorder::~ReplayRecorder() {
    Finish();
    if (focus_) focus_->recorder = nullptr;
}

bool ReplayRecorder::Open(const std::string& path, const ReplayHeader& header, std::string& error) {
    // What this build would refuse to read back is not written at all.
    const std::string json = EncodeHeader(header);
    ReplayHeader readBack;
    if (!DecodeHeader(json, readBack, error)) {
        error = "this run cannot be recorded: " + error;
        return false;
    }
    if (!writer_.Open(path, json, error)) return false;
    header_ = header;
    open_ = true;
    focus_ = &rt_.AddSystem(std::make_unique<FocusTap>(this));
    engine::Log::Info("replay: recording to {}", path);
    return true;
}

void ReplayRecorder::Note(ReplayEvent event) {
    if (open_) pending_.push_back(std::move(event));
}

void ReplayRecorder::BeforeFrame(float& dt) {
    if (!open_) return;
    // The runtime never steps longer than its maximum, so a longer wait between frames (a
    // dragged window) is recorded as the step the game took.
    cur_.dt = header_.step > 0 ? dt : std::clamp(dt, 0.0f, kMaxReplayStep);
    const int w = engine::Screen::width(), h = engine::Screen::height();
    if (!StepFits(header_, cur_.dt) || w < 1 || h < 1 || w > kMaxReplayScreenSide ||
        h > kMaxReplayScreenSide) {
        engine::Log::Warning("replay: frame {} ({} s, {}x{}) cannot be recorded; it stops here",
                             frames_ + 1, cur_.dt, w, h);
        open_ = false;
        return;
    }
    cur_.events.swap(pending_);
    pending_.clear();
    cur_.screenWidth = w;
    cur_.screenHeight = h;
}

void ReplayRecorder::AfterFrame() {
    if (!open_) return;
    // The frame's latched input holds until the next frame begins.
    if (auto* input = rt_.GetSystem<engine::InputSystem>()) input->CaptureFrame(cur_.input);
    // records_ may already hold earlier frames, and their bytes are in chunkCrc_ already.
    const size_t start = records_.size();
    EncodeFrame(prev_, cur_, records_);
    chunkCrc_ = static_cast<std::uint32_t>(
        crc32(chunkCrc_, records_.data() + start, static_cast<uInt>(records_.size() - start)));
    ++frames_;
    std::swap(prev_, cur_);
    cur_.input = prev_.input;  // keeps the named lists' capacity
    cur_.events.clear();
    if (frames_ % kCheckpointFrames == 0) WriteCheckpoint();
}

void ReplayRecorder::WriteCheckpoint() {
    capture_(dump_);
    FlattenState(dump_, state_);
    // The state is encoded against lastState_, so the swap must come after. chunkCrc_ has to be
    // stored here before it is reset for the next chunk.
    EncodeCheckpoint({frames_, dump_.hash(), chunkCrc_}, lastState_, state_, records_);
    std::swap(lastState_, state_);
    checkpointFrame_ = frames_;
    writer_.Append(records_);
    records_.clear();
    chunkCrc_ = 0;
    if (!writer_.Flush()) {
        engine::Log::Warning("replay: writing the recording failed; it stops here");
        open_ = false;
    }
}

bool ReplayRecorder::Finish() {
    // The destructor comes through here after an explicit Finish, as does a recording whose
    // writing failed.
    if (!open_) return writer_.Finish();
    // A script's last actions may come after the last frame; the final state holds them.
    if (!pending_.empty() && frames_ > 0) {
        // No later frame will carry these events. A checkpoint follows even if this frame already
        // has one, since they may have changed the state.
        EncodeEvents(pending_, records_);
        pending_.clear();
        WriteCheckpoint();
    } else if (checkpointFrame_ != frames_ && frames_ > 0) {
        WriteCheckpoint();
    }
    open_ = false;
    EncodeEnd(frames_, records_);
    writer_.Append(records_);
    records_.clear();
    return writer_.Finish();
}

}  // namespace bladebolt
