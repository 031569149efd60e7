#pragma once
// Where each pointer is this frame, as the UISystem reads it from the devices and scripts.
#include "engine/math/Vector2.h"

namespace engine {

struct PointerSample {
    int id = 0;
    Vector2 position;  // window pixels, lower-left origin
    bool down = false;
};

// The pointers of the input devices: the touches, or the mouse (left button) while no finger
// is down. Returns how many were written (at most `capacity`).
int ReadDevicePointers(PointerSample* out, int capacity);

}  // namespace engine
