#pragma once
// A run's replay, if it has one: recording it (--record, or the "Record replays" setting) or
// playing one back (--replay). The application calls these at fixed points of its start-up and
// its frames; everything about replay files stays behind them.
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <string>

#include "app/App.h"
#include "app/AppOptions.h"
#include "app/replay/ReplayFile.h"
#include "app/replay/ReplayPlayer.h"
#include "app/replay/ReplayRecorder.h"

namespace engine {
class DesktopWindow;
class FrameLoop;
class GamePlugin;
class Runtime;
}  // namespace engine

namespace bladebolt {

class ReplaySession {
  public:
    ReplaySession() = default;
    ~ReplaySession();
    ReplaySession(const ReplaySession&) = delete;
    ReplaySession& operator=(const ReplaySession&) = delete;

    // Right after the command line: reads the replay and takes the run's options from it (a
    // temporary data folder among them). Returns -1 to go on, or the exit code.
    int Prepare(AppOptions& options, bool hasDisplay, std::ostream& err);
    // Once the preference store is open and the content folder known, before anything runs:
    // checks the replay's version and content, restores its saved settings, or starts the
    // header of a recording (asked for on the command line, or by the player's settings, which
    // the game keeps). Returns -1 to go on, or the exit code.
    int Begin(const AppOptions& options, const engine::GamePlugin& game,
              const std::filesystem::path& contentDir, bool headless, std::ostream& err);
    // Joins the frames. Returns -1 to go on, or the exit code.
    int Attach(engine::Runtime& rt, engine::FrameLoop& loop, engine::DesktopWindow* window,
               StateCapture capture, std::ostream& err);
    // After the frames: closes the recording, reports the playback. The exit code (0: fine).
    int Finish(std::ostream& out, std::ostream& err);
    // Lets go of the runtime and the loop, however the run ended; before either goes.
    void Close();

    bool replaying() const { return replaying_; }
    // Whether the recorded run was led by a script (the game behaves as it did then).
    bool recordedScripted() const { return file_.header.scripted; }
    int replayFrames() const { return file_.frames; }
    // Null unless recording / replaying.
    ReplayRecorder* recorder() { return recorder_.get(); }
    ReplayPlayer* player() { return player_.get(); }

  private:
    bool replaying_ = false;
    std::string recordPath_;
    bool recordAsked_ = false;  // --record, not the "Record replays" setting
    ReplayHeader header_;
    ReplayFile file_;
    std::filesystem::path tempDataDir_;
    std::unique_ptr<ReplayRecorder> recorder_;
    std::unique_ptr<ReplayPlayer> player_;
    engine::FrameLoop* loop_ = nullptr;
};

// A checksum of every file of the content folder (names and bytes), as 16 hex digits.
std::string ContentChecksum(const std::filesystem::path& contentDir);

}  // namespace bladebolt
