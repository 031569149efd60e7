// Procedural primitive meshes. Surfaces of revolution share one lathe; triangles take their winding
// from the vertex normals so every face ends up counter-clockwise from outside.
#include <vector>

#include "engine/render/Mesh.h"

namespace engine {

namespace {

// Rings close with a duplicate of their first vertex at the seam, so a ring holds 17 vertices for
// 16 segments and u can run from 0 to 1 without jumping back.
constexpr int kSegments = 16;

// Appends to the mesh it refers to and owns nothing; the mesh must outlive it.
struct Builder {
    Mesh& mesh;

    // The three arrays grow together, so the returned index is valid in each of them.
    uint32_t Vertex(const Vector3& p, const Vector3& n, const Vector2& uv) {
        mesh.vertices.push_back(p);
        mesh.normals.push_back(n);
        mesh.uv.push_back(uv);
        return static_cast<uint32_t>(mesh.vertices.size() - 1);
    }

    void Triangle(uint32_t a, uint32_t b, uint32_t c) {
        const auto& v = mesh.vertices;
        // The negated cross product points to the side from which a, b, c run counter-clockwise in
        // this left-handed frame. For (-0.5,-0.5,0), (0.5,-0.5,0), (0.5,0.5,0) the cross is
        // (0,0,1), so the triangle faces -z.
        const Vector3 geometric = -Vector3::Cross(v[b] - v[a], v[c] - v[a]);
        if (geometric.sqrMagnitude() < 1e-12f) return;  // collapsed at a pole
        // The sum stays unnormalised because just the sign of the dot product matters. Normals
        // must therefore be set before triangles are added.
        const Vector3 shading = mesh.normals[a] + mesh.normals[b] + mesh.normals[c];
        if (Vector3::Dot(geometric, shading) < 0) std::swap(b, c);
        mesh.indices.insert(mesh.indices.end(), {a, b, c});
    }

    // Corners go round the perimeter in either direction; the split runs from a to c, and each
    // half fixes its own winding.
    void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
};

// One point of a profile revolved about the y axis: radius, height, normal in the (r, y) plane.
struct ProfilePoint {
    // The normal need not have unit length here, since Lathe normalises it after turning it.
    float r, y, nr, ny;
};

// Revolves a smooth strip of profile points; separate strips give hard edges between them.
void Lathe(Builder& b, const std::vector<ProfilePoint>& strip, float vFrom, float vTo) {
    // Earlier strips or discs may already be in the mesh, so indices count from the current end.
    const uint32_t base = static_cast<uint32_t>(b.mesh.vertices.size());
    const int rows = static_cast<int>(strip.size());
    for (int i = 0; i < rows; ++i) {
        const ProfilePoint& p = strip[static_cast<size_t>(i)];
        // v is spread evenly by row, not by height; the test avoids dividing by zero for a single
        // row.
        const float v = rows > 1 ? Mathf::Lerp(vFrom, vTo, float(i) / float(rows - 1)) : vFrom;
        for (int s = 0; s <= kSegments; ++s) {
            // Angle 0 points along +z and grows towards +x.
            const float a = 2.0f * Mathf::PI * float(s) / float(kSegments);
            const float sx = Mathf::Sin(a), cz = Mathf::Cos(a);
            b.Vertex({p.r * sx, p.y, p.r * cz}, Vector3{p.nr * sx, p.ny, p.nr * cz}.normalized(),
                     {float(s) / float(kSegments), v});
        }
    }
    const uint32_t stride = kSegments + 1;
    for (int i = 0; i + 1 < rows; ++i)
        for (uint32_t s = 0; s < uint32_t(kSegments); ++s) {
            // With base 0, row 1 and segment 2, a is 17 + 2 = 19, and the quad joins 19, 20, 37
            // and 36.
            const uint32_t a = base + uint32_t(i) * stride + s;
            b.Quad(a, a + 1, a + 1 + stride, a + stride);
        }
}

// A cap has its own vertices because its normal differs from the side's at the same rim points.
// The sign of `facing` alone turns the cap over: Triangle reorders the fan to match.
void Disc(Builder& b, float y, float radius, float facing) {
    const Vector3 n{0, facing, 0};
    const uint32_t centre = b.Vertex({0, y, 0}, n, {0.5f, 0.5f});
    const uint32_t first = static_cast<uint32_t>(b.mesh.vertices.size());
    for (int s = 0; s <= kSegments; ++s) {
        const float a = 2.0f * Mathf::PI * float(s) / float(kSegments);
        b.Vertex({radius * Mathf::Sin(a), y, radius * Mathf::Cos(a)}, n,
                 {0.5f + 0.5f * Mathf::Sin(a), 0.5f + 0.5f * Mathf::Cos(a)});
    }
    for (uint32_t s = 0; s < uint32_t(kSegments); ++s) b.Triangle(centre, first + s, first + s + 1);
}

// A quarter circle of the given radius around height yCentre, from the equator to a pole.
std::vector<ProfilePoint> Arc(float radius, float yCentre, bool upper, int rings) {
    std::vector<ProfilePoint> pts;
    for (int i = 0; i <= rings; ++i) {
        float t = float(i) / float(rings);
        // Both halves run upwards: the lower from -90 degrees to 0, the upper from 0 to 90. This
        // lets callers append the upper to the lower as one strip.
        float lat = upper ? t * Mathf::PI * 0.5f : -Mathf::PI * 0.5f * (1.0f - t);
        pts.push_back({radius * Mathf::Cos(lat), yCentre + radius * Mathf::Sin(lat),
                       Mathf::Cos(lat), Mathf::Sin(lat)});
    }
    return pts;
}

void BuildCube(Builder& b) {
    const Vector3 normals[6] = {{1, 0, 0},  {-1, 0, 0}, {0, 1, 0},
                                {0, -1, 0}, {0, 0, 1},  {0, 0, -1}};
    for (const Vector3& n : normals) {
        // Up crossed with a vertical normal would be zero, so those faces use x. For n = (1,0,0),
        // u is (0,0,-1) and v is (0,1,0), which keeps textures upright on the sides.
        const Vector3 u =
            Mathf::Abs(n.y) > 0.5f ? Vector3{1, 0, 0} : Vector3::Cross(Vector3::up(), n);
        const Vector3 v = Vector3::Cross(n, u);
        const Vector3 c = n * 0.5f;
        const uint32_t a = b.Vertex(c - u * 0.5f - v * 0.5f, n, {0, 0});
        const uint32_t b1 = b.Vertex(c + u * 0.5f - v * 0.5f, n, {1, 0});
        const uint32_t c1 = b.Vertex(c + u * 0.5f + v * 0.5f, n, {1, 1});
        const uint32_t d = b.Vertex(c - u * 0.5f + v * 0.5f, n, {0, 1});
        b.Quad(a, b1, c1, d);
    }
}

void BuildSphere(Builder& b) {
    std::vector<ProfilePoint> pts = Arc(0.5f, 0.0f, false, 6);
    std::vector<ProfilePoint> top = Arc(0.5f, 0.0f, true, 6);
    // Both arcs contain the equator; skipping the upper one's first point leaves 13 rows instead
    // of a doubled ring.
    pts.insert(pts.end(), top.begin() + 1, top.end());
    Lathe(b, pts, 0.0f, 1.0f);
}

void BuildCapsule(Builder& b) {
    std::vector<ProfilePoint> pts = Arc(0.5f, -0.5f, false, 4);
    std::vector<ProfilePoint> top = Arc(0.5f, 0.5f, true, 4);
    // Here both equators stay, at heights -0.5 and 0.5, and the band between them forms the
    // straight side.
    pts.insert(pts.end(), top.begin(), top.end());
    Lathe(b, pts, 0.0f, 1.0f);
}

void BuildCylinder(Builder& b) {
    Lathe(b, {{0.5f, -1.0f, 1, 0}, {0.5f, 1.0f, 1, 0}}, 0.0f, 1.0f);
    Disc(b, 1.0f, 0.5f, 1.0f);
    Disc(b, -1.0f, 0.5f, -1.0f);
}

void BuildCone(Builder& b) {
    // The side's normal leans up by the slope: radius 0.5 over height 1.
    Lathe(b, {{0.5f, -0.5f, 1.0f, 0.5f}, {0.0f, 0.5f, 1.0f, 0.5f}}, 0.0f, 1.0f);
    // The tip is a ring of 17 coincident vertices with differing normals, so shading follows the
    // slope all round; the collapsed half of each side quad is dropped.
    Disc(b, -0.5f, 0.5f, -1.0f);
}

void BuildPlane(Builder& b) {
    constexpr int kCells = 10;
    for (int z = 0; z <= kCells; ++z)
        for (int x = 0; x <= kCells; ++x)
            b.Vertex({float(x) - 5.0f, 0.0f, float(z) - 5.0f}, Vector3::up(),
                     {float(x) / kCells, float(z) / kCells});
    for (uint32_t z = 0; z < uint32_t(kCells); ++z)
        for (uint32_t x = 0; x < uint32_t(kCells); ++x) {
            // Rows hold 11 vertices: cell x 3, z 2 starts at 25 and joins 25, 26, 37 and 36.
            const uint32_t a = z * (kCells + 1) + x;
            b.Quad(a, a + 1, a + kCells + 2, a + kCells + 1);
        }
}

void BuildQuad(Builder& b) {
    const Vector3 n = Vector3::back();
    // C++ leaves the order of these Vertex calls open. The indices returned keep the quad right,
    // but don't rely on which corner is vertex 0.
    b.Quad(b.Vertex({-0.5f, -0.5f, 0}, n, {0, 0}), b.Vertex({0.5f, -0.5f, 0}, n, {1, 0}),
           b.Vertex({0.5f, 0.5f, 0}, n, {1, 1}), b.Vertex({-0.5f, 0.5f, 0}, n, {0, 1}));
}

}  // namespace

std::shared_ptr<Mesh> Mesh::MakePrimitive(PrimitiveType type) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = PrimitiveTypeName(type);
    Builder b{*mesh};
    // There is no default case: a type without its own case would come out as an empty mesh.
    switch (type) {
        case PrimitiveType::Cube:
            BuildCube(b);
            break;
        case PrimitiveType::Sphere:
            BuildSphere(b);
            break;
        case PrimitiveType::Capsule:
            BuildCapsule(b);
            break;
        case PrimitiveType::Cylinder:
            BuildCylinder(b);
            break;
        case PrimitiveType::Cone:
            BuildCone(b);
            break;
        case PrimitiveType::Plane:
            BuildPlane(b);
            break;
        case PrimitiveType::Quad:
            BuildQuad(b);
            break;
    }
    // Must follow the building, as the bounds are taken from the finished arrays.
    mesh->MarkChanged();
    return mesh;
}

}  // namespace engine
