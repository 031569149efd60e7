#pragma once
// Which mesh an object's MeshRenderer draws: a mesh asset or set by code, else the primitive named
// by `primitive` ("Cube", "Sphere", "Capsule", "Cylinder", "Cone", "Plane", "Quad").
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

namespace engine {

class MeshFilter final : public Component {
    BB_COMPONENT(MeshFilter)
  public:
    MeshFilter() = default;
    MeshFilter(const MeshFilter& o) : Component(o), primitive(o.primitive), mesh(o.mesh) {}

    std::string primitive;
    std::shared_ptr<Mesh> mesh;

    // The mesh to draw, or nullptr when neither is set (or the primitive name is unknown).
    const Mesh* sharedMesh() const;

  private:
    mutable std::string resolvedName_;
    mutable const Mesh* resolved_ = nullptr;
};

}  // namespace engine
