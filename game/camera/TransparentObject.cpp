#include "game/camera/TransparentObject.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"

namespace bladebolt {

using namespace engine;

void TransparentObject::Start() {
    rend = GetComponent<Renderer>();
    if (!rend) return;  // nothing to fade: the obstacle never changes
    if (auto m = rend->material(); m && m->HasProperty("_Color")) initialColor = m->color();
    // The renderer's own copies, so other users of the shared materials stay as they are.
    mats.clear();
    for (size_t i = 0; i < rend->materials.size(); ++i) {
        if (i == 0) {
            mats.push_back(rend->material());
            continue;
        }
        if (!rend->materials[i]) continue;
        rend->materials[i] = std::make_shared<Material>(*rend->materials[i]);
        mats.push_back(rend->materials[i]);
    }
}

void TransparentObject::SetTransparent() {
    if (rend) SetColor(transparentColor);
    Log::Info("Setting Transparency");
}

void TransparentObject::SetNormal() {
    if (!rend) return;
    SetColor(initialColor);
    Log::Info("Setting Normal");
}

void TransparentObject::SetColor(const Color& newColor) {
    for (const auto& m : mats)
        if (m) m->SetColor(newColor);
}

}  // namespace bladebolt
