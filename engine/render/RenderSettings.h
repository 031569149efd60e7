#pragma once
// Scene-wide look: the sky material cameras clear with, the ambient light and distance fog.
// One set per process, like the scene it describes; stages set it when they load.
#include <memory>

#include "engine/math/Color.h"
#include "engine/render/Material.h"

namespace engine {

struct RenderSettings {
    static inline std::shared_ptr<Material> skybox;  // a "sky" material; none: solid clear
    static inline Color ambientLight{0.35f, 0.37f, 0.42f, 1.0f};
    static inline bool fog = false;
    static inline Color fogColor{0.6f, 0.65f, 0.7f, 1.0f};
    static inline float fogStartDistance = 30.0f;
    static inline float fogEndDistance = 150.0f;

    // Back to the defaults above (tests and scene changes).
    static void Reset() {
        skybox.reset();
        ambientLight = {0.35f, 0.37f, 0.42f, 1.0f};
        fog = false;
        fogColor = {0.6f, 0.65f, 0.7f, 1.0f};
        fogStartDistance = 30.0f;
        fogEndDistance = 150.0f;
    }
};

}  // namespace engine
