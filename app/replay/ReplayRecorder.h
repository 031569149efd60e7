#pragma once
// Records a run as it plays: after every frame, the frame's time step, its input and what
// happened before it; every kCheckpointFrames frames the state hash, and a flush to the file.
// Outside events reach it through Note (a script's clicks and ad answers) and through the
// runtime's focus notices.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/replay/ReplayCheckpoint.h"
#include "app/replay/ReplayFormat.h"
#include "app/replay/ReplayFrame.h"
#include "app/replay/ReplayWriter.h"
#include "engine/debug/StateDump.h"
#include "engine/host/FrameLoop.h"

namespace engine {
class Runtime;
}

namespace bladebolt {

// Fills a dump with the whole game state, hash stamped.
using StateCapture = std::function<void(engine::StateDump&)>;

class ReplayRecorder final : public engine::FrameTap {
  public:
    ReplayRecorder(engine::Runtime& rt, StateCapture capture);
    ~ReplayRecorder() override;
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;

    // Before the first frame. False with `error` when the file cannot be written.
    bool Open(const std::string& path, const ReplayHeader& header, std::string& error);
    // Something from outside the game, between two frames; it joins the next frame.
    void Note(ReplayEvent event);
    // The last checkpoint and the end; the file is whole afterwards. False if writing failed.
    bool Finish();

    void BeforeFrame(float& dt) override;
    void AfterFrame() override;

    int frames() const { return frames_; }

  private:
    void WriteCheckpoint();

    engine::Runtime& rt_;
    StateCapture capture_;
    ReplayWriter writer_;
    ReplayHeader header_;
    bool open_ = false;
    ReplayFrame prev_;
    ReplayFrame cur_;
    std::vector<ReplayEvent> pending_;
    std::vector<std::uint8_t> records_;  // since the last checkpoint
    std::uint32_t chunkCrc_ = 0;
    engine::StateDump dump_;
    FlatState lastState_;
    FlatState state_;
    int frames_ = 0;
    int checkpointFrame_ = 0;
    class FocusTap;
    FocusTap* focus_ = nullptr;  // owned by the runtime
};

}  // namespace bladebolt
