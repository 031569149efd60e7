#include "engine/ui/Toggle.h"

#include "engine/ui/Graphic.h"

namespace engine {

void Toggle::SetIsOn(bool on) {
    if (on == isOn) return;
    SetIsOnWithoutNotify(on);
    const bool state = on;  // handlers may flip the toggle again
    CallBindings(onValueChangedBindings, &state);
    for (size_t i = 0; i < onValueChanged.size(); ++i) onValueChanged[i](on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn = on;
    ShowState();
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (IsInteractable()) SetIsOn(!isOn);
}

void Toggle::LateUpdate() {
    Selectable::LateUpdate();
    ShowState();  // content or code may have written isOn directly
}

void Toggle::ShowState() {
    if (Graphic* g = graphicOn.get()) g->SetShownByOwner(isOn);
    if (Graphic* g = graphicOff.get()) g->SetShownByOwner(!isOn);
}

}  // namespace engine
