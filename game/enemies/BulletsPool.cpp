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
    Instance() = this;
    PreloadBullets();
}

void BulletsPool::OnDestroy() {
    // The next stage's pool may already have taken over.
    if (Instance().get() == this) Instance() = nullptr;
}

void BulletsPool::PreloadBullets() {
    for (int i = 0; i < preloadAmmount; ++i)
        if (SCR_projectile* bullet = CreateBullet()) {
            bullet->transform()->SetParent(transform());
            bullet->transform()->SetLocalPosition(kParkingSpot);
            bullet->idleInPool = true;
            pool.emplace_back(bullet);
        }
}

SCR_projectile* BulletsPool::CreateBullet() {
    if (!projectileTemplate) return nullptr;
    Runtime& rt = *runtime();
    GameObject* clone =
        rt.Instantiate(*projectileTemplate->gameObject(), Vector3::zero(), Quaternion::identity());
    auto* bullet = clone->GetComponent<SCR_projectile>();
    if (!bullet) return nullptr;
    totalSpawned += 1;
    // Both lists may run up to twice the stock between their close-ups: room for that now, so
    // a pool that has stopped growing never allocates.
    const auto room = static_cast<size_t>(2 * totalSpawned + 2);
    if (pool.capacity() < room) pool.reserve(2 * room);
    if (inUse.capacity() < room) inUse.reserve(2 * room);
    clone->SetName(projectileTemplate->gameObject()->name() + "_totalSpawned" +
                   std::to_string(totalSpawned));
    rt.DontDestroyOnLoad(clone);
    bullet->SetEnabled(false);
    return bullet;
}

SCR_projectile* BulletsPool::GetBullet() {
    SCR_projectile* bullet = nullptr;
    if (poolHead == pool.size()) {
        bullet = CreateBullet();
    } else {
        bullet = pool[poolHead].get();
        pool[poolHead++] = nullptr;
        if (bullet) bullet->idleInPool = false;
        // Closing up once the taken front is as long as the rest keeps each take O(1).
        if (poolHead * 2 >= pool.size()) {
            pool.erase(pool.begin(), pool.begin() + static_cast<std::ptrdiff_t>(poolHead));
            poolHead = 0;
        }
        if (bullet) bullet->transform()->SetParent(nullptr);
    }
    if (!bullet) return nullptr;
    bullet->inUseIndex = static_cast<int32_t>(inUse.size());
    inUse.emplace_back(bullet);
    bullet->SetEnabled(true);
    return bullet;
}

const std::vector<Ref<SCR_projectile>>& BulletsPool::bulletsInUse() const {
    if (inUseHoles) CloseInUseHoles();
    return inUse;
}

void BulletsPool::TakeFromInUse(SCR_projectile* bullet) {
    const auto at = static_cast<size_t>(bullet->inUseIndex);
    bullet->inUseIndex = -1;
    if (at >= inUse.size() || inUse[at].get() != bullet) return;
    inUse[at] = nullptr;
    if (at < firstInUseHole) firstInUseHole = at;
    if (++inUseHoles * 2 > inUse.size()) CloseInUseHoles();
}

// Keeps the order they were handed out in; shots destroyed elsewhere drop out here too.
void BulletsPool::CloseInUseHoles() const {
    size_t out = std::min(firstInUseHole, inUse.size());
    for (size_t k = out; k < inUse.size(); ++k) {
        SCR_projectile* shot = inUse[k].get();
        if (!shot) continue;
        shot->inUseIndex = static_cast<int32_t>(out);
        inUse[out++] = inUse[k];
    }
    inUse.resize(out);
    inUseHoles = 0;
    firstInUseHole = SIZE_MAX;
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
    // A shot returned twice must not wait in the pool twice, or it would be handed out to two
    // shooters at once.
    if (bulletToReturnToPool->idleInPool) return;
    bulletToReturnToPool->idleInPool = true;
    pool.emplace_back(bulletToReturnToPool);
    TakeFromInUse(bulletToReturnToPool);
}

void BulletsPool::DespawnAllBulletsInUse() {
    // Walk a list of our own: each return would otherwise change the one being walked.
    std::vector<Ref<SCR_projectile>> handedOut;
    handedOut.swap(inUse);
    inUseHoles = 0;
    firstInUseHole = SIZE_MAX;
    for (const Ref<SCR_projectile>& shot : handedOut) {
        if (!shot) continue;
        shot->inUseIndex = -1;
        shot->InstanKill();
    }
    // Give the list its room back unless a handler handed out shots meanwhile.
    if (inUse.empty()) {
        handedOut.clear();
        inUse.swap(handedOut);
    }
}

}  // namespace bladebolt
