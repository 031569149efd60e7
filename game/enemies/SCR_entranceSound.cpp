/*
 * Creates a sound from the clip and plays it once on Start; without a clip nothing happens.
 */
#include "game/enemies/SCR_entranceSound.h"

#include "engine/core/GameObject.h"
#include "game/core/SCR_main.h"
#include "game/core/SCR_sound.h"

namespace bladebolt {

void SCR_entranceSound::Start() {
    if (!entranceSound) return;
    if (SCR_sound* sound = SCR_main::CreateSound(transform(), entranceSound, false, false))
        sound->PlaySound();
}

}  // namespace bladebolt
