#pragma once
// A real window for picture tests: SDL's offscreen driver (EGL, no X server) unless a display
// is there, a runtime attached to it, and pixel read-back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/host/DesktopWindow.h"
#include "engine/math/Color.h"
#include "engine/render/RenderSystem.h"

namespace engine::testing {

class RenderHarness {
  public:
    RenderHarness(int width, int height, bool gles = false) {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) setenv("SDL_VIDEODRIVER", "offscreen", 0);
        std::string error;
        window = DesktopWindow::Open({width, height, false, false, "", gles}, error);
        EXPECT_TRUE(window) << error;
        if (!window) return;
        rt = std::make_unique<Runtime>();
        window->Attach(*rt);
        render = rt->GetSystem<RenderSystem>();
    }
    ~RenderHarness() {
        rt.reset();  // the scene goes before the window
        window.reset();
    }

    bool ok() const { return window && render; }
    // With BB_RENDER_TEST_SHOTS set to a folder, every test leaves its last frame there.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            const char* dir = std::getenv("BB_RENDER_TEST_SHOTS");
            if (dir && !render->screenshotPending()) {
                const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
                render->RequestScreenshot(std::string(dir) + "/" + info->test_suite_name() + "." +
                                          info->name() + ".png");
            }
            rt->Step(1.0f / 60.0f);
        }
    }
    // Reads back the last frame; pixel (0, 0) is the lower-left corner.
    void Capture() { ASSERT_TRUE(render->ReadPixels(pixels, width, height)); }
    Color At(int x, int y) const {
        const uint8_t* p = &pixels[(size_t(y) * size_t(width) + size_t(x)) * 4];
        return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1.0f};
    }

    std::unique_ptr<DesktopWindow> window;
    std::unique_ptr<Runtime> rt;
    RenderSystem* render = nullptr;
    std::vector<uint8_t> pixels;
    int width = 0, height = 0;
};

inline ::testing::AssertionResult Near(const Color& got, const Color& want, float tolerance) {
    if (Mathf::Abs(got.r - want.r) <= tolerance && Mathf::Abs(got.g - want.g) <= tolerance &&
        Mathf::Abs(got.b - want.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "got (" << got.r << ", " << got.g << ", " << got.b << ") want (" << want.r << ", "
           << want.g << ", " << want.b << ")";
}

inline float Luminance(const Color& c) {
    return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
}

}  // namespace engine::testing
