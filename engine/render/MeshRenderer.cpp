/*
 * Resolves the mesh through a cached MeshFilter lookup and keeps the renderer registered with its
 * RenderSystem between OnEnable and OnDisable.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/RenderSystem.h"

namespace engine {

const Mesh* MeshRenderer::mesh() const {
    MeshFilter* f = filter_.get();
    if (!f) filter_ = f = GetComponent<MeshFilter>();
    return f ? f->sharedMesh() : nullptr;
}

Bounds MeshRenderer::bounds() const {
    const Mesh* m = mesh();
    const Vector3 p = transform()->position();
    // Without a mesh, the bounds shrink to a zero-sized box at the object's position.
    if (!m) return {p, Vector3::zero()};
    return m->bounds.Transformed(transform()->localToWorldMatrix());
}

void MeshRenderer::OnEnable() {
    system_ = GetOrAddSystemOf<RenderSystem>(*this);
    if (system_) system_->Register(this);
}

void MeshRenderer::OnDisable() {
    if (system_) system_->Unregister(this);
    system_ = nullptr;
    // Dropping the cached filter makes the next mesh() call search again.
    filter_ = Ref<MeshFilter>();
}

}  // namespace engine
