// The input system's frames as a whole, for recording a run and playing it back.
#include "engine/input/InputSystem.h"

namespace engine {

void InputSystem::CaptureFrame(FrameInput& out) const {
    for (size_t i = 0; i < out.keys.size(); ++i) out.keys[i] = devices_.keys[i].held;
    for (size_t i = 0; i < out.mouse.size(); ++i) out.mouse[i] = devices_.mouse[i].held;
    for (size_t i = 0; i < out.padButtons.size(); ++i)
        out.padButtons[i] = devices_.padButtons[i].held;
    out.padAxes = devices_.padAxes;
    out.pointer = devices_.framePointer;
    out.pointerDelta = devices_.framePointerDelta;
    out.touchCount = touches_.count();
    for (int i = 0; i < out.touchCount; ++i)
        out.touches[static_cast<size_t>(i)] = touches_.touch(i);
    named_.CaptureFrame(out.axes, out.buttons);
}

// What the devices and the script would have latched is replaced as a whole: whatever they do
// meanwhile is let go, so a replay cannot mix with live input.
void InputSystem::ApplyFrame(const FrameInput& frame) {
    for (size_t i = 0; i < frame.keys.size(); ++i) devices_.keys[i].Force(frame.keys[i]);
    for (size_t i = 0; i < frame.mouse.size(); ++i) devices_.mouse[i].Force(frame.mouse[i]);
    for (size_t i = 0; i < frame.padButtons.size(); ++i)
        devices_.padButtons[i].Force(frame.padButtons[i]);
    devices_.padAxes = frame.padAxes;
    devices_.pointer = devices_.framePointer = frame.pointer;
    devices_.framePointerDelta = frame.pointerDelta;
    devices_.pendingDelta = {};
    touches_.SetFrame(frame.touches.data(), frame.touchCount);
    named_.ApplyFrame(devices_, frame.axes, frame.buttons);
}

}  // namespace engine
