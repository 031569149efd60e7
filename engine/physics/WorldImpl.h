#pragma once
// Inside the collision world (not a public header: it pulls in Bullet).
#include <btBulletCollisionCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/BoxMath.h"
#include "engine/physics/PairSweep.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

class BoxCollider;
class Collider;
class GameObject;
class Rigidbody;
class Transform;

// A static solid that moved (or just appeared) is checked before every query for this many
// steps; one that never moves is only looked at once per step.
constexpr int64_t kHotSteps = 50;

// Refining passes a query tree owes for each leaf put in or taken out.
constexpr int32_t kPassesPerNewLeaf = 4;

// How far a resting solid's box in the query tree reaches past the solid.
constexpr float kQueryMargin = 0.02f;

// Pair groups: only pairs that can matter (a trigger event or a separation) are looked at. A
// static solid never meets another static or a kinematic solid, and so on.
enum PhysicsGroup : uint32_t {
    kStaticSolid = 1 << 0,
    kStaticTrigger = 1 << 1,
    kKinematicSolid = 1 << 2,
    kBodyTrigger = 1 << 3,
    kDynamicSolid = 1 << 4,
};

// One registered collider. Slots are pooled and reused; `gen` changes each time a slot is let go,
// so stale pair records and queued work can tell.
struct Slot {
    // What queries and the pair test read, kept together: the box as last read from the
    // transform, the kind flags, the tight bounds.
    boxmath::Box box;
    bool trigger = false;
    bool hasBody = false;
    bool dynamic = false;  // a non-kinematic body
    bool registered = false;
    // Disabled, or on an inactive object: keeps its place for a cheap comeback, but is out of
    // the query trees and the per-step lists.
    bool parked = false;
    Vector3 aabbMin, aabbMax;
    Vector3 extent;      // half size of the bounds
    int layer = 0;       // the object's layer as the pairs know it
    uint32_t meets = 0;  // the layers it meets
    int32_t index = 0;
    uint32_t gen = 0;
    uint32_t group = 0;            // a PhysicsGroup
    uint32_t mask = 0;             // the groups it pairs with
    Collider* collider = nullptr;  // valid while registered
    Transform* transform = nullptr;
    const Rigidbody* bodyKey = nullptr;  // the body, for same-body checks without a Ref
    Ref<Rigidbody> body;

    int32_t watchPos = -1;  // in the per-step change scan
    int32_t hotPos = -1;    // in the per-query change scan of its layer
    int hotLayer = -1;
    int32_t bodyPos = -1;  // in the list of colliders on bodies
    int64_t hotUntil = 0;  // a static solid stays in the per-query scan until this step
    uint32_t syncStamp = 0;
    int32_t nextOnObject = -1;  // other colliders of the same object share one change flag
    int32_t prevOnObject = -1;
    bool fixedInSweep = false;  // as the sweep's fixed boxes were last given

    // A box on a root object whose turn, scale and shape stay as they were only needs its
    // centre moved: most moving colliders, most steps.
    struct RootKey {
        Quaternion rotation;
        Vector3 scale, center, size;
    };
    const BoxCollider* asBox = nullptr;
    RootKey rootKey;
    bool rootKeyValid = false;
    Vector3 rootOffset;  // from the object's place to the box centre

    // Solids only: in the query tree of its layer, with a box fattened along the motion.
    btDbvtNode* queryLeaf = nullptr;
    int queryLayer = -1;
    Vector3 fatMin, fatMax;
};

// The layer matrix and the same-body rule (the groups are the sweep's test).
inline bool MayPair(const Slot* a, const Slot* b) {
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

// Bullet's box-box test for the contact of a solid pair, on two stand-ins set up from the slots'
// boxes each time.
struct ContactProbe {
    ContactProbe();
    btCollisionObject objects[2];
    btBoxShape shapes[2]{btBoxShape(btVector3(1, 1, 1)), btBoxShape(btVector3(1, 1, 1))};
};

struct PhysicsWorld::Impl {
    Impl();
    ~Impl();

    // Registration (PhysicsWorld.cpp).
    Slot* Allocate();
    void Release(Slot* s);
    void SetGroup(Slot* s);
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

    // Following transforms (PhysicsWorldSync.cpp).
    void Queue(std::vector<QueuedSlot>& q, Slot* s);
    bool ReadBox(Slot* s);  // true when the query tree's box had to grow or move
    bool ReadMovedRoot(Slot* s);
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
    void OptimiseQueryTrees();

    // Contacts (PhysicsWorldContacts.cpp).
    void FillSweep();
    void DetectContacts();
    void Collide(Slot* a, Slot* b);
    void Separate();
    void BuildEvents();
    void DispatchEvents();
    void Deliver(TriggerEvent kind, const PairRecord& p, Slot* self, Slot* other);

    PhysicsWorld* owner = nullptr;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDispatcherInfo dispatchInfo;
    ContactProbe probe;
    // Colliders without a body are the sweep's fixed boxes, given again only after one of them
    // changed; those on bodies are given each step.
    PairSweep sweep;
    bool fixedSweepStale = true;
    std::vector<PairSweep::Pair> candidates;
    // Solids only, one tree per layer: rays never wade through trigger volumes, and a ray for
    // walls never looks at the crowd of enemies.
    btDbvt queryTrees[32];
    uint32_t queryLayers = 0;       // layers whose tree has leaves
    uint32_t reshapedLayers = 0;    // layers whose tree changed since it was last optimised
    int32_t optimiseDebt[32] = {};  // refining passes a tree owes for leaves that came or went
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
    uint32_t syncPass = 0;
    int64_t step = 0;
    uint32_t matrixVersion = 0;  // of the layer matrix the slots' `meets` were read from

    std::vector<PairRecord> previous;
    std::vector<PairRecord> current;
    std::vector<Separation> separations;
    std::vector<PendingEvent> events;
};

}  // namespace engine
