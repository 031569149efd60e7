/*
 * Passes one registry through the registration functions of the game's parts in a fixed order,
 * core first and screens last. BladeboltGame reaches it through RegisterTypes, and a new part
 * needs its own call here.
 */
#include "game/GameTypes.h"

#include "game/ads/AdsTypes.h"
#include "game/camera/CameraTypes.h"
#include "game/characters/CharacterTypes.h"
#include "game/core/CoreTypes.h"
#include "game/enemies/EnemyTypes.h"
#include "game/stage/StageTypes.h"
#include "game/ui/ScreenTypes.h"
#include "game/ui/animation/AnimatedElementTypes.h"

namespace bladebolt {

void RegisterGameTypes(engine::TypeRegistry& r) {
    RegisterCoreTypes(r);
    RegisterStageTypes(r);
    RegisterCameraTypes(r);
    RegisterCharacterTypes(r);
    RegisterEnemyTypes(r);
    RegisterAdsTypes(r);
    RegisterAnimatedElementTypes(r);
    RegisterScreenTypes(r);
}

}  // namespace bladebolt
