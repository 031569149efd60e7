/*
 * Releases a stage's enemies from a limited stock. Awake reads the markers, fills the stock and
 * leaves spawning off; once the shared spawnOn flag is set, Update runs the clock and UpdateSpawn
 * picks a kind and a place. CreateEnemy registers the newcomer with the stage, starts its health
 * and books it in enemyTotal and enemyStock, which in turn decide whether the clock runs.
 */
#include "game/enemies/SCR_enemySpawner.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "game/characters/SCR_characterHealth.h"
#include "game/core/MusicPlayer.h"
#include "game/core/SCR_main.h"
#include "game/enemies/SCR_enemyAI.h"
#include "game/enemies/SpawnRules.h"
#include "game/stage/SCR_stage.h"

namespace bladebolt {

using namespace engine;

void SCR_enemySpawner::OnEnable() {
    if (!gameObject()->CompareTag("Boss") || !SCR_main::Instance() || !MusicPlayer::Instance())
        return;
    if (!SCR_main::Instance()->bossWaveSong.empty())
        MusicPlayer::Instance()->PlaySong(SCR_main::Instance()->bossWaveSong);
}

void SCR_enemySpawner::Awake() {
    SetupSpawnPoints();
    enemyTotal = 0;
    enemyStock = enemyStockTotal;
    spawnOn() = false;
    spawnChanceCurrent.assign(enemyObjects.size(), 0.0f);
    spawnPositionUsed.assign(spawnPoints.size(), 0);
}

void SCR_enemySpawner::SetupSpawnPoints() {
    // Destruction waits for the end of the frame, so a boss spawner still finds every marker.
    ReadSpawnMarkers("SpawnPointEnemy", spawnPoints);
}

void SCR_enemySpawner::Update() {
    if (spawnOn()) UpdateSpawn();
}

void SCR_enemySpawner::UpdateSpawn() {
    // Limit and stock act by stopping the clock. With a limit of 2 and a stock of 5, two spawns
    // leave 2 alive and 3 in stock, and the next interval starts only when enemyTotal drops.
    if (enemyTotal < enemyLimit && enemyStock >= 1) spawnCounter += Time::deltaTime();
    // spawnTarget starts at 0, so the first enemy comes on the first update after spawning is
    // switched on.
    if (spawnCounter < spawnTarget) return;
    spawnCounter = 0;
    if (enemyObjects.empty() || spawnPoints.empty()) return;
    int kind = PickKind();
    int place = PickPlace();
    const Vector2& at = spawnPoints[static_cast<size_t>(place)];
    CreateEnemy(kind, {at.x, 0, at.y});
    SetSpawnInterval();
}

int SCR_enemySpawner::PickKind() {
    if (enemyObjects.size() < 2) return 0;
    return PickWeightedKind(enemySpawnChance, spawnChanceCurrent);
}

int SCR_enemySpawner::PickPlace() {
    if (spawnPoints.size() < 2) return 0;
    // Once every marker has been used a new round begins. This also ensures that the loop below
    // finds a free one.
    if (std::all_of(spawnPositionUsed.begin(), spawnPositionUsed.end(), [](int f) { return f; }))
        std::fill(spawnPositionUsed.begin(), spawnPositionUsed.end(), 0);
    int count = static_cast<int>(spawnPoints.size());
    int point = Random::Range(0, count);
    while (spawnPositionUsed[static_cast<size_t>(point)] != 0) point = Random::Range(0, count);
    spawnPositionUsed[static_cast<size_t>(point)] = 1;
    return point;
}

void SCR_enemySpawner::SetSpawnInterval() {
    spawnTarget = JitteredInterval(enemySpawnInterval);
}

void SCR_enemySpawner::CreateEnemy(int enemySlot, const Vector3& enemyPos) {
    const Ref<GameObject>& kind = enemyObjects[static_cast<size_t>(enemySlot)];
    // An empty slot returns before the counts change, so it uses up no stock.
    if (!kind) return;
    GameObject* enemy = runtime()->Instantiate(*kind, enemyPos, Quaternion::identity());
    if (auto* ai = enemy->GetComponent<SCR_enemyAI>()) SCR_stage::RegisterSpawnedEnemy(ai);
    if (auto* health = enemy->GetComponent<SCR_characterHealth>()) {
        // Set before StartUp so that the health component already knows it belongs to a boss.
        health->boss = gameObject()->CompareTag("Boss");
        health->StartUp(0);
    }
    enemyTotal += 1;
    enemyStock -= 1;
}

}  // namespace bladebolt
