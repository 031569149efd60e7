#pragma once
// The player's control of the hero: movement, mouse or stick aim, rolls and attack requests each
// frame, the invulnerability window after a revival, pick-ups and portals.
#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"
#include "game/characters/FighterStates.h"
#include "game/core/GameState.h"

namespace bladebolt {

class AutoAttack;
class SCR_character;
class SCR_characterHealth;
class SCR_main;
class SCR_reticle;

class SCR_characterControl : public engine::Behaviour {
    BB_COMPONENT(SCR_characterControl)
  public:
    // Input comes from the on-screen touch controls (set by the game manager at start-up).
    static bool& useTouchController() { return GameState::Current().useTouchController; }
    static constexpr float JOY_DEAD_ZONE = 0.3f;
    static constexpr float JOY_MAX_ZONE = 0.9f;

    bool standAttack = false;
    float invulnerableTime = 0;
    bool controlActive = true;
    float localAimSmoothing = 0.1f;
    float minTurnSpeed = 0;
    float maxTurnSpeed = 500;

    SCR_characterHealth* CharacterHealth() const { return characterHealth.get(); }

    void StartUp();
    void Update() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerStay(engine::Collider* other) override;

    void InitAutoAttack();
    void Pause();
    void Resume() {}
    // A one-shot attack request, taken by the next control step.
    void AttackNow() { needsToAttackNow = true; }
    bool StartInvulnerability();
    void ReticleOn(bool com);
    void Revive();

    // Heading of a stick (0 pushed up, 90 pushed right) and how far it is pushed, 0..1.
    static float GetJoyAngle(float x, float y, float& tilt);

    bool stickAim() const { return localAimMode; }

  private:
    struct Aim {
        engine::Vector3 point;
        engine::Vector3 reticlePoint;
    };
    void UpdateControl();
    void UpdateMouseAim();
    void UpdateStickAim();
    bool MayMove() const;
    Aim CurrentAim() const;
    void Drive(bool moving, bool canMove, const Aim& aim, bool attackNow);
    AnimSlot AttackSlot() const;
    void ResetStickAim();

    float invulnerableCounter = 0;
    engine::Ref<SCR_character> character;
    engine::Ref<AutoAttack> autoAttack;
    engine::Ref<SCR_characterHealth> characterHealth;
    engine::Ref<SCR_reticle> reticle;
    bool localAimMode = true;
    float localAimAngle = 0;
    float localAimTargetAngle = 0;
    float localAimVel = 0;
    engine::Vector3 mouseAimPoint{0, 0, 0};
    engine::Ref<SCR_main> main;
    bool pauseStatus = false;
    bool needsToAttackNow = false;
};

}  // namespace bladebolt
