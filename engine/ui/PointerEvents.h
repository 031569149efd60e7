#pragma once
// Pointer (mouse or touch) events delivered by the UISystem to the component that handles the
// front-most raycast target under the pointer (the target's object or its nearest ancestor
// with a handler). A pointer pressed on a handler keeps talking to it until it is released.
#include "engine/math/Vector2.h"

namespace engine {

struct PointerEventData {
    int pointerId = 0;      // kMousePointer for the mouse, touch ids otherwise
    Vector2 position;       // window pixels, lower-left origin
    Vector2 pressPosition;  // where the pointer went down
    Vector2 delta;          // movement since the last event of this pointer
};

class IPointerHandler {
  public:
    virtual ~IPointerHandler() = default;
    virtual void OnPointerDown(const PointerEventData&) {}
    virtual void OnPointerUp(const PointerEventData&) {}
    // Released over the same handler it was pressed on.
    virtual void OnPointerClick(const PointerEventData&) {}
    // Moved while pressed (sent to the pressed handler wherever the pointer is).
    virtual void OnPointerDrag(const PointerEventData&) {}
    virtual void OnPointerEnter(const PointerEventData&) {}
    virtual void OnPointerExit(const PointerEventData&) {}
};

inline constexpr int kMousePointer = -1;

}  // namespace engine
