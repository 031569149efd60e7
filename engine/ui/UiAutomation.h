#pragma once
// The automation's clicks: a control named by the end of its scene path ("Menu/Play") is pressed
// and released at its centre through the ordinary pointer events, after the checks a player's
// tap would pass (shown, clickable, not covered).
#include <string>

#include "engine/math/Vector2.h"

namespace engine {

class UISystem;
class UiPointers;

class UiAutomation {
  public:
    static constexpr int kClickPointer = 1 << 20;  // the pointer ClickPath uses

    // `ui` lays out and hit-tests the canvases; the click goes through `pointers`.
    UiAutomation(UISystem& ui, UiPointers& pointers) : ui_(ui), pointers_(pointers) {}
    UiAutomation(const UiAutomation&) = delete;
    UiAutomation& operator=(const UiAutomation&) = delete;

    // For the automation command `click PATH`: clicks the object at scene path `path` right now
    // (the click's effects are there when this returns; the runner steps frames as usual after).
    // Fails with "not found", "hidden" (inactive, transparent through a CanvasGroup, or off
    // screen), "not clickable" (no interactable Button or Toggle) or "covered" (another
    // element is in front of its centre).
    bool ClickPath(const std::string& path, std::string& error);
    // Where a click on the control at `path` would land (window pixels, lower-left origin), after
    // the same checks ClickPath makes; a test that taps for real aims there.
    bool ControlAt(const std::string& path, Vector2& centre, std::string& error);

  private:
    UISystem& ui_;
    UiPointers& pointers_;
};

}  // namespace engine
