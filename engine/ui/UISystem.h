#pragma once
// Runs the interface each frame: pointer events after Update, then (after LateUpdate) the
// top-down layout of every canvas and the draw list the renderer shows.
//
// Pointers come from the input devices and from scripted pointers. The front-most raycast
// target under a pointer is found by canvas sort order, then hierarchy order (children in front
// of their parent, later siblings in front of earlier ones), skipping inactive objects and
// subtrees whose CanvasGroup does not block raycasts.
//
// Keys and gamepads move a focus between the controls (see UiNavigation.cpp): "Horizontal" and
// "Vertical" move it, "Submit" clicks the focused control, "Cancel" runs the front-most
// CancelAction. The focus shows (an amber outline) only while keys or a gamepad are in use: a
// mouse move or a touch hides it, and the next key press only shows it again.
#include <array>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/RuntimeSystem.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/PointerSample.h"
#include "engine/ui/UiShapes.h"

namespace engine {

class Canvas;
class Component;
class GameObject;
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
    const UiDrawList& drawList() const { return drawList_; }
    // The front-most raycast target at a window position, or nullptr.
    Graphic* Raycast(const Vector2& pixels) const;
    // The component that takes pointer events at a window position, or nullptr.
    Component* HandlerAt(const Vector2& pixels) const;

    // A pointer driven by a script (tests, automation): it acts like a touch with this id,
    // held down while `down` until set up again. Read on the next pointer pass.
    void SetScriptedPointer(int id, const Vector2& pixels, bool down);

    // For the automation command `click PATH`: presses and releases a pointer at the centre of
    // the object at scene path `path`, right now, through the ordinary pointer events (the
    // click's effects are there when this returns; the runner steps frames as usual after).
    // Fails with "not found", "hidden" (inactive, transparent through a CanvasGroup, or off
    // screen), "not clickable" (no interactable Button or Toggle) or "covered" (another
    // element is in front of its centre).
    bool ClickPath(const std::string& path, std::string& error);
    // Where a click on the control at `path` would land (window pixels, lower-left origin), after
    // the same checks ClickPath makes; a test that taps for real aims there.
    bool ControlAt(const std::string& path, Vector2& centre, std::string& error);

    // The control keys and gamepads act on (null when none can take it), and whether its
    // outline shows. Setting it shows nothing by itself.
    Selectable* focused() const;
    bool focusShown() const { return focusShown_; }
    void SetFocus(Selectable* control);
    // A control marked selectOnShow takes the focus once it can (when its screen has faded in).
    void FocusWhenShown(Selectable* control);
    // The volume of the controls' click sounds (0..1; 0 silences them, as a game's sound-effects
    // switch does).
    void SetClickVolume(float volume) { clickVolume_ = volume; }
    float clickVolume() const { return clickVolume_; }

    void Register(Canvas* canvas);
    void Unregister(Canvas* canvas);
    // Enabled canvases in drawing order (ascending sort order), from the last layout.
    const std::vector<Canvas*>& canvases() const { return sorted_; }

    UiShapes& shapes() { return shapes_; }
    FontLibrary& fonts() { return fonts_; }

    static constexpr int kMaxPointers = 12;
    static constexpr int kClickPointer = 1 << 20;             // the pointer ClickPath uses
    static constexpr int kSubmitPointer = kClickPointer + 1;  // the one "Submit" clicks with
    static constexpr float kRepeatDelay = 0.4f;    // real seconds a held direction waits ...
    static constexpr float kRepeatPeriod = 0.12f;  // ... before it moves again, and again

  private:
    struct PointerState {
        int id = 0;
        bool inUse = false;
        bool down = false;
        Vector2 position, pressPosition;
        Ref<Component> pressed, hovered;
    };
    struct ScriptedPointer {
        int id = 0;
        bool inUse = false;
        PointerSample sample;
    };

    void RefreshScreenSize();
    void SortCanvases();
    // Pointers and keys act on screen canvases only; world canvases wait for the frame's layout.
    enum class Reach { ScreenCanvases, AllCanvases };
    void Layout(Reach reach);
    void ProcessPointers();
    void Apply(PointerState& state, const PointerSample& sample, bool fresh);
    void Press(PointerState& state);
    void Release(PointerState& state, bool click);
    void Hover(PointerState& state, Component* handler);
    PointerState* FindPointer(int id);
    PointerEventData EventFor(const PointerState& state, const Vector2& delta) const;
    void BuildDrawList();
    void HandOver();

    // Keyboard and gamepad (UiNavigation.cpp).
    struct NavigationState {
        int heldX = 0, heldY = 0;  // the direction held, one axis at a time
        double repeatAt = 0;       // real time of the next repeat
        Vector2 mouse{-1, -1};     // as last seen, to tell a mouse move
        bool touching = false;     // a finger is down (a touch stick may be what moves)
    };
    void NoticePointerUse(const PointerSample* samples, int count);
    void Navigate();
    void Move(int x, int y);
    void Submit();
    void Cancel();
    void KeepFocusValid();
    Selectable* FirstOnFrontCanvas() const;

    Vector2 screen_{1280, 720};
    Vector2 platformScreen_{-1, -1};  // as last read
    bool screenSet_ = false;
    std::vector<Canvas*> canvases_;  // registration order
    std::vector<Canvas*> sorted_;
    std::array<PointerState, kMaxPointers> pointers_{};
    std::array<PointerSample, kMaxPointers> samples_{};
    std::array<ScriptedPointer, 4> scripted_{};
    Ref<Selectable> focus_, focusOnShow_;
    bool focusShown_ = false;
    float clickVolume_ = 1;
    NavigationState nav_;
    UiDrawList drawList_;
    UiShapes shapes_;
    FontLibrary fonts_;
};

}  // namespace engine
