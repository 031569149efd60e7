/*
 * Turns what devices and the script write between frames into one steady state per frame, and
 * answers the game's queries from it. BeginFrame latches keys, mouse and pads first, then touches,
 * then the named axes and buttons, which read those latches; a replay feed replaces that whole
 * sequence. Axis smoothing waits until the frame's time step is known and runs once per frame
 * through EnsureAdvanced. Named queries take scripted input into account first, then ask the
 * virtual provider if one is in use, or else use the map's own sources.
 */
#include "engine/input/InputSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {
namespace {

// A null latch counts as not held, so lookup results can be passed in unchecked.
bool Held(const ButtonLatch* l) {
    return l && l->held;
}
bool Pressed(const ButtonLatch* l) {
    return l && l->pressed;
}
bool Released(const ButtonLatch* l) {
    return l && l->released;
}

}  // namespace

// A Controller keeps its handle as a bare void* and has no destructor of its own, so open handles
// must be closed here.
InputSystem::~InputSystem() {
    CloseAllControllers();
}

InputSystem* InputSystem::Current() {
    Runtime* rt = Runtime::Current();
    return rt ? rt->GetSystem<InputSystem>() : nullptr;
}

std::string InputSystem::LoadInputMap(const std::string& path) {
    // Loading goes into a local map, so a failed load never touches the one in use.
    InputMap map;
    std::string error = LoadInputMapFile(path, map);
    if (error.empty()) named_.SetMap(map);
    return error;
}

bool InputSystem::GetKey(KeyCode key) const {
    return Held(devices_.Key(key));
}
bool InputSystem::GetKeyDown(KeyCode key) const {
    return Pressed(devices_.Key(key));
}
bool InputSystem::GetKeyUp(KeyCode key) const {
    return Released(devices_.Key(key));
}

bool InputSystem::GetMouseButton(int button) {
    // The provider answers only for buttons it has; any other button falls through to the device
    // latch.
    if (ToVirtual() && virtual_->HasMouseButton(button)) return virtual_->GetMouseButton(button);
    return Held(devices_.Mouse(button));
}
bool InputSystem::GetMouseButtonDown(int button) {
    if (ToVirtual() && virtual_->HasMouseButton(button))
        return virtual_->GetMouseButtonDown(button);
    return Pressed(devices_.Mouse(button));
}
bool InputSystem::GetMouseButtonUp(int button) {
    if (ToVirtual() && virtual_->HasMouseButton(button)) return virtual_->GetMouseButtonUp(button);
    return Released(devices_.Mouse(button));
}

bool InputSystem::anyKey() const {
    auto held = [](const ButtonLatch& l) { return l.held; };
    return std::any_of(devices_.keys.begin(), devices_.keys.end(), held) ||
           std::any_of(devices_.mouse.begin(), devices_.mouse.end(), held) ||
           std::any_of(devices_.padButtons.begin(), devices_.padButtons.end(), held);
}

bool InputSystem::anyKeyDown() const {
    auto pressed = [](const ButtonLatch& l) { return l.pressed; };
    return std::any_of(devices_.keys.begin(), devices_.keys.end(), pressed) ||
           std::any_of(devices_.mouse.begin(), devices_.mouse.end(), pressed) ||
           std::any_of(devices_.padButtons.begin(), devices_.padButtons.end(), pressed);
}

bool InputSystem::GetGamepadButton(GamepadButton button) const {
    return Held(devices_.Pad(button));
}

int InputSystem::controllerCount() const {
    return static_cast<int>(std::count_if(controllers_.begin(), controllers_.end(),
                                          [](const Controller& c) { return c.handle != nullptr; }));
}

float InputSystem::GetAxis(std::string_view name) {
    // Must come before reading value: Advance is what fills it, for scripted axes too, so without
    // this call the first query would see last frame's number.
    EnsureAdvanced();
    const NamedInput::Axis* a = named_.FindAxis(name);
    if (a && a->scriptLatched) return a->value;
    // With the provider in use, the map's device sources are ignored and a name it lacks reads 0
    // without a warning.
    if (ToVirtual()) return virtual_->HasAxis(name) ? virtual_->GetAxis(name, false) : 0.0f;
    if (!a) WarnUnknown("axis", name);
    return a ? a->value : 0.0f;
}

float InputSystem::GetAxisRaw(std::string_view name) {
    // Needs no EnsureAdvanced, because raw is settled in BeginFrame and doesn't depend on the time
    // step.
    const NamedInput::Axis* a = named_.FindAxis(name);
    if (a && a->scriptLatched) return a->raw;
    if (ToVirtual()) return virtual_->HasAxis(name) ? virtual_->GetAxis(name, true) : 0.0f;
    if (!a) WarnUnknown("axis", name);
    return a ? a->raw : 0.0f;
}

bool InputSystem::GetButton(std::string_view name) {
    const NamedInput::Button* b = named_.FindButton(name);
    // In virtual mode b->latch can't be used, as it also includes the map's device sources;
    // scriptLatch carries the script's presses alone, so automation still works beside the touch
    // controls.
    if (ToVirtual())
        return (b && b->scriptLatch.held) ||
               (virtual_->HasButton(name) && virtual_->GetButton(name));
    if (!b) WarnUnknown("button", name);
    return b && b->latch.held;
}

bool InputSystem::GetButtonDown(std::string_view name) {
    const NamedInput::Button* b = named_.FindButton(name);
    if (ToVirtual())
        return (b && b->scriptLatch.pressed) ||
               (virtual_->HasButton(name) && virtual_->GetButtonDown(name));
    if (!b) WarnUnknown("button", name);
    return b && b->latch.pressed;
}

bool InputSystem::GetButtonUp(std::string_view name) {
    const NamedInput::Button* b = named_.FindButton(name);
    if (ToVirtual())
        return (b && b->scriptLatch.released) ||
               (virtual_->HasButton(name) && virtual_->GetButtonUp(name));
    if (!b) WarnUnknown("button", name);
    return b && b->latch.released;
}

void InputSystem::WarnUnknown(std::string_view kind, std::string_view name) {
    // Queries tend to repeat every frame, so a name already listed is not logged again.
    for (const std::string& w : warned_)
        if (w == name) return;
    warned_.emplace_back(name);
    Log::Warning("Input: no {} named \"{}\" in the input map; it reads as unpressed", kind, name);
}

void InputSystem::SetScreenSize(int width, int height) {
    screenWidth_ = width;
    screenHeight_ = height;
}

Vector2 InputSystem::FromWindow(float x, float y) const {
    // Window y grows downward. With a height of 1080, window y 100 becomes 980.
    return {x, static_cast<float>(screenHeight_) - y};
}

void InputSystem::SetDeviceMouseButton(int button, bool down) {
    if (ButtonLatch* l = devices_.Mouse(button)) l->SetDevice(down);
}

void InputSystem::RefreshPadButton(int button) {
    // The pads share one latch per button, so its state is recomputed from all open ones. If two
    // pads hold the same button and one lets go, it stays held.
    bool held = false;
    for (const Controller& c : controllers_)
        held = held || (c.handle && c.buttons[static_cast<size_t>(button)]);
    devices_.padButtons[static_cast<size_t>(button)].SetDevice(held);
}

InputSystem::Controller* InputSystem::FindController(int instanceId) {
    for (Controller& c : controllers_)
        if (c.handle && c.instanceId == instanceId) return &c;
    return nullptr;
}

void InputSystem::ReleaseDeviceInput() {
    for (ButtonLatch& k : devices_.keys) k.SetDevice(false);
    for (ButtonLatch& m : devices_.mouse) m.SetDevice(false);
    for (Controller& c : controllers_) {
        c.axes.fill(0);
        c.buttons.fill(false);
    }
    // Has to follow the clearing loop: RefreshPadButton reads the controllers' button arrays and
    // would otherwise find the old presses still there.
    for (int b = 0; b < kGamepadButtonCount; ++b) RefreshPadButton(b);
    touches_.LiftAll();
}

void InputSystem::SetScriptKey(KeyCode key, bool down) {
    if (ButtonLatch* l = devices_.Key(key)) l->SetScript(down);
}

void InputSystem::SetScriptMouseButton(int button, bool down) {
    if (ButtonLatch* l = devices_.Mouse(button)) l->SetScript(down);
}

void InputSystem::SetScriptMousePosition(Vector2 pixels) {
    // Moves add up until the next BeginFrame, each measured from the pointer before it is
    // overwritten. From x 10 to 15 and then 12 gives +5 - 3 = +2.
    devices_.pendingDelta += pixels - devices_.pointer;
    devices_.pointer = pixels;
}

void InputSystem::BeginFrame() {
    owner_ = Runtime::Current();
    // A fed frame stands in for everything below, so live device state is not latched while a feed
    // is set.
    if (feed_) {
        ApplyFrame(*feed_);
        return;
    }
    LatchAll(devices_.keys);
    LatchAll(devices_.mouse);
    LatchAll(devices_.padButtons);
    LatchControllers();
    devices_.framePointer = devices_.pointer;
    devices_.framePointerDelta = devices_.pendingDelta;
    // Cleared once handed over, so a movement counts in one frame only.
    devices_.pendingDelta = {};
    // The mouse latch and framePointer must be ready by now, and the touch must be set before
    // touches_.Latch to show in this frame.
    if (mouseDrivesTouch_) DriveTouchFromMouse();
    touches_.Latch();
    // Runs last because named sources read the key, mouse and pad latches, the pad axes and the
    // pointer delta set above.
    named_.Latch(devices_);
}

void InputSystem::LatchControllers() {
    for (int a = 0; a < kGamepadAxisCount; ++a) {
        float v = 0;
        for (const Controller& c : controllers_) {
            const float cv = c.handle ? c.axes[static_cast<size_t>(a)] : 0.0f;
            // The pad pushed furthest wins, sign included: 0.3 and -0.8 give -0.8. On equal
            // magnitudes the earlier slot is kept.
            if (std::fabs(cv) > std::fabs(v)) v = cv;
        }
        devices_.padAxes[static_cast<size_t>(a)] = v;
    }
}

void InputSystem::DriveTouchFromMouse() {
    const ButtonLatch& left = devices_.mouse[0];
    // The released frame is included so that finger 0 gets its lift. When the button is idle
    // nothing is set, which leaves a scripted finger 0 alone.
    if (left.held || left.released) touches_.Set(0, devices_.framePointer, left.held);
}

// The frame's time step is known only after BeginFrame, so smoothing runs on the first query
// of the frame, or after Update when nothing asked.
void InputSystem::EnsureAdvanced() {
    // No runtime is known until BeginFrame has run under one, so there is no time step to use.
    if (!owner_) return;
    const TimeState& t = owner_->time();
    // A second step in the same frame would move the smoothed axes twice as far.
    if (t.frameCount == advancedFrame_) return;
    advancedFrame_ = t.frameCount;
    named_.Advance(t.unscaledDeltaTime);
}

}  // namespace engine
