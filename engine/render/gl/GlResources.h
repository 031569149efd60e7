#pragma once
// GPU copies of meshes and textures, made on first draw and refreshed when their revision moves
// on. Each copy remembers the context it belongs to and frees itself only while that context
// still exists.
#include <epoxy/gl.h>

#include <memory>

#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace engine::gl {

// Interleaved mesh vertex: position, normal, uv, colour (RGBA8), then the models' second uv
// set, joints and weights (zero where a mesh has none).
struct MeshVertex {
    float px, py, pz;
    float nx, ny, nz;
    float u, v;
    uint8_t r, g, b, a;
    float u2, v2;
    uint8_t j0, j1, j2, j3;
    uint16_t w0, w1, w2, w3;
};

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    // Where the mesh's flat quad starts in the index buffer, after its own triangles (-1: none).
    GLsizei quadFirst = -1;
    std::weak_ptr<int> context;
    const void* owner = nullptr;
    ~GpuMesh();
};

class GlResources {
  public:
    // `context` lives exactly as long as the GL context; `owner` identifies the renderer.
    GlResources(std::weak_ptr<int> context, const void* owner, GLuint instanceBuffer);

    // The mesh's vertex array, uploaded if needed (instance attributes left to the caller).
    const GpuMesh& Mesh(const engine::Mesh& mesh);
    GLuint Texture(const engine::Texture* texture);
    // Mesa's or another CPU rasteriser: every instruction a pixel runs is paid for.
    bool software() const { return software_; }

  private:
    bool Ours(const std::weak_ptr<int>& ctx, const void* owner) const;

    bool software_ = false;
    bool anisotropic_ = false;
    float maxAnisotropy_ = 1.0f;
    std::weak_ptr<int> context_;
    const void* owner_;
    GLuint instanceBuffer_;
    engine::Texture white_;
    std::vector<MeshVertex> staging_;
    std::vector<uint32_t> indexStaging_;
};

}  // namespace engine::gl
