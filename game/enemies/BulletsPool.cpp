#include "game/enemies/BulletsPool.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "game/enemies/SCR_projectile.h"

namespace bladebolt {

using namespace engine;

namespace {
// Idle shots wait this far above the play area.
const Vector3 kParkingSpot{0, 1000, 0};
}  // namespace

void BulletsPool::Awake() {
    Instance = this;
    PreloadBullets();
}

void BulletsPool::PreloadBullets() {
    pool.reserve(static_cast<size_t>(preloadAmmount));
    inUse.reserve(static_cast<size_t>(preloadAmmount));
    for (int i = 0; i < preloadAmmount; ++i)
        if (SCR_projectile* bullet = CreateBullet()) {
            bullet->transform()->SetParent(transform());
            bullet->transform()->SetLocalPosition(kParkingSpot);
            pool.emplace_back(bullet);
        }
}

SCR_projectile* BulletsPool::CreateBullet() {
    if (!projectileTemplate) return nullptr;
    Runtime& rt = *Runtime::Current();
    GameObject* clone =
        rt.Instantiate(*projectileTemplate->gameObject(), Vector3::zero(), Quaternion::identity());
    auto* bullet = clone->GetComponent<SCR_projectile>();
    if (!bullet) return nullptr;
    totalSpawned += 1;
    clone->SetName(projectileTemplate->gameObject()->name() + "_totalSpawned" +
                   std::to_string(totalSpawned));
    rt.DontDestroyOnLoad(clone);
    bullet->SetEnabled(false);
    return bullet;
}

SCR_projectile* BulletsPool::GetBullet() {
    SCR_projectile* bullet = nullptr;
    if (pool.empty()) {
        bullet = CreateBullet();
    } else {
        bullet = pool.front().get();
        pool.erase(pool.begin());
        if (bullet) bullet->transform()->SetParent(nullptr);
    }
    if (!bullet) return nullptr;
    inUse.emplace_back(bullet);
    bullet->SetEnabled(true);
    return bullet;
}

void BulletsPool::Park(SCR_projectile* bullet) {
    Transform* t = bullet->transform();
    t->SetParent(transform());
    t->SetLocalPosition(kParkingSpot);
    t->SetRotation(Quaternion::identity());
    bullet->SetEnabled(false);
}

void BulletsPool::DespawnBullet(SCR_projectile* bulletToReturnToPool) {
    if (!bulletToReturnToPool) return;
    bulletToReturnToPool->SetIsActive(false);
    Park(bulletToReturnToPool);
    pool.emplace_back(bulletToReturnToPool);
    auto it = std::find_if(inUse.begin(), inUse.end(), [&](const Ref<SCR_projectile>& r) {
        return r.get() == bulletToReturnToPool;
    });
    if (it != inUse.end()) inUse.erase(it);
}

void BulletsPool::DespawnAllBulletsInUse() {
    while (!inUse.empty()) {
        SCR_projectile* bullet = inUse.front().get();
        if (!bullet) {
            inUse.erase(inUse.begin());
            continue;
        }
        bullet->InstanKill();
        // A shot that did not come back through this pool must not stall the loop.
        if (!inUse.empty() && inUse.front().get() == bullet) inUse.erase(inUse.begin());
    }
}

}  // namespace bladebolt
