#include "game/core/SCR_sound.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/math/Random.h"
#include "game/core/SCR_main.h"

namespace bladebolt {

namespace {

// The camera looks along +z, so a sound this far to the side of the listening point is heard
// from that side, as far as kMaxPan.
constexpr float kPanDistance = 10.0f;
constexpr float kMaxPan = 0.8f;
// A varied sound also plays up to this much quieter, so repeated hits differ in level too.
constexpr float kVolumeVariation = 0.15f;

}  // namespace

void SCR_sound::StartUp(const std::shared_ptr<engine::AudioClip>& fxClip, bool _randomPitch,
                        bool _distanceOn) {
    if (audioSrc) audioSrc->clip = fxClip;
    randomPitch = _randomPitch;
    distanceOn = _distanceOn;
}

void SCR_sound::PlaySound() {
    PlaySound(engine::Random::Generator());
}

void SCR_sound::PlaySound(engine::RandomGenerator& variation) {
    // Asked at play time, so switching effects off also silences sounds made earlier.
    if (SCR_main::fxOn() != 1 || !audioSrc) return;
    if (randomPitch) audioSrc->pitch = 1 + variation.Range(-0.1f, 0.1f);
    if (contentVolume < 0) contentVolume = audioSrc->volume;
    const engine::Vector3 at = transform()->position();
    const float place = distanceOn ? SCR_main::GetSoundDistanceMultiplier(at) : contentVolume;
    const float varied = randomPitch ? 1 - variation.Range(0.0f, kVolumeVariation) : 1;
    audioSrc->volume = place * varied * SCR_main::EffectsGain();
    if (distanceOn) {
        const float side = (at.x - SCR_main::soundCentre().x) / kPanDistance;
        audioSrc->panStereo = std::clamp(side, -1.0f, 1.0f) * kMaxPan;
    }
    audioSrc->Play();
}

}  // namespace bladebolt
