#pragma once
// Owns a flat set of scene objects in creation order; hierarchy lives in the transforms.
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class GameObject;

class ObjectStore {
  public:
    ObjectStore() = default;
    ~ObjectStore();
    ObjectStore(const ObjectStore&) = delete;
    ObjectStore& operator=(const ObjectStore&) = delete;

    GameObject* Add(std::unique_ptr<GameObject> obj);
    // Deletes the object (not its children: the caller removes each). Its place is closed up the
    // next time the list is read, so a frame that removes many objects pays for one pass.
    void Remove(GameObject* obj);
    void Clear();
    // Every object, in creation order. Do not remove objects while walking it.
    const std::vector<GameObject*>& all() const {
        if (holes_) Compact();
        return view_;
    }
    size_t size() const { return view_.size() - holes_; }

  private:
    void Compact() const;

    // Mutable so reading the list can close up the places of removed objects.
    mutable std::vector<std::unique_ptr<GameObject>> owned_;
    mutable std::vector<GameObject*> view_;
    mutable size_t holes_ = 0;
    mutable size_t firstHole_ = SIZE_MAX;
};

}  // namespace engine
