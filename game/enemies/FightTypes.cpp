// The fight's component types made known to content: effects so far.
#include "game/enemies/FightTypes.h"

#include "engine/content/TypeRegistry.h"
#include "game/camera/SCR_deathFX.h"
#include "game/camera/SCR_particle.h"

namespace bladebolt {

void RegisterFightTypes(engine::TypeRegistry& r) {
    r.Component<SCR_particle>()
        .Field("particleTex", &SCR_particle::particleTex)
        .Operation("Kill", &SCR_particle::Kill);
    r.Component<SCR_deathFX>();
}

}  // namespace bladebolt
