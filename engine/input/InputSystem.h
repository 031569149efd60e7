#pragma once
// The runtime's input service. Devices (fed by the platform through HandleEvent) and the
// automation script write between frames; BeginFrame latches everything into the frame's state,
// so a change shows up, with its pressed/released edge, in the next frame and lasts all of it.
// Pointer and touch positions are pixels with the origin in the lower-left corner.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/RuntimeSystem.h"
#include "engine/input/DeviceState.h"
#include "engine/input/FrameInput.h"
#include "engine/input/NamedInput.h"
#include "engine/input/TouchTracker.h"
#include "engine/input/VirtualInput.h"

union SDL_Event;

namespace engine {

class Runtime;

class InputSystem final : public RuntimeSystem {
  public:
    InputSystem() = default;
    ~InputSystem() override;
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    // The current runtime's input system, or null.
    static InputSystem* Current();

    // Empty on success; otherwise an error naming the file, and the map in use is kept.
    std::string LoadInputMap(const std::string& path);
    void SetInputMap(const InputMap& map) { named_.SetMap(map); }

    // Devices, as latched for this frame.
    bool GetKey(KeyCode key) const;
    bool GetKeyDown(KeyCode key) const;
    bool GetKeyUp(KeyCode key) const;
    bool GetMouseButton(int button);
    bool GetMouseButtonDown(int button);
    bool GetMouseButtonUp(int button);
    Vector2 mousePosition() const { return devices_.framePointer; }
    Vector2 mouseDelta() const { return devices_.framePointerDelta; }
    bool anyKey() const;
    bool anyKeyDown() const;
    int touchCount() const { return touches_.count(); }
    const Touch& GetTouch(int index) const { return touches_.touch(index); }
    float GetGamepadAxis(GamepadAxis axis) const { return devices_.PadAxis(axis); }
    bool GetGamepadButton(GamepadButton button) const;
    int controllerCount() const;

    // Named axes and buttons of the input map. Unknown names read 0 / false, with one warning.
    float GetAxis(std::string_view name);
    float GetAxisRaw(std::string_view name);
    bool GetButton(std::string_view name);
    bool GetButtonDown(std::string_view name);
    bool GetButtonUp(std::string_view name);
    // The input map's axes and buttons, by name (the state dump reads each through the above).
    const NamedInput& named() const { return named_; }

    // Touch controls: see VirtualInput.h. The provider must outlive its use here.
    void SetVirtualInput(VirtualInput* provider) { virtual_ = provider; }
    VirtualInput* virtualInput() const { return virtual_; }
    void SetUseVirtualInput(bool use) { useVirtual_ = use; }
    bool useVirtualInput() const { return useVirtual_; }

    // While captured (a full-screen ad is up) the game's queries through Input read nothing;
    // whoever captured reads this system directly.
    void SetCaptured(bool on) { captured_ = on; }
    bool captured() const { return captured_; }

    // Platform side.
    void HandleEvent(const SDL_Event& event);  // in InputSystemSdl.cpp
    void SetScreenSize(int width, int height);
    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }
    // Without a real touch screen the left mouse button and the pointer act as finger 0.
    void SetMouseDrivesTouch(bool on) { mouseDrivesTouch_ = on; }
    // Focus lost: everything the devices hold is let go.
    void ReleaseDeviceInput();

    // Automation. A scripted press holds until scripted up; the device may hold it as well.
    void SetScriptKey(KeyCode key, bool down);
    void SetScriptMouseButton(int button, bool down);
    void SetScriptMousePosition(Vector2 pixels);
    // A scripted axis reads like a stick (dead zone applied) and replaces the map's sources until
    // released.
    void SetScriptAxis(std::string_view name, float value) { named_.SetScriptAxis(name, value); }
    void ReleaseScriptAxis(std::string_view name) { named_.ReleaseScriptAxis(name); }
    void SetScriptButton(std::string_view name, bool down) { named_.SetScriptButton(name, down); }
    void SetScriptTouch(int fingerId, Vector2 pixels, bool down) {
        touches_.Set(fingerId, pixels, down);
    }

    // Replays: the frame's input as the game read it, and the same fed back in place of the
    // devices and the script from the next BeginFrame on (null: the devices again). The fed
    // frame must stay alive until the next BeginFrame has run.
    void CaptureFrame(FrameInput& out) const;
    void SetFrameFeed(const FrameInput* frame) { feed_ = frame; }

    void BeginFrame() override;
    void AfterUpdate() override { EnsureAdvanced(); }

  private:
    struct Controller {
        void* handle = nullptr;  // SDL_GameController
        int instanceId = -1;
        std::array<float, kGamepadAxisCount> axes{};
        std::array<bool, kGamepadButtonCount> buttons{};
    };
    static constexpr int kMaxControllers = 4;

    void EnsureAdvanced();
    void ApplyFrame(const FrameInput& frame);
    void WarnUnknown(std::string_view kind, std::string_view name);
    bool ToVirtual() const { return useVirtual_ && virtual_; }
    void LatchControllers();
    void DriveTouchFromMouse();
    Vector2 FromWindow(float x, float y) const;
    void SetDeviceMouseButton(int button, bool down);
    void RefreshPadButton(int button);
    void OpenController(int deviceIndex);  // in InputSystemSdl.cpp
    void CloseController(int instanceId);  // in InputSystemSdl.cpp
    void CloseAllControllers();            // in InputSystemSdl.cpp
    Controller* FindController(int instanceId);

    DeviceState devices_;
    TouchTracker touches_;
    NamedInput named_;
    std::array<Controller, kMaxControllers> controllers_{};
    VirtualInput* virtual_ = nullptr;
    const FrameInput* feed_ = nullptr;
    bool useVirtual_ = false;
    bool mouseDrivesTouch_ = false;
    bool captured_ = false;
    int screenWidth_ = 0;
    int screenHeight_ = 0;
    Runtime* owner_ = nullptr;
    int advancedFrame_ = -1;
    std::vector<std::string> warned_;
};

}  // namespace engine
