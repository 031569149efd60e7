// A flat grid is drawn as the two triangles of its rectangle only when they carry the same
// picture: one normal, one colour, uv an affine map of position, and the same facing.
#include <gtest/gtest.h>

#include <functional>

#include "engine/render/Mesh.h"

namespace engine {
namespace {

// The mesh's uv at the vertex lying on `p` (the grid has one at each of its corners).
std::optional<Vector2> UvAt(const Mesh& m, const Vector3& p) {
    for (size_t i = 0; i < m.vertices.size(); ++i)
        if ((m.vertices[i] - p).magnitude() < 1e-5f) return m.uv[i];
    return std::nullopt;
}

Vector3 FrontOf(const Vector3& a, const Vector3& b, const Vector3& c) {
    return -Vector3::Cross(b - a, c - a);
}

TEST(FlatQuad, AGridBecomesItsRectangleWithTheSameCornersUvAndFacing) {
    Mesh grid = *Mesh::Primitive(PrimitiveType::Plane);
    for (Vector2& uv : grid.uv) uv = Vector2{uv.x * 3.0f + 0.25f, 2.0f - uv.y * 0.5f};
    grid.MarkChanged();
    for (bool flipped : {false, true}) {
        SCOPED_TRACE(flipped ? "turned over" : "as made");
        if (flipped) {
            for (size_t i = 0; i + 2 < grid.indices.size(); i += 3)
                std::swap(grid.indices[i + 1], grid.indices[i + 2]);
            grid.MarkChanged();
        }
        const auto& quad = grid.flatQuad();
        ASSERT_TRUE(quad);
        for (int c = 0; c < 4; ++c) {
            const Vector3 p = quad->corners[c];
            EXPECT_NEAR(std::abs(p.x), 5.0f, 1e-5f);
            EXPECT_NEAR(std::abs(p.z), 5.0f, 1e-5f);
            const auto uv = UvAt(grid, p);
            ASSERT_TRUE(uv);
            EXPECT_NEAR(quad->uv[c].x, uv->x, 1e-5f);
            EXPECT_NEAR(quad->uv[c].y, uv->y, 1e-5f);
        }
        const auto& i = quad->indices;
        const Vector3 meshFront =
            FrontOf(grid.vertices[grid.indices[0]], grid.vertices[grid.indices[1]],
                    grid.vertices[grid.indices[2]]);
        for (int t = 0; t < 2; ++t) {
            const Vector3 front = FrontOf(quad->corners[i[t * 3]], quad->corners[i[t * 3 + 1]],
                                          quad->corners[i[t * 3 + 2]]);
            EXPECT_GT(Vector3::Dot(front, meshFront), 0.0f) << "triangle " << t;
        }
        EXPECT_EQ(quad->normal, grid.normals[0]);
    }
}

TEST(FlatQuad, NotWhenAnyVertexWouldBeDrawnDifferently) {
    const struct {
        const char* what;
        std::function<void(Mesh&)> change;
    } cases[] = {
        {"a normal leans",
         [](Mesh& m) {
             m.normals[7] = Vector3{0.1f, 1, 0}.normalized();
         }},
        {"a vertex is tinted",
         [](Mesh& m) {
             m.colors.assign(m.vertices.size(), Color::white());
             m.colors[30] = Color{1, 0.5f, 0.5f, 1};
         }},
        {"uv bends", [](Mesh& m) { m.uv[60].x += 0.01f; }},
        {"a triangle is missing", [](Mesh& m) { m.indices.resize(m.indices.size() - 3); }},
    };
    for (const auto& c : cases) {
        Mesh m = *Mesh::Primitive(PrimitiveType::Plane);
        c.change(m);
        m.MarkChanged();
        EXPECT_FALSE(m.flatQuad()) << c.what;
    }
    // Two triangles already: nothing to gain.
    EXPECT_FALSE(Mesh::Primitive(PrimitiveType::Quad)->flatQuad());
    EXPECT_TRUE(Mesh::Primitive(PrimitiveType::Plane)->flatQuad());
}

}  // namespace
}  // namespace engine
