#pragma once
// Focus navigation: keys and gamepads move a focus between the controls. "Horizontal" and
// "Vertical" move it, "Submit" clicks the focused control, "Cancel" runs the front-most
// CancelAction. The focus shows (an amber outline) only while keys or a gamepad are in use: a
// mouse move or a touch hides it, and the next key press only shows it again.
//
// A control can take the focus when a pointer could click it: navigable, interactable, shown on
// a screen canvas (not transparent, its centre on the window) and not covered at its centre.
// Everything here reads real time, so the pause panel of a stopped game is as usable as a menu.
#include "engine/core/Object.h"
#include "engine/math/Vector2.h"
#include "engine/ui/PointerSample.h"

namespace engine {

class Selectable;
class UISystem;
class UiPointers;

class UiFocus {
  public:
    static constexpr int kSubmitPointer = (1 << 20) + 1;  // the pointer "Submit" clicks with
    static constexpr float kRepeatDelay = 0.4f;           // real seconds a held direction waits ...
    static constexpr float kRepeatPeriod = 0.12f;         // ... before it moves again, and again

    // `ui` gives the canvases and the hit tests; "Submit" clicks through `pointers`.
    UiFocus(UISystem& ui, UiPointers& pointers) : ui_(ui), pointers_(pointers) {}
    UiFocus(const UiFocus&) = delete;
    UiFocus& operator=(const UiFocus&) = delete;

    // The control keys and gamepads act on (null when none can take it), and whether its
    // outline shows. Setting it shows nothing by itself.
    Selectable* focused() const { return focus_.get(); }
    bool shown() const { return shown_; }
    void Set(Selectable* control);
    // A control marked selectOnShow takes the focus once it can (when its screen has faded in).
    void WhenShown(Selectable* control);

    // A mouse move, a click or a touch among this frame's pointers hides the outline.
    void NoticePointerUse(const PointerSample* samples, int count);
    // Reads the keys and gamepads once a frame.
    void Navigate();
    // After the layout: the outline follows a control that hid this frame to what is shown now.
    void KeepValid();

  private:
    void Move(int x, int y);
    void Submit();
    void Cancel();
    // A direction of the keys or sticks that moves the focus now (new, or held long enough).
    bool Step(int x, int y);
    Selectable* FirstOnFrontCanvas() const;
    bool CanFocus(const Selectable& s) const;

    UISystem& ui_;
    UiPointers& pointers_;
    Ref<Selectable> focus_, focusOnShow_;
    bool shown_ = false;
    int heldX_ = 0, heldY_ = 0;  // the direction held, one axis at a time
    double repeatAt_ = 0;        // real time of the next repeat
    Vector2 mouse_{-1, -1};      // as last seen, to tell a mouse move
    bool touching_ = false;      // a finger is down (a touch stick may be what moves)
};

}  // namespace engine
