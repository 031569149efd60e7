#include "game/characters/HitFlash.h"

#include "engine/math/Mathf.h"

namespace bladebolt {

using namespace engine;

void HitFlash::Start(const std::vector<Ref<Renderer>>& mesh) {
    if (!prepared_) {
        // Own copies of the materials, taken once: the other users of a shared one stay as
        // they are.
        prepared_ = true;
        lit_.reserve(mesh.size());
        for (const Ref<Renderer>& r : mesh)
            if (r)
                if (std::shared_ptr<Material> m = r->material(); m && m->HasProperty("_Color"))
                    lit_.emplace_back(m, m->color());
    }
    if (lit_.empty()) return;
    remaining_ = kSeconds;
    Show(1);
}

void HitFlash::Tick(float unscaledDeltaTime) {
    if (!active()) return;
    remaining_ = Mathf::Max(0.0f, remaining_ - unscaledDeltaTime);
    Show(remaining_ / kSeconds);
}

void HitFlash::Show(float whiteness) {
    const Color white{1, 1, 1, 1};
    for (auto& [material, own] : lit_) {
        Color c = Color::Lerp(own, white, whiteness * 0.85f);
        c.a = own.a;
        material->SetColor(c);
    }
}

}  // namespace bladebolt
