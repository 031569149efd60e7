/*
 * Does all its work once, in Awake: sets the sky, reads the spawn marker, creates the hero that
 * playerSelect points to there, and removes the marker. Without a marker the hero stands at the
 * origin.
 */
#include "game/stage/SCR_gameComplete.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/RenderSystem.h"
#include "game/core/SCR_main.h"

namespace bladebolt {

using namespace engine;

void SCR_gameComplete::Awake() {
    if (skyBoxMaterial)
        if (RenderSystem* render = GetOrAddSystemOf<RenderSystem>(*this))
            render->settings().skybox = skyBoxMaterial;
    GameObject* spawnPoint = GameObject::Find("SpawnPointPlayer");
    Vector3 at = Vector3::zero();
    if (spawnPoint) {
        Vector3 p = spawnPoint->transform()->position();
        // Only the ground position counts, so the marker's own height does not lift the hero.
        at = {p.x, 0, p.z};
    }
    if (SCR_main* main = SCR_main::Instance().get()) {
        const Ref<GameObject>& hero = main->playerSelect ? main->playerObj1 : main->playerObj2;
        if (hero) runtime()->Instantiate(*hero, at, Quaternion::identity());
    }
    if (spawnPoint) runtime()->Destroy(spawnPoint);
}

}  // namespace bladebolt
