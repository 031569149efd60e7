#include "engine/ui/CancelAction.h"

namespace engine {

void CancelAction::Cancel() {
    CallBindings(onCancelBindings);
    // By index: a handler may add more handlers.
    for (size_t i = 0; i < onCancel.size(); ++i) onCancel[i]();
}

}  // namespace engine
