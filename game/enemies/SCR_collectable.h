#pragma once
// A pick-up: blinks into existence at a marker, floats and spins, and once the hero touches it
// gives health, a damage bonus and/or points, then vanishes.
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"

namespace engine {
class Light;
class Renderer;
}  // namespace engine

namespace bladebolt {

class SCR_sound;

class SCR_collectable : public engine::Behaviour {
    BB_COMPONENT(SCR_collectable)
  public:
    engine::Ref<engine::GameObject> collectEffectObj;
    std::shared_ptr<engine::AudioClip> collectSound;
    float yOffset = 0;
    float spinSpeed = 0;
    bool collectPoints = false;
    int points = 0;
    int healthRecovery = 0;
    int powerBoost = 0;
    float powerBoostDuration = 0;
    bool isActive = false;

    void StartUp(int _spawnSlot);
    void Update() override;
    void StartFlash();
    void Collect();

    bool hidden() const { return flashOn; }

  private:
    void DisplayFlash();
    void UpdateFlash();

    SCR_sound* SND_collect = nullptr;
    std::vector<engine::Ref<engine::Renderer>> mesh;
    std::vector<engine::Ref<engine::Light>> lights;
    float flashCounter = 0;
    int flashTotal = 4;
    bool flashOn = false;
    float fadeCounter = 0;
    int spawnSlot = 0;
};

}  // namespace bladebolt
