#pragma once
// What a build records of a run, behind one seam: on the desktop the replay (recorded with
// --record or the player's setting, or played back with --replay) and the video capture
// (--capture), in app/RunDesktop.cpp; the browser has neither, in app/RunBrowser.cpp. CMake
// compiles one of the two. The run session calls these at fixed points of its start-up and its
// frames, in the order they are declared.
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>

#include "app/AppOptions.h"

namespace engine {
class AudioDevice;
class DesktopWindow;
class FrameLoop;
class GamePlugin;
class Runtime;
class StateDump;
}  // namespace engine

namespace bladebolt {

class GameScriptTarget;

class RunRecording {
  public:
    virtual ~RunRecording() = default;

    // Right after the command line: reads a replay and takes the run's options from it.
    // -1 to go on, or the exit code.
    virtual int Prepare(AppOptions& options, bool hasDisplay, std::ostream& err) = 0;
    // Once the preference store is open: checks a replay against this game and content, or
    // starts a recording. -1 to go on, or the exit code.
    virtual int Begin(const AppOptions& options, const engine::GamePlugin& game,
                      const std::filesystem::path& contentDir, bool headless,
                      std::ostream& err) = 0;
    virtual bool replaying() const = 0;
    // Whether the replayed run was led by a script (the game behaves as it did then).
    virtual bool recordedScripted() const = 0;

    // Before the world exists: the video file and its sound device. False with `error`.
    virtual bool OpenCapture(const AppOptions& options, const engine::DesktopWindow* window,
                             std::string& error) = 0;
    // Seconds every frame advances while filming; 0 when nothing is filmed.
    virtual float filmFrameSeconds() const = 0;
    // The device the audio system must play through while filming (null: the usual one).
    virtual std::unique_ptr<engine::AudioDevice> TakeAudioDevice() = 0;
    // Once the window is joined to the runtime: the film's pictures follow the window's drawing.
    virtual void AttachCapture(engine::Runtime& rt, const engine::DesktopWindow* window) = 0;
    // Once the loop exists: the replay's taps on the frames. -1 to go on, or the exit code.
    virtual int Attach(engine::Runtime& rt, engine::FrameLoop& loop, engine::DesktopWindow* window,
                       std::function<void(engine::StateDump&)> captureState, std::ostream& err) = 0;
    // A script leading the run: its events go into the recording.
    virtual void JoinScript(GameScriptTarget& target) = 0;

    // After the frames: closes the recording and reports a playback. 0, or the exit code.
    virtual int FinishReplay(std::ostream& out, std::ostream& err) = 0;
    // Ends the video file however the frames stopped. 0, or 1 when it failed.
    virtual int FinishCapture(std::ostream& err) = 0;
    // Lets go of the runtime and the loop, however the run ended; before either goes.
    virtual void Close() = 0;
};

// The build's recording.
std::unique_ptr<RunRecording> MakeRunRecording();

}  // namespace bladebolt
