#include "engine/render/Mesh.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {

namespace {
// In the order of PrimitiveType, whose values index this table and, through its size, the cache in
// Primitive.
constexpr std::array<const char*, 7> kPrimitiveNames = {"Cube", "Sphere", "Capsule", "Cylinder",
                                                        "Cone", "Plane",  "Quad"};

float Axis(const Vector3& v, int axis) {
    return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}

Vector3 AlongAxis(int axis, float length) {
    Vector3 v = Vector3::zero();
    (axis == 0 ? v.x : axis == 1 ? v.y : v.z) = length;
    return v;
}

std::optional<MeshRectangle> FindFilledRectangle(const Mesh& mesh) {
    if (mesh.indices.size() < 3) return std::nullopt;
    const Vector3 size = mesh.bounds.size();
    const float largest = std::max({size.x, size.y, size.z});
    int flat = -1;
    // Flatness is relative to the largest side, so the test works at any scale. A 10 x 0 x 10
    // plane gives flat = 1, edgeU = (10, 0, 0) and edgeV = (0, 0, 10). Their cross product is (0,
    // -100, 0), so the area is 100 and triangles facing +y end up with facing -1.
    for (int axis = 0; axis < 3 && flat < 0; ++axis)
        if (Axis(size, axis) <= largest * 1e-6f) flat = axis;
    if (flat < 0 || !(largest > 0)) return std::nullopt;
    const int a = flat == 0 ? 1 : 0, b = flat == 2 ? 1 : 2;
    MeshRectangle r{mesh.bounds.min(), AlongAxis(a, Axis(size, a)), AlongAxis(b, Axis(size, b))};
    const Vector3 up = Vector3::Cross(r.edgeU, r.edgeV);
    const float area = up.magnitude();
    // Twice each triangle's area, signed by the side it faces (its front is where the minus of
    // the edges' cross product points).
    double front = 0, back = 0;
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const uint32_t i0 = mesh.indices[i], i1 = mesh.indices[i + 1], i2 = mesh.indices[i + 2];
        // Has to come before the vertex reads below; one index out of range rejects the whole
        // mesh.
        if (std::max({i0, i1, i2}) >= mesh.vertices.size()) return std::nullopt;
        const Vector3& p = mesh.vertices[i0];
        const float s =
            -Vector3::Dot(Vector3::Cross(mesh.vertices[i1] - p, mesh.vertices[i2] - p), up / area);
        (s > 0 ? front : back) += std::abs(s);
    }
    if (front > 0 && back > 0) return std::nullopt;
    // Inside the bounds, all facing one way: covering the area exactly leaves no gap to see
    // through.
    if (std::abs((front + back) * 0.5 - area) > 1e-4 * area) return std::nullopt;
    r.facing = front > 0 ? 1.0f : -1.0f;
    return r;
}

// Every triangle on one face of the bounds and facing out of it, and each face's triangles
// adding up to the face's area.
bool FillsItsBox(const Mesh& mesh) {
    if (mesh.indices.size() < 36) return false;  // six faces of two triangles at least
    const Vector3 lo = mesh.bounds.min(), hi = mesh.bounds.max(), size = mesh.bounds.size();
    const float largest = std::max({size.x, size.y, size.z});
    if (!(std::min({size.x, size.y, size.z}) > largest * 1e-6f)) return false;
    const float eps = largest * 1e-5f;
    double faceArea[6] = {};
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const uint32_t i0 = mesh.indices[i], i1 = mesh.indices[i + 1], i2 = mesh.indices[i + 2];
        if (std::max({i0, i1, i2}) >= mesh.vertices.size()) return false;
        const Vector3 &p = mesh.vertices[i0], &q = mesh.vertices[i1], &s = mesh.vertices[i2];
        const Vector3 front = -Vector3::Cross(q - p, s - p);
        const float twiceArea = front.magnitude();
        if (twiceArea <= 0) continue;
        int face = -1;
        for (int f = 0; f < 6 && face < 0; ++f) {
            const int axis = f / 2;
            const float plane = Axis(f % 2 ? hi : lo, axis);
            if (std::abs(Axis(p, axis) - plane) <= eps && std::abs(Axis(q, axis) - plane) <= eps &&
                std::abs(Axis(s, axis) - plane) <= eps)
                face = f;
        }
        if (face < 0) return false;
        const float outward = Axis(front, face / 2) * (face % 2 ? 1.0f : -1.0f);
        if (!(outward > 0.999f * twiceArea)) return false;
        faceArea[face] += 0.5 * twiceArea;
    }
    for (int f = 0; f < 6; ++f) {
        const int axis = f / 2;
        const double area = double(Axis(size, (axis + 1) % 3)) * Axis(size, (axis + 2) % 3);
        if (std::abs(faceArea[f] - area) > 1e-4 * area) return false;
    }
    return true;
}
std::optional<MeshQuad> FindFlatQuad(const Mesh& m, const MeshRectangle& r) {
    const size_t n = m.vertices.size();
    if (m.indices.size() <= 6 || n < 3) return std::nullopt;
    // The quad carries one uv set and no skin.
    if (!m.uv2.empty() || !m.joints.empty()) return std::nullopt;
    MeshQuad q{};
    q.normal = m.normalAt(0);
    q.color = m.colorAt(0);
    for (size_t i = 1; i < n; ++i)
        if (m.normalAt(i) != q.normal || m.colorAt(i) != q.color) return std::nullopt;
    // Each vertex's place on the rectangle (s along edgeU, t along edgeV, 0..1), and the least
    // squares fit uv = a + s * du + t * dv.
    const double uu = Vector3::Dot(r.edgeU, r.edgeU), vv = Vector3::Dot(r.edgeV, r.edgeV);
    auto place = [&](size_t i, double& s, double& t) {
        const Vector3 d = m.vertices[i] - r.origin;
        s = Vector3::Dot(d, r.edgeU) / uu;
        t = Vector3::Dot(d, r.edgeV) / vv;
    };
    double ms = 0, mt = 0, mu[2] = {}, css = 0, cst = 0, ctt = 0, csu[2] = {}, ctu[2] = {};
    for (size_t i = 0; i < n; ++i) {
        double s, t;
        place(i, s, t);
        const Vector2 uv = m.uvAt(i);
        ms += s, mt += t, mu[0] += uv.x, mu[1] += uv.y;
    }
    ms /= double(n), mt /= double(n), mu[0] /= double(n), mu[1] /= double(n);
    for (size_t i = 0; i < n; ++i) {
        double s, t;
        place(i, s, t);
        const Vector2 uv = m.uvAt(i);
        const double ds = s - ms, dt = t - mt, du[2] = {uv.x - mu[0], uv.y - mu[1]};
        css += ds * ds, cst += ds * dt, ctt += dt * dt;
        for (int k = 0; k < 2; ++k) csu[k] += ds * du[k], ctu[k] += dt * du[k];
    }
    const double det = css * ctt - cst * cst;
    if (!(det > 1e-12 * css * ctt)) return std::nullopt;
    double a[2], bs[2], bt[2];
    for (int k = 0; k < 2; ++k) {
        bs[k] = (csu[k] * ctt - ctu[k] * cst) / det;
        bt[k] = (ctu[k] * css - csu[k] * cst) / det;
        a[k] = mu[k] - ms * bs[k] - mt * bt[k];
    }
    for (size_t i = 0; i < n; ++i) {
        double s, t;
        place(i, s, t);
        const Vector2 uv = m.uvAt(i);
        const double got[2] = {uv.x, uv.y};
        for (int k = 0; k < 2; ++k)
            if (std::abs(a[k] + s * bs[k] + t * bt[k] - got[k]) > 1e-5 * (1 + std::abs(got[k])))
                return std::nullopt;
    }
    const double corner[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int c = 0; c < 4; ++c) {
        const float s = float(corner[c][0]), t = float(corner[c][1]);
        q.corners[c] = r.origin + r.edgeU * s + r.edgeV * t;
        q.uv[c] = {float(a[0] + s * bs[0] + t * bt[0]), float(a[1] + s * bs[1] + t * bt[1])};
    }
    // A triangle's front is where the minus of its edges' cross product points: (0, 1, 2) faces
    // against Cross(edgeU, edgeV).
    const uint32_t against[6] = {0, 1, 2, 0, 2, 3}, along[6] = {0, 2, 1, 0, 3, 2};
    std::copy_n(r.facing > 0 ? along : against, 6, q.indices);
    return q;
}

// The square root of the uv area over the mesh area: for a uv that is an affine map of position
// with the same scale both ways, exactly that scale.
float UvPerUnit(const Mesh& m) {
    if (m.uv.size() != m.vertices.size()) return 0;
    double uvArea = 0, area = 0;
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const uint32_t a = m.indices[i], b = m.indices[i + 1], c = m.indices[i + 2];
        area += Vector3::Cross(m.vertices[b] - m.vertices[a], m.vertices[c] - m.vertices[a])
                    .magnitude();
        const Vector2 p = m.uv[b] - m.uv[a], q = m.uv[c] - m.uv[a];
        uvArea += std::abs(p.x * q.y - p.y * q.x);
    }
    return area > 0 ? float(std::sqrt(uvArea / area)) : 0.0f;
}

}  // namespace

std::optional<PrimitiveType> ParsePrimitiveType(std::string_view name) {
    for (size_t i = 0; i < kPrimitiveNames.size(); ++i)
        if (name == kPrimitiveNames[i]) return static_cast<PrimitiveType>(i);
    return std::nullopt;
}

const char* PrimitiveTypeName(PrimitiveType type) {
    return kPrimitiveNames[static_cast<size_t>(type)];
}

void Mesh::FindShape() const {
    if (shapeRevision_ == revision_) return;
    rectangle_ = FindFilledRectangle(*this);
    fillsBounds_ = FillsItsBox(*this);
    quad_ = rectangle_ ? FindFlatQuad(*this, *rectangle_) : std::nullopt;
    uvPerUnit_ = UvPerUnit(*this);
    shapeRevision_ = revision_;
}

const std::optional<MeshRectangle>& Mesh::filledRectangle() const {
    FindShape();
    return rectangle_;
}

bool Mesh::fillsBounds() const {
    FindShape();
    return fillsBounds_;
}

const std::optional<MeshQuad>& Mesh::flatQuad() const {
    FindShape();
    return quad_;
}

float Mesh::uvPerUnit() const {
    FindShape();
    return uvPerUnit_;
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
    // Starting from a vertex instead of zero keeps the origin out: a mesh from x = 3 to 5 would
    // otherwise get bounds from 0 to 5.
    Vector3 lo = vertices.front(), hi = vertices.front();
    for (const Vector3& v : vertices) {
        lo = Vector3::Min(lo, v);
        hi = Vector3::Max(hi, v);
    }
    bounds = Bounds::FromMinMax(lo, hi);
}

// Adds up the unscaled cross products, whose length is twice the triangle's area, and normalises
// at the end, so larger triangles weigh more. Vertices at the same place but with different
// indices stay separate, which keeps hard edges. The indices must be within the vertices, and the
// revision is left alone, so MarkChanged has to follow.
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
    // The cache keeps its own reference, which MeshFilter relies on when it holds a primitive by
    // raw pointer.
    auto& slot = cache[static_cast<size_t>(type)];
    if (!slot) slot = MakePrimitive(type);
    return slot;
}

}  // namespace engine
