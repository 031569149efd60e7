#pragma once
// The named axes and buttons of the input map, evaluated once per frame from the device state.
// Look-ups by name hash the name and scan a short table, so queries never allocate.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/ButtonLatch.h"
#include "engine/input/DeviceState.h"
#include "engine/input/FrameInput.h"
#include "engine/input/InputMap.h"

namespace engine {

// Analog reading with the dead zone cut out: 0 inside, then rescaled to reach ±1 at full tilt.
float ApplyDeadZone(float value, float deadZone);

class NamedInput {
  public:
    struct Axis {
        AxisDef def;
        std::uint32_t hash = 0;
        std::vector<float> smoothed;  // per source; only digital sources smooth
        std::vector<float> rawBySource;
        float raw = 0;
        float value = 0;
        bool scripted = false;       // held by the script now
        bool scriptLatched = false;  // ... as of this frame
        float scriptValue = 0;
    };
    struct Button {
        ButtonDef def;
        std::uint32_t hash = 0;
        ButtonLatch latch;        // sources and script together
        ButtonLatch scriptLatch;  // the script alone (it still counts under touch controls)
    };

    // Replaces the map; axes and buttons the script holds stay held.
    void SetMap(const InputMap& map);
    // At the start of a frame, after the devices are latched: raw values and button edges.
    void Latch(const DeviceState& devices);
    // Once per frame with that frame's real time step: smoothing of digital sources.
    void Advance(float dt);

    // The script's part of this frame, in map order (sized to the map), and the same fed back
    // instead of Latch: sources from the (replayed) devices, script state as recorded.
    void CaptureFrame(std::vector<FrameInput::ScriptedAxis>& axes,
                      std::vector<FrameInput::NamedButton>& buttons) const;
    void ApplyFrame(const DeviceState& devices, const std::vector<FrameInput::ScriptedAxis>& axes,
                    const std::vector<FrameInput::NamedButton>& buttons);

    const Axis* FindAxis(std::string_view name) const;
    const std::vector<Axis>& axes() const { return axes_; }
    const std::vector<Button>& buttons() const { return buttons_; }
    const Button* FindButton(std::string_view name) const;

    void SetScriptAxis(std::string_view name, float value);
    void ReleaseScriptAxis(std::string_view name);
    void SetScriptButton(std::string_view name, bool down);

  private:
    void LatchAxisSources(Axis& a, const DeviceState& devices);
    Axis& AxisFor(std::string_view name);
    Button& ButtonFor(std::string_view name);

    std::vector<Axis> axes_;
    std::vector<Button> buttons_;

    // Behaviours ask for the same names (mostly the same literals) many times a frame: a small
    // table by the text's address finds the entry again without hashing. The text is still
    // compared, so a buffer reused for another name only misses.
    struct RecentName {
        const char* text = nullptr;
        std::uint32_t index = 0;
    };
    static constexpr std::size_t kRecentNames = 16;
    using RecentNames = std::array<RecentName, kRecentNames>;
    template <class T>
    static T* FindNamed(std::vector<T>& items, std::string_view name, RecentNames& recent);
    mutable RecentNames recentAxes_{}, recentButtons_{};
};

}  // namespace engine
