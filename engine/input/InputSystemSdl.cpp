// Feeds SDL's events into the input system. Only this file knows SDL's key, button and axis codes.
#include <SDL.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"

namespace engine {
namespace {

// The letter, digit, function-key and keypad runs are mapped by arithmetic and the rest one by
// one. The arithmetic relies on KeyCode listing each run without gaps and in SDL's order, so
// inserting a key inside a run of the enum would shift the keys after it.
KeyCode FromScancode(SDL_Scancode sc) {
    // Keeps the distance from the start of the run: SDL_SCANCODE_D is 3 after SDL_SCANCODE_A, so
    // it gives KeyCode::A + 3, which is KeyCode::D.
    auto offset = [](SDL_Scancode s, SDL_Scancode first, KeyCode firstKey) {
        return static_cast<KeyCode>(static_cast<int>(firstKey) + (s - first));
    };
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) return offset(sc, SDL_SCANCODE_A, KeyCode::A);
    // SDL orders the digit row 1..9, 0.
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9)
        return offset(sc, SDL_SCANCODE_1, KeyCode::Alpha1);
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12)
        return offset(sc, SDL_SCANCODE_F1, KeyCode::F1);
    // SDL puts keypad 0 after 9 as well, while KeyCode has it before 1, so it is left to the
    // switch.
    if (sc >= SDL_SCANCODE_KP_1 && sc <= SDL_SCANCODE_KP_9)
        return offset(sc, SDL_SCANCODE_KP_1, KeyCode::Keypad1);
    switch (sc) {
        case SDL_SCANCODE_0:
            return KeyCode::Alpha0;
        case SDL_SCANCODE_KP_0:
            return KeyCode::Keypad0;
        case SDL_SCANCODE_KP_ENTER:
            return KeyCode::KeypadEnter;
        case SDL_SCANCODE_SPACE:
            return KeyCode::Space;
        case SDL_SCANCODE_ESCAPE:
            return KeyCode::Escape;
        case SDL_SCANCODE_RETURN:
            return KeyCode::Return;
        case SDL_SCANCODE_TAB:
            return KeyCode::Tab;
        case SDL_SCANCODE_BACKSPACE:
            return KeyCode::Backspace;
        case SDL_SCANCODE_DELETE:
            return KeyCode::Delete;
        case SDL_SCANCODE_INSERT:
            return KeyCode::Insert;
        case SDL_SCANCODE_HOME:
            return KeyCode::Home;
        case SDL_SCANCODE_END:
            return KeyCode::End;
        case SDL_SCANCODE_PAGEUP:
            return KeyCode::PageUp;
        case SDL_SCANCODE_PAGEDOWN:
            return KeyCode::PageDown;
        case SDL_SCANCODE_LEFT:
            return KeyCode::Left;
        case SDL_SCANCODE_RIGHT:
            return KeyCode::Right;
        case SDL_SCANCODE_UP:
            return KeyCode::Up;
        case SDL_SCANCODE_DOWN:
            return KeyCode::Down;
        case SDL_SCANCODE_LSHIFT:
            return KeyCode::LeftShift;
        case SDL_SCANCODE_RSHIFT:
            return KeyCode::RightShift;
        case SDL_SCANCODE_LCTRL:
            return KeyCode::LeftControl;
        case SDL_SCANCODE_RCTRL:
            return KeyCode::RightControl;
        case SDL_SCANCODE_LALT:
            return KeyCode::LeftAlt;
        case SDL_SCANCODE_RALT:
            return KeyCode::RightAlt;
        case SDL_SCANCODE_LGUI:
            return KeyCode::LeftCommand;
        case SDL_SCANCODE_RGUI:
            return KeyCode::RightCommand;
        case SDL_SCANCODE_CAPSLOCK:
            return KeyCode::CapsLock;
        case SDL_SCANCODE_MINUS:
            return KeyCode::Minus;
        case SDL_SCANCODE_EQUALS:
            return KeyCode::Equals;
        case SDL_SCANCODE_LEFTBRACKET:
            return KeyCode::LeftBracket;
        case SDL_SCANCODE_RIGHTBRACKET:
            return KeyCode::RightBracket;
        case SDL_SCANCODE_BACKSLASH:
            return KeyCode::Backslash;
        case SDL_SCANCODE_SEMICOLON:
            return KeyCode::Semicolon;
        case SDL_SCANCODE_APOSTROPHE:
            return KeyCode::Quote;
        case SDL_SCANCODE_COMMA:
            return KeyCode::Comma;
        case SDL_SCANCODE_PERIOD:
            return KeyCode::Period;
        case SDL_SCANCODE_SLASH:
            return KeyCode::Slash;
        case SDL_SCANCODE_GRAVE:
            return KeyCode::BackQuote;
        default:
            // Unmapped keys, F13 and up among them, end here.
            return KeyCode::None;
    }
}

// SDL numbers left 1, middle 2, right 3; the game counts left 0, right 1, middle 2.
int FromMouseButton(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            // Extra buttons, such as the side ones, have no number in the game.
            return -1;
    }
}

// Count stands for an axis the game does not know. It is also the size of the per-axis arrays, so
// callers must test for it before indexing.
GamepadAxis FromControllerAxis(Uint8 axis) {
    switch (axis) {
        case SDL_CONTROLLER_AXIS_LEFTX:
            return GamepadAxis::LeftX;
        case SDL_CONTROLLER_AXIS_LEFTY:
            return GamepadAxis::LeftY;
        case SDL_CONTROLLER_AXIS_RIGHTX:
            return GamepadAxis::RightX;
        case SDL_CONTROLLER_AXIS_RIGHTY:
            return GamepadAxis::RightY;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
            return GamepadAxis::LeftTrigger;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
            return GamepadAxis::RightTrigger;
        default:
            return GamepadAxis::Count;
    }
}

// Gives Count for buttons without a counterpart here, under the same rule as the axes.
GamepadButton FromControllerButton(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return GamepadButton::A;
        case SDL_CONTROLLER_BUTTON_B:
            return GamepadButton::B;
        case SDL_CONTROLLER_BUTTON_X:
            return GamepadButton::X;
        case SDL_CONTROLLER_BUTTON_Y:
            return GamepadButton::Y;
        case SDL_CONTROLLER_BUTTON_BACK:
            return GamepadButton::Back;
        case SDL_CONTROLLER_BUTTON_GUIDE:
            return GamepadButton::Guide;
        case SDL_CONTROLLER_BUTTON_START:
            return GamepadButton::Start;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK:
            return GamepadButton::LeftStick;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
            return GamepadButton::RightStick;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return GamepadButton::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return GamepadButton::RightShoulder;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return GamepadButton::DpadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return GamepadButton::DpadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return GamepadButton::DpadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return GamepadButton::DpadRight;
        default:
            return GamepadButton::Count;
    }
}

// Sticks come as -32768..32767 with down positive; the game wants -1..1 with up positive.
float NormaliseAxis(GamepadAxis axis, Sint16 value) {
    // The negative side is one step longer: -32768 / 32767 is just below -1, and the clamp brings
    // it back to -1. The dead zone is not applied here.
    const float v = std::clamp(static_cast<float>(value) / 32767.0f, -1.0f, 1.0f);
    // Only the vertical stick axes change sign. Triggers come as 0..32767 and so stay within 0..1.
    return (axis == GamepadAxis::LeftY || axis == GamepadAxis::RightY) ? -v : v;
}

}  // namespace

// Keys, mouse and touches go straight to the shared device state; controller input is first stored
// per controller. None of it reaches the game's queries until BeginFrame latches it.
void InputSystem::HandleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // While a key is held SDL keeps sending key-down events marked as repeats; only the
            // real press and release count.
            if (e.key.repeat) return;
            if (ButtonLatch* k = devices_.Key(FromScancode(e.key.keysym.scancode)))
                k->SetDevice(e.type == SDL_KEYDOWN);
            return;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // The pointer is moved before the button changes, so a click carries its own position
            // even when no motion event came first. No delta is added for it.
            devices_.pointer =
                FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            SetDeviceMouseButton(FromMouseButton(e.button.button), e.type == SDL_MOUSEBUTTONDOWN);
            return;
        case SDL_MOUSEMOTION:
            devices_.pointer =
                FromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            // Added up rather than assigned, since several motions can arrive within one frame.
            // SDL's y grows downwards, hence the minus: motions (3, -2) and (1, 4) add (3, 2) and
            // (1, -4), together (4, -2).
            devices_.pendingDelta +=
                Vector2{static_cast<float>(e.motion.xrel), -static_cast<float>(e.motion.yrel)};
            return;
        case SDL_CONTROLLERDEVICEADDED:
            // For this event `which` is a device index, while in the other controller events it is
            // the instance id.
            OpenController(e.cdevice.which);
            return;
        case SDL_CONTROLLERDEVICEREMOVED:
            CloseController(e.cdevice.which);
            return;
        case SDL_CONTROLLERAXISMOTION: {
            // Null for a controller that was never given a slot, for example a fifth one; its
            // events are dropped.
            Controller* c = FindController(e.caxis.which);
            const GamepadAxis axis = FromControllerAxis(e.caxis.axis);
            if (c && axis != GamepadAxis::Count)
                c->axes[static_cast<size_t>(axis)] = NormaliseAxis(axis, e.caxis.value);
            return;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            Controller* c = FindController(e.cbutton.which);
            const GamepadButton b = FromControllerButton(e.cbutton.button);
            if (!c || b == GamepadButton::Count) return;
            c->buttons[static_cast<size_t>(b)] = e.type == SDL_CONTROLLERBUTTONDOWN;
            // Only the button's number is passed on, so the controller's new state has to be
            // stored first.
            RefreshPadButton(static_cast<int>(b));
            return;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // SDL's own mouse-made fingers would double the mouse-driven finger 0.
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return;
            // SDL gives finger positions as 0..1 from the top left. On a 1000 x 500 screen, (0.25,
            // 0.1) becomes (250, 450) from the lower left.
            const Vector2 pos{e.tfinger.x * static_cast<float>(screenWidth_),
                              (1.0f - e.tfinger.y) * static_cast<float>(screenHeight_)};
            int id = touches_.FindDeviceFinger(e.tfinger.fingerId);
            // Only a touch-down may claim a new id. A motion or lift of an unknown finger keeps
            // the negative id and is ignored, as is a new finger when no id is free.
            if (id < 0 && e.type == SDL_FINGERDOWN) id = touches_.FreeId();
            if (id >= 0) touches_.Set(id, pos, e.type != SDL_FINGERUP, true, e.tfinger.fingerId);
            return;
        }
        case SDL_WINDOWEVENT:
            // Releases made while another window has the focus may never arrive here, so held
            // input is dropped at once.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) ReleaseDeviceInput();
            return;
        default:
            return;
    }
}

void InputSystem::OpenController(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    // Device indices shift as controllers come and go; the instance id stays the same while the
    // controller is connected, so slots are looked up by it.
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    // A repeated announcement of an open controller must not take a second slot.
    if (FindController(id)) return;
    auto slot = std::find_if(controllers_.begin(), controllers_.end(),
                             [](const Controller& c) { return c.handle == nullptr; });
    if (slot == controllers_.end()) {
        Log::Warning("Input: more than {} controllers; the new one is ignored", kMaxControllers);
        return;
    }
    // Opened only once a slot is certain, so no handle has to be closed again when all are taken.
    SDL_GameController* gc = SDL_GameControllerOpen(deviceIndex);
    if (!gc) {
        Log::Warning("Input: cannot open controller {}: {}", deviceIndex, SDL_GetError());
        return;
    }
    *slot = Controller{};
    // A non-null handle is what marks the slot as taken.
    slot->handle = gc;
    slot->instanceId = id;
    const char* name = SDL_GameControllerName(gc);
    Log::Info("Input: controller connected: {}", name ? name : "unnamed");
}

void InputSystem::CloseController(int instanceId) {
    Controller* c = FindController(instanceId);
    if (!c) return;
    SDL_GameControllerClose(static_cast<SDL_GameController*>(c->handle));
    *c = Controller{};
    // The slot is already cleared, so a button held while the controller was unplugged no longer
    // counts for it. This has to follow the reset.
    for (int b = 0; b < kGamepadButtonCount; ++b) RefreshPadButton(b);
    Log::Info("Input: controller disconnected");
}

void InputSystem::CloseAllControllers() {
    // After SDL_Quit the handles are gone already.
    const bool open = SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0;
    for (Controller& c : controllers_) {
        if (c.handle && open) SDL_GameControllerClose(static_cast<SDL_GameController*>(c.handle));
        // Cleared even when the handle was not closed, so no stale pointer remains and the slot is
        // free again.
        c = Controller{};
    }
}

}  // namespace engine
