#pragma once
// Turns a held/not-held signal that changes between frames (device events, script calls) into the
// per-frame view: held, pressed this frame, released this frame.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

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

// Latches a whole device's buttons. Nearly every button is idle nearly every frame, and an idle
// latch stays idle, so one scan for any set flag spares the per-button pass on a quiet frame.
static_assert(sizeof(ButtonLatch) == 6 * sizeof(bool), "the idle scan reads every byte as a flag");
inline void LatchAll(std::span<ButtonLatch> latches) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(latches.data());
    const std::size_t size = latches.size_bytes();
    std::uint64_t any = 0;
    std::size_t i = 0;
    for (; i + sizeof any <= size; i += sizeof any) {
        std::uint64_t word;
        std::memcpy(&word, bytes + i, sizeof word);
        any |= word;
    }
    for (; i < size; ++i) any |= bytes[i];
    if (!any) return;
    for (ButtonLatch& b : latches) b.Latch();
}

}  // namespace engine
