#pragma once
// Runs the interface each frame: pointer events after Update, then (after LateUpdate) the
// top-down layout of every canvas and the draw list the renderer shows.
//
// Pointers come from the input devices and from scripted pointers. The front-most raycast
// target under a pointer is found by canvas sort order, then hierarchy order (children in front
// of their parent, later siblings in front of earlier ones), skipping inactive objects and
// subtrees whose CanvasGroup does not block raycasts.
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

    void Register(Canvas* canvas);
    void Unregister(Canvas* canvas);
    // Enabled canvases in drawing order (ascending sort order), from the last layout.
    const std::vector<Canvas*>& canvases() const { return sorted_; }

    UiShapes& shapes() { return shapes_; }
    FontLibrary& fonts() { return fonts_; }

    static constexpr int kMaxPointers = 12;
    static constexpr int kClickPointer = 1 << 20;  // the pointer ClickPath uses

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
    void ProcessPointers();
    void Apply(PointerState& state, const PointerSample& sample, bool fresh);
    void Press(PointerState& state);
    void Release(PointerState& state, bool click);
    void Hover(PointerState& state, Component* handler);
    PointerState* FindPointer(int id);
    PointerEventData EventFor(const PointerState& state, const Vector2& delta) const;
    void BuildDrawList();
    void HandOver();

    Vector2 screen_{1280, 720};
    Vector2 platformScreen_{-1, -1};  // as last read
    bool screenSet_ = false;
    std::vector<Canvas*> canvases_;  // registration order
    std::vector<Canvas*> sorted_;
    std::array<PointerState, kMaxPointers> pointers_{};
    std::array<PointerSample, kMaxPointers> samples_{};
    std::array<ScriptedPointer, 4> scripted_{};
    UiDrawList drawList_;
    UiShapes shapes_;
    FontLibrary fonts_;
};

}  // namespace engine
