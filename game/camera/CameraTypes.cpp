// The stage camera, the see-through obstacles and the fight's effects made known to content.
#include "game/camera/CameraTypes.h"

#include "engine/content/TypeRegistry.h"
#include "game/camera/ObstructionDetector.h"
#include "game/camera/SCR_camFraming.h"
#include "game/camera/SCR_camStage.h"
#include "game/camera/SCR_deathFX.h"
#include "game/camera/SCR_particle.h"
#include "game/camera/SlashArc.h"
#include "game/camera/Spinner.h"
#include "game/camera/TransparentObject.h"

namespace bladebolt {

namespace {

using engine::TypeRegistry;

// A public member left out here has no field for content to set: framingOffset is one, and
// SCR_camFraming overwrites it while the game runs.
void RegisterStageView(TypeRegistry& r) {
    // The bands and the margin are shares of the picture, hence their bounds. At a sideMargin of
    // 0.5 the left limit (0.5) and the right one (1 - 0.5) meet at the centre, so anything larger
    // would leave no x that fits.
    r.Component<SCR_camFraming>()
        .Field("bigScale", &SCR_camFraming::bigScale)
        .Field("reach", &SCR_camFraming::reach)
        .Field("lean", &SCR_camFraming::lean, {0, 1})
        .Field("pullBackMax", &SCR_camFraming::pullBackMax, {0, 100})
        .Field("easeRate", &SCR_camFraming::easeRate)
        .Field("heroTop", &SCR_camFraming::heroTop)
        .Field("foeTop", &SCR_camFraming::foeTop)
        .Field("heroLow", &SCR_camFraming::heroLow, {0, 1})
        .Field("heroHigh", &SCR_camFraming::heroHigh, {0, 1})
        .Field("foeLow", &SCR_camFraming::foeLow, {0, 1})
        .Field("foeHigh", &SCR_camFraming::foeHigh, {0, 1})
        .Field("sideMargin", &SCR_camFraming::sideMargin, {0, 0.5})
        .Field("introLift", &SCR_camFraming::introLift);
    // InitiateStage takes a number: 0 sets the intro pose, 1 sets the follow speed and marks the
    // stage as in play, and other values only look up the Camera.
    r.Component<SCR_camStage>()
        .Field("playerFollowSpeed", &SCR_camStage::playerFollowSpeed)
        .Field("offsetDefault", &SCR_camStage::offsetDefault)
        .Field("rotDefault", &SCR_camStage::rotDefault)
        .Field("edgeOffsetSide", &SCR_camStage::edgeOffsetSide)
        .Field("edgeOffsetUpper", &SCR_camStage::edgeOffsetUpper)
        .Field("edgeOffsetLower", &SCR_camStage::edgeOffsetLower)
        .Field("introOffset", &SCR_camStage::introOffset)
        .Field("introEuler", &SCR_camStage::introEuler)
        .Operation("InitiateStage", &SCR_camStage::InitiateStage);
    r.Component<TransparentObject>().Field("transparentColor",
                                           &TransparentObject::transparentColor);
    // Registered without fields, so playerTransform is not offered to content here.
    r.Component<ObstructionDetector>();
}

// The short-lived effects of the fight: sparks, the death burst, the sword's arc, spinning
// pick-ups.
void RegisterEffects(TypeRegistry& r) {
    // Kill ends an effect softly: with a longest particle life of 1.5 s the object goes 1.7 s
    // later.
    r.Component<SCR_particle>()
        .Field("particleTex", &SCR_particle::particleTex)
        .Operation("Kill", &SCR_particle::Kill);
    // No fields, as its one-second life is a constant.
    r.Component<SCR_deathFX>();
    // Without a tip the arc does nothing, since PlaceTip returns at once.
    r.Component<SlashArc>()
        .Field("tip", &SlashArc::tip)
        .Field("fromAngle", &SlashArc::fromAngle)
        .Field("toAngle", &SlashArc::toAngle)
        .Field("sweepTime", &SlashArc::sweepTime)
        .Field("radius", &SlashArc::radius)
        .Field("height", &SlashArc::height)
        .Field("upright", &SlashArc::upright);
    // Spin and bob switch off separately: degreesPerSecond 0 stops the first, bobHeight 0 or a
    // bobPeriod of 0 or less the second.
    r.Component<Spinner>()
        .Field("degreesPerSecond", &Spinner::degreesPerSecond)
        .Field("axis", &Spinner::axis)
        .Field("bobHeight", &Spinner::bobHeight)
        .Field("bobPeriod", &Spinner::bobPeriod);
}

}  // namespace

void RegisterCameraTypes(TypeRegistry& r) {
    RegisterStageView(r);
    RegisterEffects(r);
}

}  // namespace bladebolt
