#pragma once
// The size of the window the game draws into, in pixels. The desktop window keeps it current;
// without a window it reports 1280x720 unless a test or the headless backend sets it.
#include <functional>

namespace engine {

// No display or window is larger; sizes past it are refused wherever they come from (the command
// line, a replay), so what one run may record another may read.
inline constexpr int kMaxScreenSide = 16384;

class Screen {
  public:
    static int width();
    static int height();
    static bool fullScreen();
    // Dots per inch of the display, 0 when the platform does not know it (headless runs).
    static float dpi();
    // Asks the window for a new size; without a window the reported size simply changes.
    static void SetResolution(int width, int height, bool fullscreen);

    // Used by the platform layer: the size it actually has, and who carries out SetResolution.
    static void SetSize(int width, int height);
    static void SetDpi(float dpi);
    static void SetResolutionHandler(std::function<void(int, int, bool)> handler);
};

}  // namespace engine
