#pragma once
// The one pool of projectiles: clones made up front, parked far above the scene with their logic
// off, handed out oldest first and taken back instead of being destroyed.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "game/core/GameState.h"

namespace bladebolt {

class SCR_projectile;

class BulletsPool : public engine::Behaviour {
    BB_COMPONENT(BulletsPool)
  public:
    static engine::Ref<BulletsPool>& Instance() { return GameState::Current().bulletsPool; }

    engine::Ref<SCR_projectile> projectileTemplate;
    int preloadAmmount = 30;

    void Awake() override;
    void OnDestroy() override;
    SCR_projectile* GetBullet();
    void DespawnBullet(SCR_projectile* bulletToReturnToPool);
    void DespawnAllBulletsInUse();

    size_t idleCount() const { return pool.size() - poolHead; }
    size_t inUseCount() const { return inUse.size() - inUseHoles; }
    // Handed out and not yet back, in the order they were handed out.
    const std::vector<engine::Ref<SCR_projectile>>& bulletsInUse() const;

  private:
    void PreloadBullets();
    SCR_projectile* CreateBullet();
    void Park(SCR_projectile* bullet);
    void TakeFromInUse(SCR_projectile* bullet);
    void CloseInUseHoles() const;

    // Both lists are read from the front and close up in batches: with hundreds of shots in
    // flight, shifting a whole list for every shot fired and returned would cost more than the
    // shots themselves. `pool` holds the idle shots from `poolHead` on; returned entries in
    // `inUse` are empty until the next close-up.
    std::vector<engine::Ref<SCR_projectile>> pool;
    size_t poolHead = 0;
    mutable std::vector<engine::Ref<SCR_projectile>> inUse;
    mutable size_t inUseHoles = 0;
    mutable size_t firstInUseHole = SIZE_MAX;
    int totalSpawned = 0;
};

}  // namespace bladebolt
