/*
 * Times the pick-ups and chooses their kind and marker. Awake resets the shared count and flags,
 * and Update runs the clock while enemy spawning is on. With several markers, PickPlace sets a
 * marker's flag and SCR_collectable::Collect clears it, using the slot number handed over in
 * StartUp. Collect also lowers the total that holds the clock back at the limit.
 */
#include "game/enemies/SCR_collectableSpawner.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "game/enemies/SCR_collectable.h"
#include "game/enemies/SCR_enemySpawner.h"
#include "game/enemies/SpawnRules.h"

namespace bladebolt {

using namespace engine;

void SCR_collectableSpawner::Awake() {
    collectableTotal() = 0;
    if (!collectablesOn) return;  // the markers stay, nothing is prepared
    spawnChanceCurrent.assign(collectableObjects.size(), 0.0f);
    SetupSpawnPoints();
    spawnPointOccupied().assign(spawnPoints.size(), 0);
    SetSpawnInterval();  // the first pick-up waits a full interval
}

void SCR_collectableSpawner::SetupSpawnPoints() {
    ReadSpawnMarkers("SpawnPointCollectable", spawnPoints);
}

void SCR_collectableSpawner::Update() {
    if (collectablesOn && SCR_enemySpawner::spawnOn()) UpdateSpawn();
}

void SCR_collectableSpawner::UpdateSpawn() {
    // At the limit the clock stands still, so a collected pick-up is not replaced at once: the
    // rest of the interval must still pass.
    if (collectableTotal() < collectableLimit) spawnCounter += Time::deltaTime();
    if (spawnCounter < spawnTarget) return;
    if (collectableObjects.empty() || spawnPoints.empty()) return;
    int place = 0;
    // Every marker taken: try again next frame rather than stack two pick-ups.
    if (!PickPlace(place)) return;
    // Reset only after a place was found; until then the counter stays at its target and each
    // frame tries again.
    spawnCounter = 0;
    CreateCollectable(PickKind(), place);
    SetSpawnInterval();
}

int SCR_collectableSpawner::PickKind() {
    if (collectableObjects.size() < 2) return 0;
    return PickWeightedKind(collectableSpawnChance, spawnChanceCurrent);
}

bool SCR_collectableSpawner::PickPlace(int& place) {
    if (spawnPoints.size() < 2) {
        place = 0;
        return true;
    }
    // Guarantees a free marker for the random draw below, which would otherwise loop forever.
    if (std::none_of(spawnPointOccupied().begin(), spawnPointOccupied().end(),
                     [](int f) { return f == 0; }))
        return false;
    int count = static_cast<int>(spawnPoints.size());
    do place = Random::Range(0, count);
    while (spawnPointOccupied()[static_cast<size_t>(place)] != 0);
    spawnPointOccupied()[static_cast<size_t>(place)] = 1;
    return true;
}

void SCR_collectableSpawner::SetSpawnInterval() {
    spawnTarget = JitteredInterval(collectableInterval);
}

void SCR_collectableSpawner::CreateCollectable(int com, int spawnSlot) {
    const Ref<GameObject>& kind = collectableObjects[static_cast<size_t>(com)];
    if (!kind) return;
    const Vector2& at = spawnPoints[static_cast<size_t>(spawnSlot)];
    // A marker's second coordinate is world z: (3, -2) becomes (3, 0, -2). StartUp then adds the
    // height offset.
    GameObject* pickUp = runtime()->Instantiate(*kind, {at.x, 0, at.y}, Quaternion::identity());
    if (auto* c = pickUp->GetComponent<SCR_collectable>()) c->StartUp(spawnSlot);
    collectableTotal() += 1;
}

}  // namespace bladebolt
