#pragma once
// Turns a held/not-held signal that changes between frames (device events, script calls) into the
// per-frame view: held, pressed this frame, released this frame.
namespace engine {

struct ButtonLatch {
    bool device = false;  // held according to the last device event
    bool script = false;  // held by the automation script
    bool tapped = false;  // went down since the last frame
    bool held = false;
    bool pressed = false;
    bool released = false;

    void SetDevice(bool down) {
        if (down && !device) tapped = true;
        device = down;
    }
    void SetScript(bool down) {
        if (down && !script) tapped = true;
        script = down;
    }
    // At the start of a frame. A tap that began and ended between two frames is still held for
    // one frame, so its press is never lost.
    void Latch() {
        bool now = device || script;
        if (!now && !held && tapped) now = true;
        pressed = now && !held;
        released = !now && held;
        held = now;
        tapped = false;
    }
    // Latches a value decided elsewhere (a replayed frame), with the edges it makes.
    void Force(bool now) {
        pressed = now && !held;
        released = !now && held;
        held = now;
        device = script = tapped = false;
    }
};

}  // namespace engine
