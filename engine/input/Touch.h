#pragma once
// One finger on the screen, as seen in the current frame.
#include "engine/math/Vector2.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Touch {
    int fingerId = -1;      // small and stable while the finger is down; reused after it ends
    Vector2 position;       // pixels, origin lower-left
    Vector2 deltaPosition;  // pixels moved since the last frame
    TouchPhase phase = TouchPhase::Ended;
};

}  // namespace engine
