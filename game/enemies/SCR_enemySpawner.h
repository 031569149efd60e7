#pragma once
// Brings a stage's enemies into play: a stock of them, at most a few alive at once, one at a
// time at randomised intervals, the kind by weighted chance with jitter and the place from the
// stage's markers without repeating one until all have been used.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "game/core/GameState.h"

namespace bladebolt {

class SCR_enemySpawner : public engine::Behaviour {
    BB_COMPONENT(SCR_enemySpawner)
  public:
    bool enemyBossFight = false;
    std::vector<engine::Ref<engine::GameObject>> enemyObjects;
    std::vector<int> enemySpawnChance;
    float enemySpawnInterval = 0;
    int enemyLimit = 0;
    int enemyStockTotal = 0;
    // Every spawner spawns while this is set.
    static bool& spawnOn() { return GameState::Current().spawning.spawnOn; }
    int enemyTotal = 0;
    int enemyStock = 0;

    void Awake() override;
    // The boss wave's spawner comes on with the boss theme.
    void OnEnable() override;
    void Update() override;

    const std::vector<engine::Vector2>& spawnPlaces() const { return spawnPoints; }

  private:
    void SetupSpawnPoints();
    void UpdateSpawn();
    int PickKind();
    int PickPlace();
    void SetSpawnInterval();
    void CreateEnemy(int enemySlot, const engine::Vector3& enemyPos);

    float spawnCounter = 0;
    float spawnTarget = 0;
    std::vector<engine::Vector2> spawnPoints;
    std::vector<int> spawnPositionUsed;
    std::vector<float> spawnChanceCurrent;
};

}  // namespace bladebolt
