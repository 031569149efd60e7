// The projectile's visible body, in its side's colour.
#include "engine/render/Renderer.h"
#include "game/enemies/SCR_projectile.h"
#include "game/enemies/SCR_projectileTrail.h"

namespace bladebolt {

void SCR_projectile::ShowMesh(bool on) {
    if (mesh) mesh->SetEnabled(on);
}

// The side's alpha is only a switch: {1, 0, 0, 0.5} paints the body red at alpha 1, while the
// trail takes the red and keeps the alpha it had.
void SCR_projectile::ShowSide(const engine::Color& side) {
    if (side.a <= 0) return;
    if (mesh)
        if (std::shared_ptr<engine::Material> m = mesh->material())
            m->SetColor({side.r, side.g, side.b, 1});
    if (trail) trail->trailColor = {side.r, side.g, side.b, trail->trailColor.a};
}

}  // namespace bladebolt
