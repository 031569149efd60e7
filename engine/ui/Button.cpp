#include "engine/ui/Button.h"

namespace engine {

void Button::Click() {
    if (!IsInteractable()) return;
    CallBindings(onClickBindings);
    // By index: a handler may add more handlers.
    for (size_t i = 0; i < onClick.size(); ++i) onClick[i]();
}

}  // namespace engine
