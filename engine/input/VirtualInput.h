#pragma once
// A stand-in for the physical devices, such as an on-screen touch rig. While the game asks for
// touch input (InputSystem::SetUseVirtualInput(true)) and a provider is set, axis and button
// queries by name go to the provider alone: a name it does not have reads 0 / false, so real
// devices cannot leak into touch play. Mouse-button queries go to it only for the buttons it
// claims; the rest (and the pointer position) still come from the devices.
#include <string_view>

namespace engine {

class VirtualInput {
  public:
    virtual ~VirtualInput() = default;

    virtual bool HasAxis(std::string_view name) = 0;
    // `raw`: the unsmoothed value, as GetAxisRaw asks for it.
    virtual float GetAxis(std::string_view name, bool raw) = 0;

    virtual bool HasButton(std::string_view name) = 0;
    virtual bool GetButton(std::string_view name) = 0;
    virtual bool GetButtonDown(std::string_view name) = 0;
    virtual bool GetButtonUp(std::string_view name) = 0;

    virtual bool HasMouseButton(int /*button*/) { return false; }
    virtual bool GetMouseButton(int /*button*/) { return false; }
    virtual bool GetMouseButtonDown(int /*button*/) { return false; }
    virtual bool GetMouseButtonUp(int /*button*/) { return false; }
};

}  // namespace engine
