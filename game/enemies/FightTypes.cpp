// The fight's component types made known to content: effects so far.
#include "game/enemies/FightTypes.h"

#include "engine/content/TypeRegistry.h"
#include "game/camera/SCR_deathFX.h"
#include "game/camera/SCR_particle.h"
#include "game/camera/SlashArc.h"
#include "game/camera/Spinner.h"

namespace bladebolt {

// Registers the visual effects kept in the camera folder; foes and shots are registered by
// RegisterEnemyTypes instead.
void RegisterFightTypes(engine::TypeRegistry& r) {
    // `Kill` is registered as an operation, which lets content name it as an action rather than a
    // value.
    r.Component<SCR_particle>()
        .Field("particleTex", &SCR_particle::particleTex)
        .Operation("Kill", &SCR_particle::Kill);
    // Registered with no fields: content can name the component but has nothing to set on it.
    r.Component<SCR_deathFX>();
    r.Component<SlashArc>()
        .Field("tip", &SlashArc::tip)
        .Field("fromAngle", &SlashArc::fromAngle)
        .Field("toAngle", &SlashArc::toAngle)
        .Field("sweepTime", &SlashArc::sweepTime)
        .Field("radius", &SlashArc::radius)
        .Field("height", &SlashArc::height)
        .Field("upright", &SlashArc::upright);
    r.Component<Spinner>()
        .Field("degreesPerSecond", &Spinner::degreesPerSecond)
        .Field("axis", &Spinner::axis)
        .Field("bobHeight", &Spinner::bobHeight)
        .Field("bobPeriod", &Spinner::bobPeriod);
}

}  // namespace bladebolt
