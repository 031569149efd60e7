#pragma once
// The web build's frame loop: the browser calls one Step per animation frame, and a frame never
// waits (the page would freeze). Returns at once; the loop and all it refers to must outlive the
// call (the page keeps them). After the loop stops no frame runs again.
#include "engine/host/FrameLoop.h"

namespace engine {

void RunInAnimationFrames(FrameLoop& loop);

}  // namespace engine
