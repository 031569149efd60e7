// Content fields of the game's components that hold collision components: their header cannot
// share a translation unit with the render header yet.
#include "engine/content/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/GameTypes.h"
#include "game/enemies/SCR_projectile.h"

namespace bladebolt {

void RegisterShotCollision(engine::TypeRegistry& r) {
    r.Component<SCR_projectile>()
        .Field("myRigidbody", &SCR_projectile::myRigidbody)
        .Field("myCollider", &SCR_projectile::myCollider);
}

}  // namespace bladebolt
