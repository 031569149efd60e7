/*
 * Opens an SDL window with an OpenGL context and ties it to a runtime's frames. Open builds
 * window, context and renderer through Create; Attach then hands the renderer to the render system
 * and adds a FrameHooks system. From there each frame runs in a ring: BeginFrame swaps the picture
 * finished last time, Render notes that a new one is waiting, and EndFrame drains the event queue.
 * The context must exist before the renderer and outlive it, which fixes the order of steps in
 * Create and in the destructor.
 */
#include <epoxy/gl.h>

#include "engine/host/DesktopWindow.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/Cursor.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/gl/GlRenderer.h"

namespace engine {

// Joins the runtime's frames: present first thing, events last thing.
class DesktopWindow::FrameHooks final : public RuntimeSystem {
  public:
    explicit FrameHooks(DesktopWindow* w) : window(w) {}
    // The runtime owns the hooks while the window keeps raw pointers to them and to the runtime.
    // Clearing both here lets the runtime die first without leaving the window pointing at it.
    ~FrameHooks() override {
        if (window) window->hooks_ = nullptr, window->runtime_ = nullptr;
    }
    void BeginFrame() override {
        if (window) window->Present();
    }
    // Draws nothing itself: it sets the flag that makes the next Present swap. A frame in which
    // this is not called leaves nothing to show.
    void Render() override {
        if (window && !window->renderer_) return;
        if (window) window->drawn_ = true;
    }
    void EndFrame() override {
        if (window) window->PollEvents();
    }
    // Null once the window has detached; the hooks then stay in the runtime but do nothing.
    DesktopWindow* window;
};

namespace {

struct ContextRequest {
    int profile, major, minor;
    const char* name;
};
// Create picks an entry by attempt number, or by 1 - attempt when ES is preferred, so its loop
// relies on exactly two entries in this order.
constexpr ContextRequest kContexts[] = {
    {SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, "OpenGL 3.3 core"},
    {SDL_GL_CONTEXT_PROFILE_ES, 3, 0, "OpenGL ES 3.0"},
};

// Must run before SDL_CreateWindow, because SDL chooses the window's pixel format from these
// attributes when it creates the window.
void RequestContext(const ContextRequest& c) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, c.profile);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, c.major);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, c.minor);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
}

// The asked size, unless it is larger than the display can show: then the default size, shrunk to
// the display if need be (a window larger than the display fails or lands half off screen).
void FitToDisplay(int& w, int& h) {
    SDL_Rect usable;
    // With no usable display size to compare against, the asked size stands.
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return;
    // The offscreen driver draws into memory: its display is a nominal 1024x768 that a window may
    // exceed, up to what a framebuffer of that size reasonably takes.
    constexpr int kOffscreenLimit = 8192;
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool offscreen = driver && std::string_view(driver) == "offscreen";
    const int maxW = offscreen ? kOffscreenLimit : usable.w;
    const int maxH = offscreen ? kOffscreenLimit : usable.h;
    if (w <= maxW && h <= maxH) return;
    // One side too large replaces both. Asking 1920x1080 where 1366x728 is usable gives 1280x720;
    // where 1024x700 is usable it gives 1024x700.
    const int fw = std::min(1280, usable.w), fh = std::min(720, usable.h);
    Log::Warning("a {}x{} window does not fit the display ({}x{}); opening {}x{} instead", w, h,
                 maxW, maxH, fw, fh);
    w = fw;
    h = fh;
}

}  // namespace

std::unique_ptr<DesktopWindow> DesktopWindow::Open(const WindowOptions& options,
                                                   std::string& error) {
    std::unique_ptr<DesktopWindow> w(new DesktopWindow());
    // On failure the unique_ptr destroys the half-built window, so the destructor must cope with
    // whatever Create had reached.
    if (!w->Create(options, error)) return nullptr;
    return w;
}

bool DesktopWindow::Create(const WindowOptions& o, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot start the video system: ") + SDL_GetError();
        return false;
    }
    const std::string title = o.title.empty() ? std::string(Application::productName()) : o.title;
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // Zero or negative sizes fall back to 1280x720, each side on its own.
    int w = o.width > 0 ? o.width : 1280, h = o.height > 0 ? o.height : 720;
    if (!o.fullscreen) FitToDisplay(w, h);
    // Tries entries 0 then 1, or 1 then 0 when ES is preferred. Each attempt makes a new window,
    // as the attributes of the previous one are already fixed.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const ContextRequest& c = kContexts[o.preferGles ? 1 - attempt : attempt];
        RequestContext(c);
        window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w,
                                   h, flags);
        if (!window_) continue;
        context_ = SDL_GL_CreateContext(window_);
        if (context_) {
            gles_ = c.profile == SDL_GL_CONTEXT_PROFILE_ES;
            // glGetString needs a current context; SDL_GL_CreateContext has just made this one
            // current.
            Log::Info("window {}x{} with {} ({}, {})", w, h, c.name,
                      reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
                      reinterpret_cast<const char*>(glGetString(GL_VERSION)));
            break;
        }
        // Dropping the window along with the failed context means that a non-null window_ after
        // the loop implies a working context.
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
    if (!window_) {
        error = std::string("cannot create an OpenGL window: ") + SDL_GetError();
        // Balances the init above. The destructor quits the subsystems only if a window or context
        // exists, so it will not do so a second time.
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return false;
    }
    // Some drivers (Xvfb, EGL pbuffers) cannot change the swap interval; frames are then paced by
    // sleeping instead.
    vsync_ = o.vsync && SDL_GL_SetSwapInterval(1) == 0;
    if (!o.vsync) SDL_GL_SetSwapInterval(0);
    // A display that reports no rate (0) leaves refreshRate_ at its default of 60.
    SDL_DisplayMode mode;
    if (SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0)
        refreshRate_ = mode.refresh_rate;

    renderer_ = GlRenderer::Create(error);
    if (!renderer_) {
        error = "the renderer could not start: " + error;
        // The window and context are left for the destructor to free.
        return false;
    }
    // Gives the Screen and the new renderer their first size. No resize callback can be set yet,
    // so none runs.
    Resized();
    Screen::SetResolutionHandler(
        [this](int rw, int rh, bool full) { SetResolution(rw, rh, full); });
    ApplyCursor();
    return true;
}

DesktopWindow::~DesktopWindow() {
    // Takes the renderer back from the render system, so that the reset below can drop the last
    // reference. Any copy obtained from renderer() must be gone by then too.
    Detach();
    // The handler captures this window and must not outlive it.
    Screen::SetResolutionHandler(nullptr);
    renderer_.reset();  // frees its GL objects while the context is still current
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    if (window_ || context_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void DesktopWindow::Attach(Runtime& rt) {
    // Leaves the earlier runtime first, so only one set of hooks ever drives this window.
    Detach();
    runtime_ = &rt;
    rt.GetOrAddSystem<RenderSystem>().SetBackend(renderer_);
    hooks_ = &rt.AddSystem(std::make_unique<FrameHooks>(this));
}

void DesktopWindow::Detach() {
    // The hooks remain in the runtime; cutting their pointer makes them inert. Calling Detach when
    // nothing is attached does nothing.
    if (hooks_) hooks_->window = nullptr;
    if (runtime_)
        if (RenderSystem* rs = runtime_->GetSystem<RenderSystem>()) rs->SetBackend({});
    hooks_ = nullptr;
    runtime_ = nullptr;
}

void DesktopWindow::SetEventCallback(std::function<void(const SDL_Event&)> callback) {
    onEvent_ = std::move(callback);
}

void DesktopWindow::SetResizeCallback(std::function<void(int, int)> callback) {
    onResize_ = std::move(callback);
}

bool DesktopWindow::pacesFrames() const {
#ifdef __EMSCRIPTEN__
    // The browser calls each frame on its own schedule; sleeping would only freeze the page.
    return true;
#endif
    const int fps = Time::targetFrameRate();
    // On a 60 Hz display a target of 30 returns false and the loop sleeps; a target of 0 or 144
    // returns true and the swap sets the pace.
    return vsync_ && (fps <= 0 || fps >= refreshRate_);
}

const RuntimeSystem* DesktopWindow::frameHooks() const {
    return hooks_;
}

void DesktopWindow::Present() {
    // Reset first, so a frame without a swap reports 0 rather than the previous time.
    presentSeconds_ = 0;
    if (!drawn_) return;
    const auto start = std::chrono::steady_clock::now();
    SDL_GL_SwapWindow(window_);
    presentSeconds_ =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Cleared so that the same picture is not swapped twice.
    drawn_ = false;
}

// Quit and window events are consumed here and do not reach the event callback. The cursor comes
// last, to pick up changes made during the frame or by the callback.
void DesktopWindow::PollEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) {
            open_ = false;
            Application::Quit();
        } else if (e.type == SDL_WINDOWEVENT) {
            HandleWindowEvent(e);
        } else if (onEvent_) {
            onEvent_(e);
        }
    }
    ApplyCursor();
}

void DesktopWindow::HandleWindowEvent(const SDL_Event& e) {
    switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            open_ = false;
            Application::Quit();
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            if (runtime_ && focusPauses_) runtime_->SendApplicationPause(true);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            if (runtime_ && focusPauses_) runtime_->SendApplicationPause(false);
            break;
        // SDL sends this for resizes by the user and by the program alike, so SetResolution also
        // leads here.
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            Resized();
            break;
        default:
            break;
    }
}

void DesktopWindow::Resized() {
    SDL_GetWindowSize(window_, &width_, &height_);
    int dw = width_, dh = height_;
    // The drawable is measured in pixels and the window in screen units: at a scale of 2 a
    // 1280x720 window has a 2560x1440 drawable. The Screen and the callback get the former size,
    // the renderer the latter.
    SDL_GL_GetDrawableSize(window_, &dw, &dh);
    Screen::SetSize(width_, height_);
    float dpi = 0;
    if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window_), &dpi, nullptr, nullptr) == 0)
        Screen::SetDpi(dpi);
    if (renderer_) renderer_->SetDrawableSize(dw, dh);
    if (onResize_) onResize_(width_, height_);
}

// Fullscreen uses the desktop's own mode, so width and height matter only when windowed.
// Fullscreen is left before the size is set, and Resized then reads back what the window really
// got.
void DesktopWindow::SetResolution(int width, int height, bool fullscreen) {
    SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    if (!fullscreen) SDL_SetWindowSize(window_, width, height);
    Resized();
}

void DesktopWindow::ApplyCursor() {
    const bool want = Cursor::visible();
    // Called every frame, so SDL is bothered only when the wish has changed.
    if (want == cursorVisible_) return;
    cursorVisible_ = want;
    SDL_ShowCursor(want ? SDL_ENABLE : SDL_DISABLE);
}

}  // namespace engine
