/*
 * Manages the first entry of a renderer's material list, which is either shared with other users
 * or a private copy made on demand.
 */
#include "engine/render/Renderer.h"

namespace engine {

// A clone starts out sharing whatever the original drew with, instance or not.
Renderer::Renderer(const Renderer& o)
    : Component(o),
      materials(o.materials),
      castShadows(o.castShadows),
      receiveShadows(o.receiveShadows) {}

std::shared_ptr<Material> Renderer::sharedMaterial() const {
    return materials.empty() ? nullptr : materials.front();
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> m) {
    if (materials.empty())
        materials.push_back(std::move(m));
    else
        materials.front() = std::move(m);
    // The new material may have other users, so the next material() call must copy again.
    ownsInstance_ = false;
}

std::shared_ptr<Material> Renderer::material() {
    // An empty list or a null first entry yields a default material. Later calls return the same
    // copy.
    if (!ownsInstance_) {
        auto copy = materials.empty() || !materials.front()
                        ? std::make_shared<Material>()
                        : std::make_shared<Material>(*materials.front());
        copy->name += " (Instance)";
        if (materials.empty())
            materials.push_back(std::move(copy));
        else
            materials.front() = std::move(copy);
        ownsInstance_ = true;
    }
    return materials.front();
}

}  // namespace engine
