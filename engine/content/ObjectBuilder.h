#pragma once
// Builds scene objects from content JSON:
//   {"name", "tag", "layer", "active", "position", "rotation", "scale",
//    "components": [{"type": "BoxCollider", "enabled": true, <fields>}], "children": [...]}
// or an instance of a template with overrides: {"template": "Objects/...", <same keys>}.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "engine/content/FieldCodec.h"

namespace engine {

class ObjectBuilder {
  public:
    // Deeper nesting is refused: scene graphs that deep are a fault, and every walk of the
    // hierarchy (building, cloning, destroying) would need stack in proportion.
    static constexpr int kMaxDepth = 64;
    // Objects one file (a scene, or a template with every template it instantiates) may make:
    // several times what a stage of the game holds, far below what would stall a frame or
    // exhaust memory.
    static constexpr std::size_t kMaxObjects = 10000;

    using Factory = std::function<GameObject*(std::string name)>;
    using Cloner = std::function<GameObject*(const GameObject& original, Transform* parent)>;

    ObjectBuilder(LoadContext& ctx, Factory make, Cloner clone)
        : ctx_(ctx), make_(std::move(make)), clone_(std::move(clone)) {}

    GameObject* Build(const Json& j, Transform* parent, const std::string& ptr);
    void ReadComponent(GameObject* go, const Json& j, const std::string& ptr);

    // Layer names in content resolve through this (the collision module installs its table).
    static void SetLayerLookup(std::function<int(std::string_view)> lookup);

  private:
    void ApplyCommon(GameObject* go, const Json& j, const std::string& ptr);
    GameObject* Instantiate(const Json& j, Transform* parent, const std::string& ptr);
    // Adds `more` objects to what this file makes; a content error past kMaxObjects.
    void CountObjects(std::size_t more, const std::string& ptr);

    LoadContext& ctx_;
    Factory make_;
    Cloner clone_;
    int depth_ = 0;         // objects being built around the current one
    std::size_t made_ = 0;  // objects this file has made so far
};

// True when a JSON resource describes an object template (and not a material or texture).
bool LooksLikeTemplate(const Json& j);

}  // namespace engine
