/*
 * Keeps a light on the render system's list from enable to disable, remembering which system took
 * it so that the same one drops it.
 */
#include "engine/render/Light.h"

#include "engine/render/RenderSystem.h"

namespace engine {

void Light::OnEnable() {
    system_ = RenderSystem::Current();
    if (system_) system_->Register(this);
}

void Light::OnDisable() {
    if (system_) system_->Unregister(this);
    system_ = nullptr;
}

}  // namespace engine
