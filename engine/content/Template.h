#pragma once
// An object template: a stored hierarchy that is cloned into scenes, never live itself.
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/ObjectStore.h"

namespace engine {

class Template {
  public:
    GameObject* root() const { return root_; }
    ObjectStore& store() { return store_; }
    void SetRoot(GameObject* root) { root_ = root; }
    std::string path;

  private:
    ObjectStore store_;
    GameObject* root_ = nullptr;
};

}  // namespace engine
