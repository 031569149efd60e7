#pragma once
// Plays a replay back: before each frame it feeds the recorded input in place of the devices,
// applies what happened before that frame and runs it on the recorded time step; after each
// checkpoint's frame it compares the state hash. A mismatch stops the run (the report says at
// which frame and how the two state dumps differ).
//
// In a window it keeps the recorded pace, and its keys control the playback: Space or P pauses,
// 1, 2 and 4 set the speed, Escape stops. Anything that follows a replay (a video capture, a
// progress line) can ask for totalFrames() and currentFrame().
#include <chrono>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "app/replay/ReplayCheckpoint.h"
#include "app/replay/ReplayFile.h"
#include "app/replay/ReplayFrame.h"
#include "app/replay/ReplayRecorder.h"
#include "engine/debug/StateDump.h"
#include "engine/host/FrameLoop.h"

union SDL_Event;

namespace engine {
class DesktopWindow;
class Runtime;
}  // namespace engine

namespace bladebolt {

class ReplayPlayer final : public engine::FrameTap {
  public:
    enum class Result { Playing, Matched, CutOff, Mismatch, Damaged, Stopped };

    ReplayPlayer(engine::Runtime& rt, const ReplayFile& file, StateCapture capture);
    ~ReplayPlayer() override;
    ReplayPlayer(const ReplayPlayer&) = delete;
    ReplayPlayer& operator=(const ReplayPlayer&) = delete;

    // Plays at the recorded pace in this window and takes its keys (not the game's).
    void ShowIn(engine::DesktopWindow& window);

    void BeforeFrame(float& dt) override;
    void AfterFrame() override;

    // Frames the file holds (whole ones), and the frame played last (0 before the first).
    int totalFrames() const { return file_.frames; }
    int currentFrame() const { return frame_; }
    Result result() const { return result_; }
    // Once the frames have stopped: the outcome (on `out`) or the mismatch (on `err`); the exit
    // code: 0 played to the end and matched, 1 otherwise.
    int Report(std::ostream& out, std::ostream& err);

  private:
    bool NextFrame();
    void ApplyScreen();
    void ApplyEvents(const std::vector<ReplayEvent>& events);
    void CheckPoint(const RecordView& record);
    void Stop(Result result);
    void Damaged(std::string problem);
    void OnWindowEvent(const SDL_Event& e);
    void Pace(float dt);

    engine::Runtime& rt_;
    const ReplayFile& file_;
    StateCapture capture_;
    ReplayFrame frameState_;
    std::vector<ReplayEvent> trailing_;
    size_t offset_ = 0;
    int frame_ = 0;
    int checked_ = 0;
    std::uint32_t chunkCrc_ = 0;
    Result result_ = Result::Playing;
    std::string problem_;
    FlatState recorded_;
    FlatState replayed_;
    engine::StateDump dump_;
    engine::DesktopWindow* window_ = nullptr;
    bool paused_ = false;
    int speed_ = 1;
    std::chrono::steady_clock::time_point due_{};
};

}  // namespace bladebolt
