#include "engine/ui/touch/TouchButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Graphic.h"

namespace engine {

// Pointer events arrive after Update (or between frames), so their edges belong to the next
// frame: that is when game code first gets to ask.
bool TouchButton::GetButton() const {
    return pointer_ != kNoPointer || downFrame_ == Time::frameCount();
}
bool TouchButton::GetButtonDown() const {
    return downFrame_ == Time::frameCount();
}
bool TouchButton::GetButtonUp() const {
    return upFrame_ == Time::frameCount();
}

void TouchButton::OnPointerDown(const PointerEventData& e) {
    if (pointer_ != kNoPointer) return;
    pointer_ = e.pointerId;
    downFrame_ = Time::frameCount() + 1;
    Tint();
}

void TouchButton::OnPointerUp(const PointerEventData& e) {
    if (e.pointerId != pointer_) return;
    pointer_ = kNoPointer;
    upFrame_ = Time::frameCount() + 1;
    Tint();
}

void TouchButton::Release() {
    pointer_ = kNoPointer;
    downFrame_ = upFrame_ = -1;
    Tint();
}

void TouchButton::Tint() {
    Graphic* g = graphic.get();
    if (!g) g = GetComponent<Graphic>();
    if (g) g->SetTint(pointer_ != kNoPointer ? pressedColor : normalColor);
}

}  // namespace engine
