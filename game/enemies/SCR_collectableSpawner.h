#pragma once
// Puts pick-ups on the stage's collectable markers at randomised intervals while enemies are
// spawning: never two on one marker, never more than a limit at once.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Vector2.h"
#include "game/core/GameState.h"

namespace bladebolt {

class SCR_collectableSpawner : public engine::Behaviour {
    BB_COMPONENT(SCR_collectableSpawner)
  public:
    bool collectablesOn = false;
    std::vector<engine::Ref<engine::GameObject>> collectableObjects;
    std::vector<int> collectableSpawnChance;
    float collectableInterval = 0;
    int collectableLimit = 0;
    static int& collectableTotal() { return GameState::Current().spawning.collectableTotal; }
    // One flag per marker: 1 while a pick-up stands there.
    static std::vector<int>& spawnPointOccupied() {
        return GameState::Current().spawning.spawnPointOccupied;
    }

    void Awake() override;
    void Update() override;

    const std::vector<engine::Vector2>& spawnPlaces() const { return spawnPoints; }

  private:
    void SetupSpawnPoints();
    void UpdateSpawn();
    int PickKind();
    bool PickPlace(int& place);
    void SetSpawnInterval();
    void CreateCollectable(int com, int spawnSlot);

    std::vector<float> spawnChanceCurrent;
    float spawnCounter = 0;
    float spawnTarget = 0;
    std::vector<engine::Vector2> spawnPoints;
};

}  // namespace bladebolt
