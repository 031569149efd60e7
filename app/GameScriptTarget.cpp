/*
 * Carries out an automation script's requests against the running game. A request that acts on the
 * game is first refused if a replay is playing; then the system it needs is looked up, and a
 * missing one is reported through `error`. Keys, mouse, axes and buttons become overrides in the
 * input system, while clicks and ad settings go straight to their systems and are also passed to
 * the event sink when one is set. Stepping, state capture, log search and screenshots skip the
 * replay check, so a script can still watch a replay.
 */
#include "app/GameScriptTarget.h"

#include "engine/content/PlayerPrefs.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/host/FrameLoop.h"
#include "engine/setup/GamePlugin.h"

#include "app/Screenshot.h"
#include "engine/ads/AdService.h"
#include "engine/input/InputSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UISystem.h"

namespace bladebolt {
namespace {

constexpr const char* kNotAvailable = "not available";

// Null comes with `error` already filled in, so callers only have to return false.
engine::InputSystem* Input(engine::Runtime& rt, std::string& error) {
    engine::InputSystem* input = rt.GetSystem<engine::InputSystem>();
    if (!input) error = kNotAvailable;
    return input;
}

}  // namespace

// True means refused, with the reason in `error`; otherwise `error` is left alone. Callers ask
// before they touch a system, so a refused request changes nothing.
bool GameScriptTarget::Replaying(std::string& error) const {
    if (replaying_) error = "a replay is playing: its input comes from the recording";
    return replaying_;
}

bool GameScriptTarget::StepFrame() {
    return loop_.Step();
}

double GameScriptTarget::unscaledTime() const {
    return rt_.time().unscaledTime;
}

void GameScriptTarget::CaptureState(engine::StateDump& dump) {
    dump.Capture(rt_, engine::PlayerPrefs::Store());
    game_.DumpState(dump.json());
    // Stamped last, once both the engine's and the game's members are in the dump.
    dump.StampHash();
}

bool GameScriptTarget::LogContains(std::string_view text) const {
    return log_.Contains(text);
}

bool GameScriptTarget::Key(const std::string& name, bool down, std::string& error) {
    if (Replaying(error)) return false;
    engine::InputSystem* input = Input(rt_, error);
    if (!input) return false;
    const engine::KeyCode key = engine::KeyCodeFromName(name);
    // None is what an unknown name gives. Testing it here makes a misspelt key fail the request
    // before any override is set.
    if (key == engine::KeyCode::None) {
        error = "unknown key";
        return false;
    }
    input->SetScriptKey(key, down);
    return true;
}

bool GameScriptTarget::MouseMove(float x, float y, std::string& error) {
    if (Replaying(error)) return false;
    engine::InputSystem* input = Input(rt_, error);
    if (input) input->SetScriptMousePosition(engine::Vector2{x, y});
    // Input() has set `error` when the pointer is null, so the pointer alone decides the result.
    return input != nullptr;
}

bool GameScriptTarget::MouseButton(int button, bool down, std::string& error) {
    if (Replaying(error)) return false;
    engine::InputSystem* input = Input(rt_, error);
    if (input) input->SetScriptMouseButton(button, down);
    return input != nullptr;
}

bool GameScriptTarget::Axis(const std::string& name, bool hold, float value, std::string& error) {
    if (Replaying(error)) return false;
    engine::InputSystem* input = Input(rt_, error);
    if (!input) return false;
    // `value` counts only while holding; a release takes just the axis name.
    if (hold)
        input->SetScriptAxis(name, value);
    else
        input->ReleaseScriptAxis(name);
    return true;
}

bool GameScriptTarget::Button(const std::string& name, bool down, std::string& error) {
    if (Replaying(error)) return false;
    engine::InputSystem* input = Input(rt_, error);
    if (input) input->SetScriptButton(name, down);
    return input != nullptr;
}

bool GameScriptTarget::Click(const std::string& path, std::string& error) {
    if (Replaying(error)) return false;
    if (engine::UISystem* ui = rt_.GetSystem<engine::UISystem>()) {
        // A failed click returns before the sink is told, so a recording holds only clicks that
        // succeeded.
        if (!ui->ClickPath(path, error)) return false;
        if (sink_) sink_({ReplayEvent::Kind::Click, path, 0});
        return true;
    }
    error = kNotAvailable;
    return false;
}

bool GameScriptTarget::Focus(bool gained, std::string& error) {
    if (Replaying(error)) return false;
    // Pause is the opposite of focus: `gained` true sends false, and losing focus sends true.
    rt_.SendApplicationPause(!gained);
    return true;
}

bool GameScriptTarget::AdFill(bool on, std::string& error) {
    if (Replaying(error)) return false;
    engine::AdService* ads = rt_.GetSystem<engine::AdService>();
    if (!ads) {
        error = kNotAvailable;
        return false;
    }
    ads->SetFill(on);
    if (sink_) sink_({ReplayEvent::Kind::AdFill, {}, on ? 1 : 0});
    return true;
}

// How the next full-screen ad ends: watched to the end, closed early, or failing to show.
bool GameScriptTarget::AdAnswer(const std::string& answer, std::string& error) {
    if (Replaying(error)) return false;
    engine::AdService* ads = rt_.GetSystem<engine::AdService>();
    if (!ads) {
        error = kNotAvailable;
        return false;
    }
    // A mere starting value: each branch below replaces it or returns, so an unknown word never
    // reaches the ad service.
    engine::AdAnswer chosen = engine::AdAnswer::Viewer;
    if (answer == "watch")
        chosen = engine::AdAnswer::Watch;
    else if (answer == "close")
        chosen = engine::AdAnswer::Close;
    else if (answer == "fail")
        chosen = engine::AdAnswer::Fail;
    else {
        error = "expected watch, close or fail";
        return false;
    }
    ads->SetNextAnswer(chosen);
    // The event holds the enum's number, not the script's word.
    if (sink_) sink_({ReplayEvent::Kind::AdAnswer, {}, static_cast<int>(chosen)});
    return true;
}

bool GameScriptTarget::Screenshot([[maybe_unused]] const std::string& file, std::string& error) {
    if (engine::RenderSystem* render = rt_.GetSystem<engine::RenderSystem>())
        return WriteScreenshot(*render, file, error);
    error = kNotAvailable;
    return false;
}

}  // namespace bladebolt
