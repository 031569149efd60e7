#include "game/characters/SCR_footsteps.h"

#include "engine/core/GameObject.h"
#include "game/characters/SCR_character.h"
#include "game/core/SCR_main.h"
#include "game/core/SCR_sound.h"

namespace bladebolt {

using namespace engine;

void SCR_footsteps::Start() {
    character = GetComponent<SCR_character>();
    SND_step = SCR_main::SetupSoundArray(transform(), stepSound, true, true);
    last = transform()->position();
}

bool SCR_footsteps::Striding() const {
    return character && character->running && character->rolling == RollPhase::None &&
           character->stunned == Stun::Free;
}

void SCR_footsteps::Update() {
    const Vector3 now = transform()->position();
    const Vector3 moved{now.x - last.x, 0, now.z - last.z};
    last = now;
    if (!Striding() || SND_step.empty()) {
        // The first step of the next run comes half a stride in, as a foot leaves the ground.
        travelled = stepLength * 0.5f;
        return;
    }
    travelled += moved.magnitude();
    if (travelled < stepLength) return;
    travelled -= stepLength;
    // Never the same foot twice running: the ear catches a repeated sample at once.
    int pick = variation.Range(0, static_cast<int>(SND_step.size()));
    if (SND_step.size() > 1 && pick == lastStep)
        pick = (pick + 1) % static_cast<int>(SND_step.size());
    lastStep = pick;
    if (SCR_sound* step = SND_step[static_cast<size_t>(pick)]) step->PlaySound(variation);
}

}  // namespace bladebolt
