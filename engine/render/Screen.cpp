/*
 * Keeps the window's size, fullscreen flag and dpi in one process-wide state. Resolution requests
 * go to the platform's handler when one is set; otherwise they change the stored size directly.
 */
#include "engine/render/Screen.h"

#include <utility>

namespace engine {

namespace {
// The one window of the process: its size is a process-wide fact, like the display itself.
struct ScreenState {
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    float dpi = 0;
    std::function<void(int, int, bool)> handler;
};
ScreenState& State() {
    static ScreenState s;
    return s;
}
}  // namespace

int Screen::width() {
    return State().width;
}
int Screen::height() {
    return State().height;
}
bool Screen::fullScreen() {
    return State().fullscreen;
}

float Screen::dpi() {
    return State().dpi;
}

void Screen::SetDpi(float dpi) {
    // Zero, negative and NaN values all end up as 0, meaning unknown.
    State().dpi = dpi > 0 ? dpi : 0;
}

void Screen::SetResolution(int width, int height, bool fullscreen) {
    if (width <= 0 || height <= 0) return;
    ScreenState& s = State();
    s.fullscreen = fullscreen;
    // With a handler, the stored size stays unchanged until SetSize is called, though the
    // fullscreen flag has already switched.
    if (s.handler)
        s.handler(width, height, fullscreen);
    else
        SetSize(width, height);
}

void Screen::SetSize(int width, int height) {
    if (width <= 0 || height <= 0) return;
    State().width = width;
    State().height = height;
}

void Screen::SetResolutionHandler(std::function<void(int, int, bool)> handler) {
    State().handler = std::move(handler);
}

}  // namespace engine
