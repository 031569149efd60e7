#pragma once
// Owns a flat set of scene objects in creation order; hierarchy lives in the transforms.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/GapList.h"

namespace engine {

class Runtime;

class ObjectStore {
  public:
    // `runtime` runs the lifecycle of what is stored; templates' stores have none.
    explicit ObjectStore(Runtime* runtime = nullptr) : runtime_(runtime) {}
    ~ObjectStore();
    ObjectStore(const ObjectStore&) = delete;
    ObjectStore& operator=(const ObjectStore&) = delete;

    Runtime* runtime() const { return runtime_; }

    GameObject* Add(std::unique_ptr<GameObject> obj);
    // Deletes the object (not its children: the caller removes each). Its place is closed up the
    // next time the list is read, so a frame that removes many objects pays for one pass.
    void Remove(GameObject* obj);
    void Clear();
    // Every object, in creation order. Do not remove objects while walking it.
    const std::vector<GameObject*>& all() const {
        objects_.CloseGaps();
        return objects_.slots();
    }
    size_t size() const { return objects_.size(); }
    // Changes whenever an object is added or removed, gains or loses a component or a child, or
    // has its children reordered: what caches of a subtree's shape compare (never 0).
    uint64_t structureVersion() const { return structureVersion_; }
    void NoteStructureChange() { ++structureVersion_; }

  private:
    struct SlotOf {
        static ListSlot& Get(GameObject& o) { return o.storeSlot_; }
    };
    // Mutable so reading the list can close up the places of removed objects. The store owns
    // what it lists: Remove and Clear delete.
    mutable GapList<GameObject, SlotOf> objects_;
    uint64_t structureVersion_ = 1;
    Runtime* runtime_;
};

}  // namespace engine
