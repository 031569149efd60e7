/*
 * Keeps its object alive across scene loads and passes each pause or resume on to the ad service,
 * if one exists.
 */
#include "game/ads/AdUnitsInitializer.h"

#include "engine/ads/AdService.h"
#include "engine/core/Runtime.h"

namespace bladebolt {

void AdUnitsInitializer::Awake() {
    runtime()->DontDestroyOnLoad(gameObject());
}

void AdUnitsInitializer::OnApplicationPause(bool paused) {
    if (engine::AdService* service = engine::AdService::Current())
        service->SetApplicationPaused(paused);
}

}  // namespace bladebolt
