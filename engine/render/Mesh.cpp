#include "engine/render/Mesh.h"

#include <array>

namespace engine {

namespace {
constexpr std::array<const char*, 7> kPrimitiveNames = {"Cube", "Sphere", "Capsule", "Cylinder",
                                                        "Cone", "Plane",  "Quad"};
}  // namespace

std::optional<PrimitiveType> ParsePrimitiveType(std::string_view name) {
    for (size_t i = 0; i < kPrimitiveNames.size(); ++i)
        if (name == kPrimitiveNames[i]) return static_cast<PrimitiveType>(i);
    return std::nullopt;
}

const char* PrimitiveTypeName(PrimitiveType type) {
    return kPrimitiveNames[static_cast<size_t>(type)];
}

void Mesh::MarkChanged() {
    RecalculateBounds();
    ++revision_;
}

void Mesh::RecalculateBounds() {
    if (vertices.empty()) {
        bounds = {};
        return;
    }
    Vector3 lo = vertices.front(), hi = vertices.front();
    for (const Vector3& v : vertices) {
        lo = Vector3::Min(lo, v);
        hi = Vector3::Max(hi, v);
    }
    bounds = Bounds::FromMinMax(lo, hi);
}

void Mesh::RecalculateNormals() {
    normals.assign(vertices.size(), Vector3::zero());
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        const uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        // In the left-handed frame a triangle that is counter-clockwise from the front has a
        // cross product pointing away from the viewer, hence the minus.
        const Vector3 n = -Vector3::Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (Vector3& n : normals) n = n.normalized();
}

std::shared_ptr<Mesh> Mesh::Primitive(PrimitiveType type) {
    // Made once per process and never changed afterwards, so sharing them is safe.
    static std::array<std::shared_ptr<Mesh>, kPrimitiveNames.size()> cache;
    auto& slot = cache[static_cast<size_t>(type)];
    if (!slot) slot = MakePrimitive(type);
    return slot;
}

}  // namespace engine
