#pragma once
// Inside the collision world (not a public header: it pulls in Bullet).
#include <btBulletCollisionCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "engine/physics/BoxMath.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

// A static solid that moved (or just appeared) is checked before every query for this many
// steps; one that never moves is only looked at once per step.
constexpr int64_t kHotSteps = 50;

// Bullet's broadphase moves a proxy that was not touched for two steps into its tree of resting
// proxies, and bringing one back costs a reinsertion and a full pair search. Its stage is held on
// this one so that nothing ever moves there, and a collider whose fat box did not change needs no
// broadphase call at all. Pairs are found the same way: every change of a proxy's box searches
// both trees.
constexpr int kMovingStage = 0;

// Broadphase groups: only pairs that can matter (a trigger event or a separation) reach the
// narrowphase. A static solid never meets another static or a kinematic solid, and so on.
enum PhysicsGroup : int {
    kStaticSolid = 1 << 0,
    kStaticTrigger = 1 << 1,
    kKinematicSolid = 1 << 2,
    kBodyTrigger = 1 << 3,
    kDynamicSolid = 1 << 4,
};

// One registered collider, and its Bullet object (the base, so Bullet's object pointers lead
// straight here). Slots are pooled and reused; `gen` changes each time a slot is let go, so
// stale pair records and queued work can tell.
struct Slot : btCollisionObject {
    // What queries and the pair test read, kept together: the box as last read from the
    // transform, the kind flags, the tight bounds.
    boxmath::Box box;
    bool trigger = false;
    bool hasBody = false;
    bool dynamic = false;  // a non-kinematic body
    bool registered = false;
    // Disabled, or on an inactive object: still in Bullet (taking it out scans every pair) but
    // matching nothing, far away, and out of the query trees and the per-step lists.
    bool parked = false;
    Vector3 aabbMin, aabbMax;
    int layer = 0;       // the object's layer as the pairs know it
    uint32_t meets = 0;  // the layers it meets
    int32_t index = 0;
    uint32_t gen = 0;
    Collider* collider = nullptr;  // valid while registered
    Transform* transform = nullptr;
    const Rigidbody* bodyKey = nullptr;  // the body, for same-body checks without a Ref

    Vector3 fatMin, fatMax;  // what the broadphase holds
    Ref<Rigidbody> body;
    int group = 0;

    int32_t watchPos = -1;  // in the per-step change scan
    int32_t hotPos = -1;    // in the per-query change scan of its layer
    int hotLayer = -1;
    int32_t bodyPos = -1;  // in the list of colliders on bodies
    int64_t hotUntil = 0;  // a static solid stays in the per-query scan until this step
    uint32_t syncStamp = 0;
    bool broadphaseStale = false;  // its fat box is queued for the broadphase
    int32_t nextOnObject = -1;     // other colliders of the same object share one change flag
    int32_t prevOnObject = -1;

    btDbvtNode* queryLeaf = nullptr;  // solids only: in the query tree of its layer
    int queryLayer = -1;

    btBoxShape shape{btVector3(1, 1, 1)};
};

inline Slot* SlotFor(const btCollisionObject* o) {
    return static_cast<Slot*>(const_cast<btCollisionObject*>(o));
}
inline Slot* SlotFor(const btBroadphaseProxy* p) {
    return SlotFor(static_cast<const btCollisionObject*>(p->m_clientObject));
}

// The group/mask rules, the layer matrix and the same-body rule; the broadphase asks before a pair
// forms, and the near callback asks again because a pair formed earlier may outlive a collider's
// parking.
inline bool MayPair(const btBroadphaseProxy* p0, const btBroadphaseProxy* p1) {
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
        !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
        return false;
    const Slot* a = SlotFor(p0);
    const Slot* b = SlotFor(p1);
    return ((a->meets >> b->layer) & 1u) && !(a->bodyKey && a->bodyKey == b->bodyKey);
}

struct PairRecord {
    int32_t a, b;  // a < b
    uint32_t genA, genB;
    bool operator<(const PairRecord& o) const { return a != o.a ? a < o.a : b < o.b; }
};

enum class TriggerEvent : uint8_t { Enter, Stay, Exit };

struct PendingEvent {
    TriggerEvent kind;
    PairRecord pair;
};

struct Separation {
    int32_t a, b;
    Vector3 normal;  // on b, towards a
    float depth;
};

struct QueuedSlot {
    int32_t index;
    uint32_t gen;
};

struct NodeAt {
    const btDbvtNode* node;
    float t;  // where the ray enters the node's box
};

struct WatchEntry {
    const bool* changed;
    Slot* slot;
    const GameObject* object;
};

// Keeps pairs out of the broadphase when nothing can come of them.
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

// The dispatcher knows its world so the near callback can record trigger overlaps.
struct Dispatcher : btCollisionDispatcher {
    explicit Dispatcher(btCollisionConfiguration* c) : btCollisionDispatcher(c) {}
    PhysicsWorld::Impl* impl = nullptr;
};

void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                  const btDispatcherInfo& info);

struct PhysicsWorld::Impl {
    Impl();
    ~Impl();

    // Registration (PhysicsWorld.cpp).
    Slot* Allocate();
    void Release(Slot* s);
    void AddToBullet(Slot* s);
    void RemoveFromBullet(Slot* s);
    void Park(Slot* s);
    void Activate(Slot* s);
    void DropFromLists(Slot* s);
    void ResolveBody(Slot* s);
    void Refresh(Slot* s);
    void LinkOnObject(Slot* s);
    void UnlinkOnObject(Slot* s);
    void UpdateLists(Slot* s);
    Slot* SlotOf(const Collider* c) const;
    bool Valid(int32_t index, uint32_t gen) const {
        return slots[static_cast<size_t>(index)]->gen == gen;
    }

    // Following transforms (WorldSync.cpp).
    void Queue(std::vector<QueuedSlot>& q, Slot* s);
    bool ReadBox(Slot* s);  // true when the broadphase box had to grow or move
    void SyncSlot(Slot* s);
    void SyncWithSiblings(Slot* s);
    void SyncChanged(const std::vector<WatchEntry>& list);
    void InsertQueryLeaf(Slot* s);
    void RemoveQueryLeaf(Slot* s);
    void CheckLayers();
    void ProcessQueues();
    void CheckBodies();
    void AgeHotList();
    void ValidateBody(Slot* s);
    // Brings moved solids on the mask's layers up to date: a query sees nothing else.
    void SyncForQuery(int layerMask = ~0);
    void AddHot(Slot* s);
    void DropHot(Slot* s);
    // Hands the step's moved fat boxes to the broadphase, each once.
    void UpdateBroadphase();

    // Contacts (WorldContacts.cpp).
    void DetectContacts();
    void Separate();
    void BuildEvents();
    void DispatchEvents();
    void Deliver(TriggerEvent kind, const PairRecord& p, Slot* self, Slot* other);

    PhysicsWorld* owner = nullptr;
    btDefaultCollisionConfiguration config;
    Dispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    PairFilter filter;
    std::unique_ptr<btCollisionWorld> world;
    // Solids only, one tree per layer: rays never wade through trigger volumes, and a ray for
    // walls never looks at the crowd of enemies.
    btDbvt queryTrees[32];
    uint32_t queryLayers = 0;  // layers whose tree has leaves
    std::vector<NodeAt> queryStack;

    std::vector<std::unique_ptr<Slot>> slots;
    std::vector<int32_t> freeSlots;
    int registeredCount = 0;
    std::vector<WatchEntry> watch;  // every registered collider
    // Solids a query must check for moves, by layer: a ray for walls never looks at the crowd.
    std::vector<WatchEntry> hot[32];
    uint32_t hotLayers = 0;                // layers whose list is not empty
    std::vector<Slot*> bodies;             // colliders on bodies (kinematic flag checks)
    std::vector<QueuedSlot> syncQueue;     // shape fields changed
    std::vector<QueuedSlot> refreshQueue;  // trigger flag or body may have changed
    std::vector<Slot*> dirty;
    std::vector<QueuedSlot> broadphaseQueue;  // fat boxes the broadphase has not seen yet
    uint32_t syncPass = 0;
    int64_t step = 0;
    uint32_t matrixVersion = 0;  // of the layer matrix the slots' `meets` were read from

    std::vector<PairRecord> previous;
    std::vector<PairRecord> current;
    std::vector<Separation> separations;
    std::vector<PendingEvent> events;
};

}  // namespace engine
