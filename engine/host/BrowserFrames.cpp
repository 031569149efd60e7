#include "engine/host/BrowserFrames.h"

#include <emscripten/emscripten.h>

namespace engine {

namespace {
void AnimationFrame(void* loop) {
    if (!static_cast<FrameLoop*>(loop)->Step()) emscripten_cancel_main_loop();
}
}  // namespace

void RunInAnimationFrames(FrameLoop& loop) {
    // A rate of 0 is the browser's own animation-frame rate. No endless loop is simulated: that
    // throws through the caller, and with wasm exceptions its destructors would run.
    emscripten_set_main_loop_arg(AnimationFrame, &loop, 0, false);
}

}  // namespace engine
