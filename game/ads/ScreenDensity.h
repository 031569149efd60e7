#pragma once
// The screen's size in pixels and density, for the ad manager's size helper.
#include <cmath>

#include "engine/math/Vector2.h"
#include "engine/render/Screen.h"

namespace bladebolt {

inline engine::Vector2 ScreenPixels() {
    return {static_cast<float>(engine::Screen::width()),
            static_cast<float>(engine::Screen::height())};
}

inline float ScreenDpi() {
    return engine::Screen::dpi();
}

// The diagonal in inches of a w x h pixel screen at `dpi`; 0 when the density is unknown (a
// division by it would give infinity or NaN).
inline float DeviceInches(float w, float h, float dpi) {
    if (!(dpi > 0)) return 0;
    const float x = w / dpi, y = h / dpi;
    return std::sqrt(x * x + y * y);
}

}  // namespace bladebolt
