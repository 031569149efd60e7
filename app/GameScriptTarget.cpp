#include "app/GameScriptTarget.h"

#include "engine/content/PlayerPrefs.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/FrameLoop.h"

#if BB_HAVE_INPUT
#include "engine/input/InputSystem.h"
#endif
#if BB_HAVE_UI
#include "engine/ui/UISystem.h"
#endif
#if BB_HAVE_RENDER
#include "app/Screenshot.h"
#include "engine/render/RenderSystem.h"
#endif

namespace bladebolt {
namespace {

constexpr const char* kNotAvailable = "not available";

#if BB_HAVE_INPUT
engine::InputSystem* Input(engine::Runtime& rt, std::string& error) {
    engine::InputSystem* input = rt.GetSystem<engine::InputSystem>();
    if (!input) error = kNotAvailable;
    return input;
}
#endif

}  // namespace

bool GameScriptTarget::StepFrame() {
    return loop_.Step();
}

double GameScriptTarget::unscaledTime() const {
    return rt_.time().unscaledTime;
}

void GameScriptTarget::CaptureState(engine::StateDump& dump) {
    dump.Capture(rt_, engine::PlayerPrefs::Store());
    hooks_.DumpState(dump.json());
}

bool GameScriptTarget::LogContains(std::string_view text) const {
    return log_.Contains(text);
}

#if BB_HAVE_INPUT
bool GameScriptTarget::Key(const std::string& name, bool down, std::string& error) {
    engine::InputSystem* input = Input(rt_, error);
    if (!input) return false;
    const engine::KeyCode key = engine::KeyCodeFromName(name);
    if (key == engine::KeyCode::None) {
        error = "unknown key";
        return false;
    }
    input->SetScriptKey(key, down);
    return true;
}

bool GameScriptTarget::MouseMove(float x, float y, std::string& error) {
    engine::InputSystem* input = Input(rt_, error);
    if (input) input->SetScriptMousePosition(engine::Vector2(x, y));
    return input != nullptr;
}

bool GameScriptTarget::MouseButton(int button, bool down, std::string& error) {
    engine::InputSystem* input = Input(rt_, error);
    if (input) input->SetScriptMouseButton(button, down);
    return input != nullptr;
}

bool GameScriptTarget::Axis(const std::string& name, bool hold, float value, std::string& error) {
    engine::InputSystem* input = Input(rt_, error);
    if (!input) return false;
    if (hold)
        input->SetScriptAxis(name, value);
    else
        input->ReleaseScriptAxis(name);
    return true;
}

bool GameScriptTarget::Button(const std::string& name, bool down, std::string& error) {
    engine::InputSystem* input = Input(rt_, error);
    if (input) input->SetScriptButton(name, down);
    return input != nullptr;
}
#else
bool GameScriptTarget::Key(const std::string&, bool, std::string& error) {
    error = kNotAvailable;
    return false;
}
bool GameScriptTarget::MouseMove(float, float, std::string& error) {
    error = kNotAvailable;
    return false;
}
bool GameScriptTarget::MouseButton(int, bool, std::string& error) {
    error = kNotAvailable;
    return false;
}
bool GameScriptTarget::Axis(const std::string&, bool, float, std::string& error) {
    error = kNotAvailable;
    return false;
}
bool GameScriptTarget::Button(const std::string&, bool, std::string& error) {
    error = kNotAvailable;
    return false;
}
#endif

bool GameScriptTarget::Click([[maybe_unused]] const std::string& path, std::string& error) {
#if BB_HAVE_UI
    if (engine::UISystem* ui = rt_.GetSystem<engine::UISystem>()) return ui->ClickPath(path, error);
#endif
    error = kNotAvailable;
    return false;
}

// The ad service joins here once the engine has one.
bool GameScriptTarget::AdFill(bool, std::string& error) {
    error = kNotAvailable;
    return false;
}

bool GameScriptTarget::AdAnswer(const std::string&, std::string& error) {
    error = kNotAvailable;
    return false;
}

bool GameScriptTarget::Screenshot([[maybe_unused]] const std::string& file, std::string& error) {
#if BB_HAVE_RENDER
    if (engine::RenderSystem* render = rt_.GetSystem<engine::RenderSystem>())
        return WriteScreenshot(*render, file, error);
#endif
    error = kNotAvailable;
    return false;
}

}  // namespace bladebolt
