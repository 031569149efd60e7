#pragma once
// Triangle geometry in local space, plus the procedural primitives every stage is built from.
//
// Primitive sizes (all centred on the origin, y up):
//   Cube      1 x 1 x 1
//   Sphere    diameter 1
//   Capsule   height 2 along y, radius 0.5
//   Cylinder  height 2 along y, radius 0.5, capped
//   Cone      height 1 along y (base at -0.5, tip at +0.5), base radius 0.5
//   Plane     10 x 10 on x/z, facing +y
//   Quad      1 x 1 on x/y, facing -z (towards a camera that looks along +z)
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace engine {

enum class PrimitiveType { Cube, Sphere, Capsule, Cylinder, Cone, Plane, Quad };

// A flat rectangle in mesh space: a corner and its two edges. `facing` is +1 when the triangles
// face along Cross(edgeU, edgeV), -1 when they face the other way.
struct MeshRectangle {
    Vector3 origin, edgeU, edgeV;
    float facing = 1;
};

// Two triangles covering a filled rectangle just as the mesh does, with the mesh's one normal and
// colour and its uv, which is an affine map of position there: the same picture with fewer
// triangle edges, which a software rasteriser pays for in every pixel block they cross.
struct MeshQuad {
    Vector3 corners[4];
    Vector2 uv[4];
    Vector3 normal;
    Color color;
    uint32_t indices[6];  // into `corners`, facing the way the mesh's triangles face
};

std::optional<PrimitiveType> ParsePrimitiveType(std::string_view name);
const char* PrimitiveTypeName(PrimitiveType type);

class Mesh {
  public:
    std::string name;
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;  // one per vertex, or empty (then RecalculateNormals)
    std::vector<Vector2> uv;       // one per vertex, or empty
    std::vector<Color> colors;     // one per vertex, or empty (white)
    // Models only: a second uv set (lightmaps) and up to four joints a vertex with their weights
    // (summing to one); each one per vertex, or empty.
    std::vector<Vector2> uv2;
    std::vector<std::array<uint8_t, 4>> joints;
    std::vector<Vector4> weights;
    // Triangles, counter-clockwise as seen from the side they face.
    std::vector<uint32_t> indices;
    Bounds bounds;

    // A vertex's attributes as drawn: a missing array gives up, no uv and white.
    Vector3 normalAt(size_t i) const { return i < normals.size() ? normals[i] : Vector3::up(); }
    Vector2 uvAt(size_t i) const { return i < uv.size() ? uv[i] : Vector2::zero(); }
    Color colorAt(size_t i) const { return i < colors.size() ? colors[i] : Color::white(); }

    // Call after changing the arrays: refreshes the bounds and the GPU copy.
    void MarkChanged();
    void RecalculateBounds();
    // Smooth normals from the triangles (area weighted).
    void RecalculateNormals();
    uint32_t revision() const { return revision_; }
    // The rectangle the triangles fill exactly, without gaps or overlaps, when they lie flat on
    // one axis and all face one way (the ground plane); worked out once per revision.
    const std::optional<MeshRectangle>& filledRectangle() const;
    // Whether the triangles close off their bounds exactly: each face of the box filled without
    // gaps or overlaps and facing out (the cube).
    bool fillsBounds() const;
    // The quad that draws the same, for a filled rectangle of more than two triangles whose
    // attributes allow it (a flat grid); interpolated per vertex, only fog would differ.
    const std::optional<MeshQuad>& flatQuad() const;
    // How far the uv runs per unit of mesh space (a tiled floor or wall): the mean over the
    // triangles by area; 0 without uv.
    float uvPerUnit() const;

    // The shared, never-changing primitive of that type (made on first use).
    static std::shared_ptr<Mesh> Primitive(PrimitiveType type);
    static std::shared_ptr<Mesh> MakePrimitive(PrimitiveType type);

    // Owned by the renderer backend: the GPU copy and the revision it holds.
    mutable std::shared_ptr<void> gpu;
    mutable uint32_t gpuRevision = 0;

  private:
    uint32_t revision_ = 1;
    mutable uint32_t shapeRevision_ = 0;
    mutable std::optional<MeshRectangle> rectangle_;
    mutable bool fillsBounds_ = false;
    mutable std::optional<MeshQuad> quad_;
    mutable float uvPerUnit_ = 0;
    void FindShape() const;
};

}  // namespace engine
