// The stage, its portal and points and the game's ending made known to content.
#include "game/stage/StageTypes.h"

#include "engine/content/TypeRegistry.h"
#include "game/stage/SCR_gameComplete.h"
#include "game/stage/SCR_portal.h"
#include "game/stage/SCR_stage.h"

namespace bladebolt {

// The strings are the names content uses, so a member can be renamed in C++ as long as its string
// stays. Run state such as startTimer, startingTimer and dieByTimer is left out, since the stage
// sets it itself.
void RegisterStageTypes(engine::TypeRegistry& r) {
    r.Component<SCR_stage>()
        .Field("stageTimer", &SCR_stage::stageTimer)
        .Field("timer", &SCR_stage::timer)
        .Field("stageCamera", &SCR_stage::stageCamera)
        .Field("skyBoxMaterial", &SCR_stage::skyBoxMaterial)
        .Operation("StartStage", &SCR_stage::StartStage)
        .Operation("PauseEvent", &SCR_stage::PauseEvent)
        .Operation("EnteredPortal", &SCR_stage::EnteredPortal);
    r.Component<SCR_portal>().Field("isActive", &SCR_portal::isActive);
    r.Component<SCR_gameComplete>().Field("skyBoxMaterial", &SCR_gameComplete::skyBoxMaterial);
    // Has no fields to set; registering it lets content place the marker.
    r.Component<SCR_points>();
}

}  // namespace bladebolt
