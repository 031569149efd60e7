// Primitive meshes, materials and generated textures.
#include <gtest/gtest.h>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/TextureGenerator.h"

namespace engine {
namespace {

TEST(Primitives, SizesAndOutwardFacingTriangles) {
    struct Case {
        PrimitiveType type;
        Vector3 size;
    };
    // Full sizes, not half sizes: capsule and cylinder are 2 high and 1 wide, the plane has no
    // height and the quad no depth.
    const Case cases[] = {{PrimitiveType::Cube, {1, 1, 1}},    {PrimitiveType::Sphere, {1, 1, 1}},
                          {PrimitiveType::Capsule, {1, 2, 1}}, {PrimitiveType::Cylinder, {1, 2, 1}},
                          {PrimitiveType::Cone, {1, 1, 1}},    {PrimitiveType::Plane, {10, 0, 10}},
                          {PrimitiveType::Quad, {1, 1, 0}}};
    for (const Case& c : cases) {
        const Mesh& m = *Mesh::Primitive(c.type);
        SCOPED_TRACE(m.name);
        const Vector3 size = m.bounds.size();
        EXPECT_NEAR(size.x, c.size.x, 1e-3f);
        EXPECT_NEAR(size.y, c.size.y, 1e-3f);
        EXPECT_NEAR(size.z, c.size.z, 1e-3f);
        EXPECT_NEAR(m.bounds.center.magnitude(), 0.0f, 1e-4f);
        // Both are asserted because the loop below reads indices three at a time and looks up
        // normals by vertex index.
        ASSERT_EQ(m.indices.size() % 3, 0u);
        ASSERT_EQ(m.normals.size(), m.vertices.size());
        for (size_t i = 0; i < m.indices.size(); i += 3) {
            const Vector3 a = m.vertices[m.indices[i]], b = m.vertices[m.indices[i + 1]],
                          cc = m.vertices[m.indices[i + 2]];
            // Counter-clockwise from outside in the left-handed frame: the cross product points in.
            const Vector3 facing = -Vector3::Cross(b - a, cc - a);
            // Only the sign is compared, since on round shapes a corner's normal is not quite the
            // triangle's own. A triangle without area would fail too, as its product is 0.
            EXPECT_GT(Vector3::Dot(facing, m.normals[m.indices[i]]), 0.0f) << "triangle " << i / 3;
        }
    }
    // Asking twice gives the same mesh, so a change made to one user's primitive would show in the
    // others.
    EXPECT_EQ(Mesh::Primitive(PrimitiveType::Cube), Mesh::Primitive(PrimitiveType::Cube));
    EXPECT_EQ(ParsePrimitiveType("Capsule"), PrimitiveType::Capsule);
    EXPECT_FALSE(ParsePrimitiveType("Teapot"));
    EXPECT_LT(Mesh::Primitive(PrimitiveType::Quad)->normals[0].z, 0.0f);  // faces -z
}

TEST(Materials, NamedPropertiesAndQueues) {
    Material m(ShaderKind::ParticleAdditive);
    EXPECT_FALSE(m.HasProperty("_TintColor"));
    // Reading a colour that was never set gives white.
    EXPECT_EQ(m.GetColor("_TintColor"), Color::white());
    m.SetColor("_Color", Color::red());
    EXPECT_EQ(m.tint(), Color::red());  // falls back to the main colour
    m.SetColor("_TintColor", Color::blue());
    EXPECT_TRUE(m.HasProperty("_TintColor"));
    // Once set, _TintColor wins over _Color, which keeps its own value.
    EXPECT_EQ(m.tint(), Color::blue());
    m.SetFloat("_Exponent", 2);
    EXPECT_FLOAT_EQ(m.GetFloat("_Exponent"), 2);
    EXPECT_FLOAT_EQ(m.GetFloat("_Missing", 7), 7);
    EXPECT_TRUE(m.isBlended());
    EXPECT_TRUE(m.isAdditive());
    Material lit;
    EXPECT_FALSE(lit.isBlended());
    // The queue alone decides here: the material keeps its default shader and still counts as
    // blended at 3000.
    lit.renderQueue = 3000;
    EXPECT_TRUE(lit.isBlended());
    EXPECT_EQ(ParseShaderKind("particleAlpha"), ShaderKind::ParticleAlpha);
    EXPECT_FALSE(ParseShaderKind("toon"));
}

TEST(Textures, GeneratorsDrawTheirShapes) {
    auto alphaAt = [](const Texture& t, int x, int y) {
        // Four bytes a pixel, row after row, with alpha last: in a texture 32 wide, (16, 1) is at
        // (32 + 16) * 4 + 3 = 195.
        return t.pixels[(size_t(y) * size_t(t.width) + size_t(x)) * 4 + 3];
    };
    std::string error;
    // One description serves all the generators below, so a value set for one, such as cells or
    // background, stays for the next unless it is set again.
    TextureDescription d;
    d.size = 32;
    for (const char* g : {"circle", "softDot"}) {
        d.generator = g;
        auto t = GenerateTexture(d, error);
        ASSERT_TRUE(t) << error;
        EXPECT_EQ(t->width, 32);
        EXPECT_GT(alphaAt(*t, 16, 16), 240) << g;
        EXPECT_EQ(alphaAt(*t, 0, 0), 0) << g;
        EXPECT_EQ(t->pixels[0], 255) << g;  // colour kept where transparent: no dark fringes
    }
    d.generator = "ring";
    auto ring = GenerateTexture(d, error);
    // The middle is a hole, while a point just inside the top or bottom edge is on the band.
    EXPECT_EQ(alphaAt(*ring, 16, 16), 0);
    EXPECT_GT(alphaAt(*ring, 16, 1), 200);
    d.generator = "checker";
    d.cells = 2;
    d.background = Color::black();
    auto checker = GenerateTexture(d, error);
    EXPECT_EQ(checker->pixels[0], 255);
    // Two cells over 32 pixels are 16 wide each, so pixel 16 is the first of the second cell and
    // shows the black background.
    EXPECT_EQ(checker->pixels[(16) * 4], 0);
    d.generator = "gradient";
    d.background = Color::black();
    auto grad = GenerateTexture(d, error);
    EXPECT_LT(grad->pixels[0], 10);                     // bottom row
    EXPECT_GT(grad->pixels[size_t(31 * 32) * 4], 245);  // top row
    for (const char* g : {"noise", "streak"}) {
        d.generator = g;
        // For these two only success is checked, not what they draw.
        EXPECT_TRUE(GenerateTexture(d, error)) << g;
    }

    d.generator = "plasma";
    // An unknown generator gives no texture, and the error names it so that a typing mistake can
    // be found.
    EXPECT_FALSE(GenerateTexture(d, error));
    EXPECT_NE(error.find("plasma"), std::string::npos);
    d.generator = "circle";
    // A size of 0 is refused even with a known generator, so no empty texture comes back.
    d.size = 0;
    EXPECT_FALSE(GenerateTexture(d, error));
}

}  // namespace
}  // namespace engine
