#pragma once
// Owns a flat set of scene objects; hierarchy lives in the transforms.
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
    // Deletes the object (not its children: the caller removes each).
    void Remove(GameObject* obj);
    void Clear();
    const std::vector<GameObject*>& all() const { return view_; }
    size_t size() const { return view_.size(); }

  private:
    std::vector<std::unique_ptr<GameObject>> owned_;
    std::vector<GameObject*> view_;
};

}  // namespace engine
