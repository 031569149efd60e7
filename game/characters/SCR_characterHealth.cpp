#include "game/characters/SCR_characterHealth.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "game/characters/HealthBar.h"
#include "game/characters/SCR_character.h"
#include "game/core/GameState.h"
#include "game/core/SCR_main.h"
#include "game/core/SCR_sound.h"
#include "game/enemies/SCR_enemyAI.h"
#include "game/stage/SCR_stage.h"

namespace bladebolt {

using namespace engine;

HealthBar* SCR_characterHealth::healthBarComponent() const {
    return healthBar.get();
}

void SCR_characterHealth::StartUp(int) {
    health = healthMax;
    character = GetComponent<SCR_character>();
    bool isPlayer = character && character->isPlayer;
    // Enemies' deaths vary in pitch; the hero's always sounds the same.
    SND_death = SCR_main::SetupSoundArray(transform(), deathSound, !isPlayer, true);
    if (isPlayer && SND_hurt.empty() && SCR_main::Instance())
        SND_hurt = SCR_main::SetupSoundArray(transform(), SCR_main::Instance()->heroHurtSound, true,
                                             false);

    healthBar = nullptr;
    if (SCR_main::healthBarObj() && SCR_main::healthBarObj()->root()) {
        GameObject* bar = runtime()->Instantiate(*SCR_main::healthBarObj()->root(), Vector3::zero(),
                                                 Quaternion::identity());
        healthBar = bar->GetComponent<HealthBar>();
        bar->transform()->SetParent(transform(), true);
        bar->transform()->SetLocalPosition({0, healthBarOffset, 0});
    }
    if (healthBar) healthBar->Initialize(isPlayer);
    needColorSetting = true;
    UpdateHealthBar();
}

SCR_character* SCR_characterHealth::Damage(int damage) {
    if (!character) return nullptr;
    // Only the fast phase of a roll dodges; the slowing phase can be hit.
    if (health == 0 || character->rolling == RollPhase::Fast || character->invulnerable ||
        character->stunned == Stun::Dead)
        return nullptr;
    health = std::max(0, health - damage);
    // Where the number of the hit pops: over the character's health bar.
    GameState::Current().hits.Add(
        character->transform()->position() + Vector3{0, healthBarOffset, 0}, damage,
        character->isPlayer);
    if (!character->isPlayer && character->ai) character->ai->Damage();
    UpdateHealthBar();
    character->AttackCancel();
    FeelHit();
    if (health >= 1) {
        character->Hurt();
        // The first cry always, varied by a generator of its own: a draw from the shared one
        // would shift every later draw of the fight.
        if (!SND_hurt.empty() && SND_hurt.front()) SND_hurt.front()->PlaySound(hurtVariation);
    } else {
        if (healthBar) healthBar->Kill();
        character->Kill();
        SCR_main::PlayRandomSound(SND_death);
    }
    return character.get();
}

namespace {

// How far the view jolts when the hero is hurt and when a boss is struck.
constexpr float kHurtKick = 0.35f;
constexpr float kBossKick = 0.2f;

}  // namespace

// Every landed hit flashes the meshes, but the view jolts only for the hero and for bosses.
void SCR_characterHealth::FeelHit() {
    hitFlash.Start(character->mesh);
    if (character->isPlayer)
        SCR_stage::KickCamera(kHurtKick);
    else if (boss)
        SCR_stage::KickCamera(kBossKick);
}

void SCR_characterHealth::Update() {
    // Unscaled time lets the hit flash run out even while game time stands still, unlike the
    // blinks, which wait.
    hitFlash.Tick(Time::unscaledDeltaTime());
}

// Capped at healthMax: 90 of 100 plus 25 gives 100. Stun is not looked at here; the pick-up code
// turns a dead hero away before calling.
void SCR_characterHealth::AddHealth(int extraHealth) {
    health = std::min(healthMax, health + extraHealth);
    UpdateHealthBar();
}

void SCR_characterHealth::Revive() {
    health = healthMax;
    UpdateHealthBar();
    // True is fixed because the call comes from the player control's Revive; StartUp passes
    // isPlayer instead.
    if (healthBar) healthBar->Initialize(true);
}

void SCR_characterHealth::UpdateHealthBar() {
    if (!healthBar) return;
    if (needColorSetting) {
        bool isPlayer = character && character->isPlayer;
        if (healthBar->healthBar)
            healthBar->healthBar->color = isPlayer ? playerHealthColor : enemyHealthColor;
        needColorSetting = false;
    }
    // Without the casts, 3 of 4 would divide as integers and show an empty bar; as floats it gives
    // 0.75.
    healthBar->UpdateHealthBar(static_cast<float>(health) / static_cast<float>(healthMax));
}

}  // namespace bladebolt
