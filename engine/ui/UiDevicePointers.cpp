#include "engine/input/InputSystem.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/PointerSample.h"

namespace engine {

int ReadDevicePointers(PointerSample* out, int capacity) {
    InputSystem* input = InputSystem::Current();
    if (!input || capacity <= 0) return 0;
    int n = 0;
    const int touches = input->touchCount();
    for (int i = 0; i < touches && n < capacity; ++i) {
        const Touch& t = input->GetTouch(i);
        out[n++] = {t.fingerId, t.position, t.phase != TouchPhase::Ended};
    }
    // A finger down stands for the mouse too (touch screens report both, and the mouse may be
    // driving finger 0), so the mouse only points while no finger is down.
    if (touches == 0) out[n++] = {kMousePointer, input->mousePosition(), input->GetMouseButton(0)};
    return n;
}

}  // namespace engine
