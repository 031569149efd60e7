/*
 * Each enabling restarts the delay and disabling cancels it, so an object hidden early stays
 * silent.
 */
#include "game/ui/SoundOnShow.h"

#include "game/core/SCR_main.h"

namespace bladebolt {

void SoundOnShow::OnEnable() {
    CancelInvoke("Play");
    Invoke("Play", delay, [this] { Play(); });
}

void SoundOnShow::OnDisable() {
    CancelInvoke("Play");
}

void SoundOnShow::Play() {
    if (SCR_main::fxOn() != 1 || !sound) return;
    // Kept from the first play so that the gain does not compound: 0.8 at gain 0.5 gives 0.4 every
    // time, not 0.2 at the second play.
    if (contentVolume < 0) contentVolume = sound->volume;
    sound->volume = contentVolume * SCR_main::EffectsGain();
    sound->Play();
}

}  // namespace bladebolt
