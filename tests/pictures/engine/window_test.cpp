// The desktop window: its events, its size and both GL dialects.
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Screen.h"
#include "engine/render/gl/GlRenderer.h"
#include "tests/pictures/RenderHarness.h"

namespace engine {
namespace {

using testing::Near;
using testing::RenderHarness;

// Checks the desktop window through real SDL events and captured pixels: focus and close handling,
// resizing, oversized requests, and desktop GL against OpenGL ES. The probe component records the
// pause messages that reach the scene, while a callback records the events the window passes on.
// Events are queued first and take effect in the next harness step, so each check on them follows
// a step.
struct PauseProbe : Component {
    BB_COMPONENT(PauseProbe)
  public:
    PauseProbe() = default;
    // Copies only the component base, so a copied probe starts with an empty record.
    PauseProbe(const PauseProbe& o) : Component(o) {}
    std::vector<bool> heard;
    void OnApplicationPause(bool paused) override { heard.push_back(paused); }
};

void PushWindowEvent(DesktopWindow& w, Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    // SDL window events name their window by ID, so the event is addressed to the window under
    // test.
    e.window.windowID = SDL_GetWindowID(w.sdlWindow());
    // SDL copies the event into its queue, so the local may go out of scope before the step that
    // handles it.
    SDL_PushEvent(&e);
}

TEST(Window, FocusPausesOtherEventsGoToTheCallbackAndClosingQuits) {
    RenderHarness h(320, 180);
    ASSERT_TRUE(h.ok());
    auto* probe = h.rt->CreateObject("Probe")->AddComponent<PauseProbe>();
    std::vector<Uint32> forwarded;
    h.window->SetEventCallback([&](const SDL_Event& e) { forwarded.push_back(e.type); });
    h.Step();
    // Drops whatever opening the window left in the queue, so that the events handled from here
    // are the ones pushed below.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);

    PushWindowEvent(*h.window, SDL_WINDOWEVENT_FOCUS_LOST);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_SPACE;
    SDL_PushEvent(&key);
    h.Step();
    PushWindowEvent(*h.window, SDL_WINDOWEVENT_FOCUS_GAINED);
    h.Step();
    // The exact list also rules out repeats: one pause for the lost focus, one resume for its
    // return.
    EXPECT_EQ(probe->heard, (std::vector<bool>{true, false}));
    EXPECT_NE(std::find(forwarded.begin(), forwarded.end(), Uint32(SDL_KEYDOWN)), forwarded.end());
    EXPECT_EQ(std::find(forwarded.begin(), forwarded.end(), Uint32(SDL_WINDOWEVENT)),
              forwarded.end());

    EXPECT_TRUE(h.window->open());
    PushWindowEvent(*h.window, SDL_WINDOWEVENT_CLOSE);
    h.Step();
    EXPECT_FALSE(h.window->open());
    EXPECT_TRUE(Application::quitRequested());
    // The quit request is static state that outlives this harness; left set, it would carry over
    // into later tests in the same process.
    Application::ClearQuitRequest();
}

TEST(Window, SetResolutionResizesTheWindowAndTheFrame) {
    RenderHarness h(320, 180);
    ASSERT_TRUE(h.ok());
    EXPECT_EQ(Screen::width(), 320);
    EXPECT_EQ(Screen::height(), 180);
    Screen::SetResolution(400, 240, false);
    // The new size must be reported at once, before any step has run.
    EXPECT_EQ(Screen::width(), 400);
    EXPECT_EQ(Screen::height(), 240);
    h.Step();
    // The capture's own dimensions show that the drawn frame, and not just the reported size,
    // followed the change.
    h.Capture();
    EXPECT_EQ(h.width, 400);
    EXPECT_EQ(h.height, 240);
}

// `--window 99999x99999` once failed at window creation; a size past the display falls back.
TEST(Window, ASizeLargerThanTheDisplayFallsBackWithAWarning) {
    // Must exist before the harness, because the warning is logged while the window is being
    // opened.
    LogCapture log;
    RenderHarness h(99999, 99999);
    ASSERT_TRUE(h.ok());
    SDL_Rect usable;
    // Asked after the harness has opened its window, since SDL answers this only once its video
    // subsystem is running.
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0) << SDL_GetError();
    EXPECT_LE(h.window->width(), usable.w);
    EXPECT_LE(h.window->height(), usable.h);
    EXPECT_TRUE(log.Contains("window does not fit the display"));
}

// The web build only gets OpenGL ES 3.0: the same shaders must build and draw there.
TEST(Window, DrawsTheSameWithOpenGlEs) {
    Color got[2];
    for (bool gles : {false, true}) {
        // Made inside the loop, so the first window and its context are gone before the second
        // dialect opens its own.
        RenderHarness h(160, 120, gles);
        ASSERT_TRUE(h.ok());
        EXPECT_EQ(h.window->isGles(), gles);
        GameObject* cam = h.rt->CreateObject("Camera");
        cam->transform()->SetPosition({0, 0, -3});
        Camera* c = cam->AddComponent<Camera>();
        c->clearFlags = CameraClearFlags::SolidColor;
        c->backgroundColor = Color::black();
        GameObject* quad = h.rt->CreateObject("Quad");
        quad->AddComponent<MeshFilter>()->primitive = "Quad";
        auto mat = std::make_shared<Material>(ShaderKind::Unlit);
        // An unlit material needs no light in the scene, and these channels fall on whole 8-bit
        // values: 51, 153 and 102.
        mat->SetColor(Color{0.2f, 0.6f, 0.4f, 1});
        quad->AddComponent<MeshRenderer>()->SetSharedMaterial(mat);
        h.Step();
        h.Capture();
        // The bool serves as index: 0 holds the desktop GL colour, 1 the ES one. Pixel (80, 60) is
        // the middle of the 160 by 120 picture, where the quad lies; the corner checked next shows
        // only background.
        got[gles] = h.At(80, 60);
        EXPECT_TRUE(Near(h.At(2, 2), Color::black(), 1.0f / 255));
    }
    EXPECT_TRUE(Near(got[0], Color{0.2f, 0.6f, 0.4f, 1}, 2.0f / 255));
    // The two dialects are held to each other more tightly than to the material's colour: one
    // 8-bit step instead of two.
    EXPECT_TRUE(Near(got[1], got[0], 1.0f / 255));
}

}  // namespace
}  // namespace engine
