#pragma once
// The one pool of projectiles: clones made up front, parked far above the scene with their logic
// off, handed out oldest first and taken back instead of being destroyed.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"

namespace bladebolt {

class SCR_projectile;

class BulletsPool : public engine::Behaviour {
    BB_COMPONENT(BulletsPool)
  public:
    static inline engine::Ref<BulletsPool> Instance;

    engine::Ref<SCR_projectile> projectileTemplate;
    int preloadAmmount = 30;

    void Awake() override;
    SCR_projectile* GetBullet();
    void DespawnBullet(SCR_projectile* bulletToReturnToPool);
    void DespawnAllBulletsInUse();

    size_t idleCount() const { return pool.size(); }
    size_t inUseCount() const { return inUse.size(); }
    // Handed out and not yet back, in the order they were handed out.
    const std::vector<engine::Ref<SCR_projectile>>& bulletsInUse() const { return inUse; }

  private:
    void PreloadBullets();
    SCR_projectile* CreateBullet();
    void Park(SCR_projectile* bullet);

    std::vector<engine::Ref<SCR_projectile>> pool;
    std::vector<engine::Ref<SCR_projectile>> inUse;
    int totalSpawned = 0;
};

}  // namespace bladebolt
