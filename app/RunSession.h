#pragma once
// One run of the game once its start-up has chosen everything: the backend the frames run on, the
// preference store, the build's recording (replay and film), the runtime, the frame timing and
// the loop. It builds the world, runs the frames (led by a script, or on their own) and closes
// every output in order.
#include <filesystem>
#include <memory>
#include <string>

#include "app/AppOptions.h"
#include "app/RunRecording.h"
#include "engine/host/FrameLoop.h"

namespace engine {
class DesktopWindow;
class GamePlugin;
class LogCapture;
class Runtime;
}  // namespace engine

namespace bladebolt {

class FrameTiming;
struct Script;

// Prints the content fault and gives its exit code.
int ContentFailure(const std::string& message);

// What the frames run on; it outlives the runtime (the window holds the renderer).
struct RunHost {
    std::unique_ptr<engine::FrameHost> frames;
    engine::DesktopWindow* window = nullptr;  // null when headless
};

// The store is open for as long as this lives, and saved when it goes.
class PrefsSession {
  public:
    explicit PrefsSession(const std::string& dir);
    ~PrefsSession();
    PrefsSession(const PrefsSession&) = delete;
    PrefsSession& operator=(const PrefsSession&) = delete;
};

class RunSession {
  public:
    // Opens the preference store in the data folder the options name (set before).
    RunSession(const AppOptions& options, std::unique_ptr<engine::GamePlugin> game, RunHost host,
               std::unique_ptr<RunRecording> recording);
    ~RunSession();
    RunSession(const RunSession&) = delete;
    RunSession& operator=(const RunSession&) = delete;

    // Once the store is open, before anything runs: the replay is checked and its saved
    // settings restored, or a recording begins. -1 to go on, or the exit code.
    int Begin(const std::filesystem::path& contentDir);
    // Builds the world, loads the first scene and joins the frames. -1 to go on, or the exit
    // code. Throws engine::ContentError.
    int Start(const std::filesystem::path& contentDir);
    // An automation script leads the frames, then the run is finished; the exit code.
    int RunScript(const Script& script, const engine::LogCapture& log);
    // The frames run on their own. On the desktop this returns the exit code once they stop;
    // in the browser the page's animation frames run them after this has returned 0, and the
    // session stays for as long as the page does. Defined by the build's ending.
    static int RunFrames(std::unique_ptr<RunSession> session);

  private:
    // After the frames: the outputs are closed and checked, the game and the runtime shut down.
    int Finish(int code);

    AppOptions options_;
    // Declared in the order they must outlive each other: the game, the window the runtime
    // draws to, the recording whose temporary data folder holds the store's file, the store,
    // the runtime.
    std::unique_ptr<engine::GamePlugin> game_;
    RunHost host_;
    std::unique_ptr<RunRecording> recording_;
    PrefsSession prefs_;
    std::unique_ptr<engine::Runtime> rt_;
    std::unique_ptr<FrameTiming> timing_;
    std::unique_ptr<engine::FrameLoop> loop_;
};

}  // namespace bladebolt
