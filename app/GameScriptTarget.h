#pragma once
// The running game as an automation script sees it: frames through the frame loop, input through
// the input system's scripted overrides, clicks through the interface, pictures from the renderer.
#include <functional>

#include "app/ScriptTarget.h"
#include "app/replay/ReplayFrame.h"

namespace engine {
class FrameLoop;
class GamePlugin;
class LogCapture;
class Runtime;
}  // namespace engine

namespace bladebolt {

class GameScriptTarget final : public ScriptTarget {
  public:
    GameScriptTarget(engine::Runtime& rt, engine::FrameLoop& loop, const engine::LogCapture& log,
                     engine::GamePlugin& game)
        : rt_(rt), loop_(loop), log_(log), game_(game) {}

    // Told of every action that reaches the game other than through its input (clicks, ad
    // answers), so a recording can repeat it.
    void SetEventSink(std::function<void(ReplayEvent)> sink) { sink_ = std::move(sink); }

    // While a replay plays, the script only watches: its input and actions are refused.
    void SetReplaying(bool on) { replaying_ = on; }

    bool StepFrame() override;
    double unscaledTime() const override;
    void CaptureState(engine::StateDump& dump) override;
    bool LogContains(std::string_view text) const override;

    bool Key(const std::string& name, bool down, std::string& error) override;
    bool MouseMove(float x, float y, std::string& error) override;
    bool MouseButton(int button, bool down, std::string& error) override;
    bool Axis(const std::string& name, bool hold, float value, std::string& error) override;
    bool Button(const std::string& name, bool down, std::string& error) override;
    bool Click(const std::string& path, std::string& error) override;
    bool AdFill(bool on, std::string& error) override;
    bool AdAnswer(const std::string& answer, std::string& error) override;
    bool Focus(bool gained, std::string& error) override;
    bool Screenshot(const std::string& file, std::string& error) override;

  private:
    bool Replaying(std::string& error) const;

    engine::Runtime& rt_;
    engine::FrameLoop& loop_;
    const engine::LogCapture& log_;
    engine::GamePlugin& game_;
    std::function<void(ReplayEvent)> sink_;
    bool replaying_ = false;
};

}  // namespace bladebolt
