/*
 * Gives a source its clip and flags once, then works out pitch and volume afresh at each play that
 * the effects switch lets through.
 */
#include "game/core/SCR_sound.h"

#include "engine/core/GameObject.h"
#include "engine/math/Random.h"
#include "game/core/SCR_main.h"

namespace bladebolt {

void SCR_sound::StartUp(const std::shared_ptr<engine::AudioClip>& fxClip, bool _randomPitch,
                        bool _distanceOn) {
    if (audioSrc) audioSrc->clip = fxClip;
    randomPitch = _randomPitch;
    distanceOn = _distanceOn;
}

void SCR_sound::PlaySound() {
    // Asked at play time, so switching effects off also silences sounds made earlier.
    if (SCR_main::fxOn() != 1 || !audioSrc) return;
    if (randomPitch) audioSrc->pitch = 1 + engine::Random::Range(-0.1f, 0.1f);
    // Kept before the volume is overwritten below; otherwise a gain of 0.5 would compound, turning
    // 0.8 into 0.4 and then 0.2.
    if (contentVolume < 0) contentVolume = audioSrc->volume;
    const float place =
        distanceOn ? SCR_main::GetSoundDistanceMultiplier(transform()->position()) : contentVolume;
    audioSrc->volume = place * SCR_main::EffectsGain();
    audioSrc->Play();
}

}  // namespace bladebolt
