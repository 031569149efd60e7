#include "engine/ui/Selectable.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace engine {

bool Selectable::IsInteractable() const {
    if (!interactable || !isActiveAndEnabled()) return false;
    const RectTransform* rt = GetComponent<RectTransform>();
    return !rt || rt->groupInteractable();
}

Graphic* Selectable::graphic() const {
    if (Graphic* g = targetGraphic.get()) return g;
    return GetComponent<Graphic>();
}

void Selectable::PlayClickSound(float volume) const {
    if (!clickSound || volume <= 0) return;
    // Straight to the device: the click may well hide this control, which would cut off a
    // sound played through a source on it.
    if (AudioSystem* audio = GetOrAddSystemOf<AudioSystem>(*this))
        audio->device().Play(*clickSound, volume, 1, false);
}

void Selectable::OnPointerDown(const PointerEventData& data) {
    // A key press has no hold to show, so its pressed tint lasts as long as the press scale.
    keyPress_ = data.pointerId == UISystem::kSubmitPointer;
    ++presses_;
    ApplyTint();
    StartPressPulse();
}

void Selectable::OnPointerUp(const PointerEventData&) {
    if (presses_ > 0) --presses_;
    ApplyTint();
}

void Selectable::OnPointerExit(const PointerEventData&) {
    if (hovers_ > 0) --hovers_;
}

void Selectable::OnEnable() {
    ApplyTint();
    if (!selectOnShow) return;
    if (UISystem* ui = GetSystemOf<UISystem>(*this)) ui->FocusWhenShown(this);
}

void Selectable::OnDisable() {
    presses_ = hovers_ = 0;
    EndPressPulse();
    ApplyTint();
}

void Selectable::LateUpdate() {
    // Real time, so controls of a paused game answer the same way.
    if (pulsing_) {
        pulseLeft_ -= Time::unscaledDeltaTime();
        if (pulseLeft_ <= 0) EndPressPulse();
    }
    ApplyTint();
}

// Through the Transform's scale, which turns about the layout's pivot.
void Selectable::StartPressPulse() {
    Transform* t = transform();
    if (!pulsing_) restScale_ = t->localScale();
    t->SetLocalScale(restScale_ * kPressScale);
    pulseLeft_ = kPressSeconds;
    pulsing_ = true;
}

void Selectable::EndPressPulse() {
    if (!pulsing_) return;
    pulsing_ = false;
    // An animation that took over the scale meanwhile keeps it.
    if (transform()->localScale() == restScale_ * kPressScale)
        transform()->SetLocalScale(restScale_);
}

void Selectable::ApplyTint() {
    Graphic* g = graphic();
    if (!g) return;
    Color c = colors.normalColor;
    if (!IsInteractable())
        c = colors.disabledColor;
    else if (isPressed() || (pulsing_ && keyPress_))
        c = colors.pressedColor;
    else if (isHovered())
        c = colors.highlightedColor;
    g->SetTint(c * colors.colorMultiplier);
}

}  // namespace engine
