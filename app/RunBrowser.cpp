// The browser build's run: nothing is recorded or filmed (the page has no command line to ask
// for it), and the page's animation frames run the frames after the start-up has returned.
#include "app/RunRecording.h"
#include "app/RunSession.h"
#include "engine/audio/AudioDevice.h"
#include "engine/host/BrowserFrames.h"

namespace bladebolt {
namespace {

class NoRecording final : public RunRecording {
  public:
    int Prepare(AppOptions&, bool, std::ostream&) override { return -1; }
    int Begin(const AppOptions&, const engine::GamePlugin&, const std::filesystem::path&, bool,
              std::ostream&) override {
        return -1;
    }
    bool replaying() const override { return false; }
    bool recordedScripted() const override { return false; }

    bool OpenCapture(const AppOptions& o, const engine::DesktopWindow*,
                     std::string& error) override {
        if (o.captureFile.empty()) return true;
        return error = "this build cannot capture video", false;
    }
    float filmFrameSeconds() const override { return 0; }
    std::unique_ptr<engine::AudioDevice> TakeAudioDevice() override { return nullptr; }
    void AttachCapture(engine::Runtime&, const engine::DesktopWindow*) override {}
    int Attach(engine::Runtime&, engine::FrameLoop&, engine::DesktopWindow*,
               std::function<void(engine::StateDump&)>, std::ostream&) override {
        return -1;
    }
    void JoinScript(GameScriptTarget&) override {}

    int FinishReplay(std::ostream&, std::ostream&) override { return 0; }
    int FinishCapture(std::ostream&) override { return 0; }
    void Close() override {}
};

}  // namespace

std::unique_ptr<RunRecording> MakeRunRecording() {
    return std::make_unique<NoRecording>();
}

int RunSession::RunFrames(std::unique_ptr<RunSession> session) {
    // The session, with its runtime, window, store and loop, stays for as long as the page
    // does: each save has reached the page's storage already, and the store stays open for the
    // frames to come.
    engine::RunInAnimationFrames(*session.release()->loop_);
    return 0;
}

}  // namespace bladebolt
