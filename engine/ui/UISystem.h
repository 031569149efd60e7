#pragma once
// Runs the interface each frame: pointer events and key navigation after Update, then (after
// LateUpdate) the top-down layout of every canvas and the draw list the renderer shows.
//
// The front-most raycast target at a window position is found by canvas sort order, then
// hierarchy order (children in front of their parent, later siblings in front of earlier ones),
// skipping inactive objects and subtrees whose CanvasGroup does not block raycasts. The
// pointers (UiPointers.h), the focus of keys and gamepads (UiFocus.h) and the automation's
// clicks (UiAutomation.h) all find their targets this way.
#include <string>
#include <vector>

#include "engine/core/RuntimeSystem.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/UiAutomation.h"
#include "engine/ui/UiFocus.h"
#include "engine/ui/UiPointers.h"
#include "engine/ui/UiShapes.h"

namespace engine {

class Canvas;
class Component;
class Graphic;
class Selectable;

class UISystem final : public RuntimeSystem {
  public:
    UISystem();
    ~UISystem() override;

    void AfterUpdate() override;
    void AfterLateUpdate() override;

    // Window size in pixels. Follows the platform's (Screen); a size set here holds until the
    // platform's next changes (tests and tools set one, the window then follows resizes).
    void SetScreenSize(const Vector2& pixels) {
        screen_ = pixels;
        screenSet_ = true;
    }
    const Vector2& screenSize() const { return screen_; }

    // Lays every canvas out now (the frame does this on its own).
    void LayoutNow();
    // Lays out the screen canvases only, for hit tests (world canvases wait for the frame's).
    void LayoutScreenCanvases();
    const UiDrawList& drawList() const { return drawList_; }
    // The front-most raycast target at a window position, or nullptr.
    Graphic* Raycast(const Vector2& pixels) const;
    // The component that takes pointer events at a window position, or nullptr.
    Component* HandlerAt(const Vector2& pixels) const;

    // The parts' calls, on the system the callers find.
    void SetScriptedPointer(int id, const Vector2& pixels, bool down) {
        pointers_.SetScripted(id, pixels, down);
    }
    bool ClickPath(const std::string& path, std::string& error) {
        return automation_.ClickPath(path, error);
    }
    bool ControlAt(const std::string& path, Vector2& centre, std::string& error) {
        return automation_.ControlAt(path, centre, error);
    }
    Selectable* focused() const { return focus_.focused(); }
    bool focusShown() const { return focus_.shown(); }
    void SetFocus(Selectable* control) { focus_.Set(control); }
    void FocusWhenShown(Selectable* control) { focus_.WhenShown(control); }
    // The volume of the controls' click sounds (0..1; 0 silences them, as a game's sound-effects
    // switch does).
    void SetClickVolume(float volume) { pointers_.SetClickVolume(volume); }
    float clickVolume() const { return pointers_.clickVolume(); }

    void Register(Canvas* canvas);
    void Unregister(Canvas* canvas);
    // Enabled canvases in drawing order (ascending sort order), from the last layout.
    const std::vector<Canvas*>& canvases() const { return sorted_; }

    UiShapes& shapes() { return shapes_; }
    FontLibrary& fonts() { return fonts_; }

    static constexpr int kMaxPointers = UiPointers::kMaxPointers;
    static constexpr int kClickPointer = UiAutomation::kClickPointer;
    static constexpr int kSubmitPointer = UiFocus::kSubmitPointer;
    static constexpr float kRepeatDelay = UiFocus::kRepeatDelay;
    static constexpr float kRepeatPeriod = UiFocus::kRepeatPeriod;

  private:
    void RefreshScreenSize();
    void SortCanvases();
    enum class Reach { ScreenCanvases, AllCanvases };
    void Layout(Reach reach);

    Vector2 screen_{1280, 720};
    Vector2 platformScreen_{-1, -1};  // as last read
    bool screenSet_ = false;
    std::vector<Canvas*> canvases_;  // registration order
    std::vector<Canvas*> sorted_;
    UiPointers pointers_{*this};
    UiFocus focus_{*this, pointers_};
    UiAutomation automation_{*this, pointers_};
    UiDrawList drawList_;
    UiShapes shapes_;
    FontLibrary fonts_;
};

}  // namespace engine
