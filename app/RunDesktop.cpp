// The desktop build's run: replays and video capture around the frames, and a blocking frame
// loop that returns once the frames stop.
#include <iostream>

#include "app/GameScriptTarget.h"
#include "app/RunRecording.h"
#include "app/RunSession.h"
#include "app/VideoCapture.h"
#include "app/replay/ReplaySession.h"
#include "engine/audio/AudioDevice.h"
#include "engine/host/DesktopWindow.h"

namespace bladebolt {
namespace {

// Holds the replay and the optional video of one run. `video_` stays null unless a capture file
// was named and opened, so the video methods test it and otherwise answer with 0, null or nothing
// done. Replay and video meet only in Attach.
class DesktopRecording final : public RunRecording {
  public:
    int Prepare(AppOptions& o, bool hasDisplay, std::ostream& err) override {
        return replay_.Prepare(o, hasDisplay, err);
    }
    int Begin(const AppOptions& o, const engine::GamePlugin& game,
              const std::filesystem::path& contentDir, bool headless, std::ostream& err) override {
        return replay_.Begin(o, game, contentDir, headless, err);
    }
    bool replaying() const override { return replay_.replaying(); }
    bool recordedScripted() const override { return replay_.recordedScripted(); }

    bool OpenCapture(const AppOptions& o, const engine::DesktopWindow* window,
                     std::string& error) override {
        if (o.captureFile.empty()) return true;
        // The comma sets `error` first and then yields false as the result.
        if (!window) return error = "--capture needs a window to draw in", false;
        // The film takes the window's size as it is at this moment. A null result means failure,
        // with the reason left to Open to put in `error`.
        video_ = VideoCapture::Open(o, window->width(), window->height(), error);
        return video_ != nullptr;
    }
    float filmFrameSeconds() const override { return video_ ? video_->frameSeconds() : 0; }
    std::unique_ptr<engine::AudioDevice> TakeAudioDevice() override {
        return video_ ? video_->TakeAudioDevice() : nullptr;
    }
    void AttachCapture(engine::Runtime& rt, const engine::DesktopWindow* window) override {
        if (video_ && window) video_->Attach(rt, *window);
    }
    int Attach(engine::Runtime& rt, engine::FrameLoop& loop, engine::DesktopWindow* window,
               std::function<void(engine::StateDump&)> captureState, std::ostream& err) override {
        // An exit code of 0 or more ends the run here, before the video is tied to the player; -1
        // lets it go on.
        if (const int e = replay_.Attach(rt, loop, window, std::move(captureState), err); e >= 0)
            return e;
        // A filmed replay's progress line counts the replay's frames.
        if (const ReplayPlayer* player = replay_.player(); player && video_)
            video_->FollowRun(player->totalFrames(), [player] { return player->currentFrame(); });
        return -1;
    }
    void JoinScript(GameScriptTarget& target) override {
        // The sink keeps a bare pointer to the recorder, so the target must not report events
        // after `replay_` is gone. Without a recorder no sink is set, and the target skips
        // reporting.
        if (ReplayRecorder* recorder = replay_.recorder())
            target.SetEventSink([recorder](ReplayEvent e) { recorder->Note(std::move(e)); });
        target.SetReplaying(replay_.replaying());
    }

    int FinishReplay(std::ostream& out, std::ostream& err) override {
        return replay_.Finish(out, err);
    }
    int FinishCapture(std::ostream& err) override { return video_ ? video_->Finish(err) : 0; }
    void Close() override { replay_.Close(); }

  private:
    ReplaySession replay_;
    // Declared after `replay_` and so destroyed before it: the progress callback given to the
    // video in Attach holds a pointer obtained from `replay_`.
    std::unique_ptr<VideoCapture> video_;
};

}  // namespace

std::unique_ptr<RunRecording> MakeRunRecording() {
    return std::make_unique<DesktopRecording>();
}

// Blocks until the frames stop. The session is owned by the parameter, so it outlives both the
// loop and Finish, whose result becomes the exit code.
int RunSession::RunFrames(std::unique_ptr<RunSession> session) {
    session->loop_->Run();
    return session->Finish(0);
}

}  // namespace bladebolt
