#pragma once
// The desktop backend: an SDL2 window with an OpenGL 3.3 core context (OpenGL ES 3.0 where core
// is not offered) that the render system draws through. Works on a real display, under Xvfb and
// with SDL_VIDEODRIVER=offscreen (EGL, no X server).
//
// Once attached to a runtime, the window presents the previous frame as each frame begins (so the
// last finished frame can still be read back between frames) and handles its events as each
// frame ends: closing asks to quit, focus changes pause and resume the application, resizes
// update the Screen and the renderer, and everything else goes to the event callback (the
// application wires InputSystem::HandleEvent there).
#include <functional>
#include <memory>
#include <string>

#include "engine/host/FrameLoop.h"

union SDL_Event;
struct SDL_Window;

namespace engine {

class GlRenderer;
class Runtime;
class RuntimeSystem;

struct WindowOptions {
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;
    std::string title;        // empty: the product name
    bool preferGles = false;  // try OpenGL ES 3.0 before 3.3 core (what the web build gets)
};

class DesktopWindow final : public FrameHost {
  public:
    // nullptr with `error` set when there is no display or no suitable GL context.
    static std::unique_ptr<DesktopWindow> Open(const WindowOptions& options, std::string& error);
    ~DesktopWindow() override;
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    // Gives the runtime's render system this window's renderer and joins the runtime's frames.
    void Attach(Runtime& rt);
    void Detach();

    void SetEventCallback(std::function<void(const SDL_Event&)> callback);
    void SetResizeCallback(std::function<void(int width, int height)> callback);
    // Whether losing and regaining the focus pauses the attached runtime (on by default; a
    // replay brings its own focus changes).
    void SetFocusPauses(bool on) { focusPauses_ = on; }

    // What the attached frames do; public for hosts that drive frames themselves.
    void PollEvents();
    void Present();

    bool open() const override { return open_; }
    bool fixedStep() const override { return false; }
    // Vsync holds the rate unless the game asks for fewer frames than the display shows.
    bool pacesFrames() const override;

    int width() const { return width_; }
    int height() const { return height_; }
    bool vsync() const { return vsync_; }
    bool isGles() const { return gles_; }
    // Seconds the last present took (with vsync it includes the wait for the display).
    double lastPresentSeconds() const { return presentSeconds_; }
    // The window's own part of the runtime's frames while attached: its system timings include
    // the present of the frame before.
    const RuntimeSystem* frameHooks() const;
    SDL_Window* sdlWindow() const { return window_; }
    const std::shared_ptr<GlRenderer>& renderer() const { return renderer_; }

  private:
    class FrameHooks;
    DesktopWindow() = default;
    bool Create(const WindowOptions& options, std::string& error);
    void HandleWindowEvent(const SDL_Event& e);
    void Resized();
    void ApplyCursor();
    void SetResolution(int width, int height, bool fullscreen);

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    std::shared_ptr<GlRenderer> renderer_;
    std::function<void(const SDL_Event&)> onEvent_;
    std::function<void(int, int)> onResize_;
    Runtime* runtime_ = nullptr;
    FrameHooks* hooks_ = nullptr;
    int width_ = 0, height_ = 0;
    int refreshRate_ = 60;
    double presentSeconds_ = 0;
    bool open_ = true;
    bool focusPauses_ = true;
    bool vsync_ = false;
    bool gles_ = false;
    bool drawn_ = false;  // a frame waits in the back buffer
    bool cursorVisible_ = true;
};

}  // namespace engine
