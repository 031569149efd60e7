#pragma once
// A scene's look: the sky material cameras clear with, the ambient light and distance fog. A value
// the render system owns (RenderSystem::settings); a scene switch brings back these defaults, so
// one stage's look never carries into the next scene.
#include <memory>

#include "engine/math/Color.h"
#include "engine/render/Material.h"

namespace engine {

struct RenderSettings {
    std::shared_ptr<Material> skybox;  // a "sky" material; none: solid clear
    Color ambientLight{0.35f, 0.37f, 0.42f, 1.0f};
    bool fog = false;
    Color fogColor{0.6f, 0.65f, 0.7f, 1.0f};
    float fogStartDistance = 30.0f;
    float fogEndDistance = 150.0f;
};

}  // namespace engine
