#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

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

void Selectable::OnPointerDown(const PointerEventData&) {
    ++presses_;
    ApplyTint();
}

void Selectable::OnPointerUp(const PointerEventData&) {
    if (presses_ > 0) --presses_;
    ApplyTint();
}

void Selectable::OnPointerExit(const PointerEventData&) {
    if (hovers_ > 0) --hovers_;
}

void Selectable::OnDisable() {
    presses_ = hovers_ = 0;
    ApplyTint();
}

void Selectable::ApplyTint() {
    Graphic* g = graphic();
    if (!g) return;
    Color c = colors.normalColor;
    if (!IsInteractable())
        c = colors.disabledColor;
    else if (isPressed())
        c = colors.pressedColor;
    else if (isHovered())
        c = colors.highlightedColor;
    g->SetTint(c * colors.colorMultiplier);
}

}  // namespace engine
