// Positional sound objects made and played through the game manager.
#include "engine/core/Runtime.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/ui/UISystem.h"
#include "game/core/SCR_main.h"
#include "game/core/SCR_sound.h"

namespace bladebolt {

using namespace engine;

// Clones the `soundObj` object at the owner's place and hands the clip and both flags to the
// copy's SCR_sound. Without a sound object or an owner it returns null, which PlayRandomSound
// skips.
SCR_sound* SCR_main::CreateSound(Transform* parentTrans, const std::shared_ptr<AudioClip>& fxClip,
                                 bool randomPitch, bool distanceOn) {
    if (!soundObj() || !parentTrans) return nullptr;
    GameObject* clone = parentTrans->runtime()->Instantiate(
        *soundObj()->gameObject(), parentTrans->position(), parentTrans->rotation());
    auto* sound = clone->GetComponent<SCR_sound>();
    sound->StartUp(fxClip, randomPitch, distanceOn);
    // Riding on its owner, the sound follows it and goes with it.
    clone->transform()->SetParent(parentTrans);
    return sound;
}

float SCR_main::GetSoundDistanceMultiplier(const Vector3& soundOrigin) {
    // The distance is measured on the ground: the listening point's second coordinate is compared
    // with world z, and height is ignored.
    float d = Vector2::Distance(soundCentre(), Vector2{soundOrigin.x, soundOrigin.z});
    // Full volume up to about 6.7 units, then a straight fall to silence at 20: at 10 units the
    // result is 1.5 - 0.75 = 0.75.
    return Mathf::Clamp01(1.5f - 0.075f * d);
}

SCR_main::SoundArray SCR_main::SetupSoundArray(
    Transform* parentTrans, const std::vector<std::shared_ptr<AudioClip>>& fxClips,
    bool randomPitch, bool distanceOn) {
    SoundArray sounds;
    sounds.reserve(fxClips.size());
    // A sound that could not be made stays in the list as null, so the entries keep the order and
    // number of the clips.
    for (const auto& clip : fxClips)
        sounds.push_back(CreateSound(parentTrans, clip, randomPitch, distanceOn));
    return sounds;
}

void SCR_main::PlayRandomSound(const SoundArray& sound) {
    if (sound.empty()) return;
    SCR_sound* pick = sound[static_cast<size_t>(Random::Range(0, static_cast<int>(sound.size())))];
    if (pick) pick->PlaySound();
}

// Clicks play through the interface system, not through SCR_sound, which reads the switch at each
// play. Their volume therefore has to be pushed again whenever `fxOn` or the effects gain changes,
// as AlterSetting does after its toggle.
void SCR_main::ApplyEffectsSwitch() {
    if (Runtime* rt = Runtime::Current())
        if (UISystem* ui = rt->GetSystem<UISystem>())
            ui->SetClickVolume(fxOn() == 1 ? EffectsGain() : 0.0f);
}

}  // namespace bladebolt
