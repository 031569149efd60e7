/*
 * Turns one finger's position into a pair of axis values. The press fixes the scale, the centre
 * and the base's rest position; drags measure against those until Release clears them.
 */
#include "engine/ui/touch/TouchStick.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* TouchStick::Base() const {
    if (RectTransform* b = base.get()) return b;
    return GetComponent<RectTransform>();
}

void TouchStick::OnPointerDown(const PointerEventData& e) {
    if (held()) return;  // owned by another finger
    RectTransform* b = Base();
    if (!b || !b->laidOut()) return;
    pointer_ = e.pointerId;
    pixelsPerUnit_ = b->canvas()->scaleFactor();
    centre_ = b->LocalToScreen(b->rect().center());
    baseRest_ = b->anchoredPosition();
    // When the base is the zone itself it stays put, since moving it would move the touch area.
    if (floating && b != GetComponent<RectTransform>()) {
        // Assumes the base's parent is neither rotated nor scaled, as a stick zone is.
        b->SetAnchoredPosition(baseRest_ + (e.position - centre_) / pixelsPerUnit_);
        centre_ = e.position;
    }
    Follow(e.position);
}

void TouchStick::OnPointerDrag(const PointerEventData& e) {
    if (e.pointerId == pointer_) Follow(e.position);
}

void TouchStick::OnPointerUp(const PointerEventData& e) {
    if (e.pointerId == pointer_) Release();
}

void TouchStick::Follow(const Vector2& pixels) {
    const Vector2 offset = (pixels - centre_) / pixelsPerUnit_;
    // At 2 pixels per unit and radius 70, a finger 70 pixels right of centre reads 0.5, and one
    // 210 pixels away is held at 1.
    value_ = radius > 0 ? Vector2::ClampMagnitude(offset / radius, 1.0f) : Vector2{};
    if (RectTransform* k = knob.get()) k->SetAnchoredPosition(value_ * radius);
}

void TouchStick::Release() {
    // Checked before pointer_ is cleared, because baseRest_ means something only during a hold.
    if (held() && floating)
        if (RectTransform* b = Base(); b && b != GetComponent<RectTransform>())
            b->SetAnchoredPosition(baseRest_);
    pointer_ = kNoPointer;
    value_ = {};
    if (RectTransform* k = knob.get()) k->SetAnchoredPosition({});
}

}  // namespace engine
