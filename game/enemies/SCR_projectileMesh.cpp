// The projectile's visible body.
#include "engine/render/Renderer.h"
#include "game/enemies/SCR_projectile.h"

namespace bladebolt {

void SCR_projectile::ShowMesh(bool on) {
    if (mesh) mesh->SetEnabled(on);
}

}  // namespace bladebolt
