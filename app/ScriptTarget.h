#pragma once
// What an automation script drives: the running game (app/GameScriptTarget) or, in tests, a fake.
#include <string>
#include <string_view>

#include "engine/debug/StateDump.h"

namespace bladebolt {

class ScriptTarget {
  public:
    virtual ~ScriptTarget() = default;

    // Runs one frame. False once the run is over (the game quit, the window closed, the frame or
    // time limit was reached): no further frame may run then. May throw engine::ContentError.
    virtual bool StepFrame() = 0;
    virtual double unscaledTime() const = 0;
    virtual void CaptureState(engine::StateDump& dump) = 0;
    // Whether a log line written since the run began contains `text`.
    virtual bool LogContains(std::string_view text) const = 0;

    // Each returns false with `error` when it cannot be carried out ("not available", a missing
    // control, ...).
    virtual bool Key(const std::string& name, bool down, std::string& error) = 0;
    virtual bool MouseMove(float x, float y, std::string& error) = 0;
    virtual bool MouseButton(int button, bool down, std::string& error) = 0;
    // `hold` false releases the axis back to the devices.
    virtual bool Axis(const std::string& name, bool hold, float value, std::string& error) = 0;
    virtual bool Button(const std::string& name, bool down, std::string& error) = 0;
    virtual bool Click(const std::string& path, std::string& error) = 0;
    virtual bool AdFill(bool on, std::string& error) = 0;
    virtual bool AdAnswer(const std::string& answer, std::string& error) = 0;
    // The window gaining or losing the focus, through the same path as the window's own events.
    virtual bool Focus(bool gained, std::string& error) = 0;
    virtual bool Screenshot(const std::string& file, std::string& error) = 0;
};

}  // namespace bladebolt
