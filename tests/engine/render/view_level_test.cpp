// One mip level for the ground: the level screen derivatives pick, from the texels a pixel step
// spans where the view meets a flat, tiled rectangle.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Quaternion.h"
#include "engine/render/Mesh.h"
#include "engine/render/ViewLevel.h"

namespace engine {
namespace {

// A square view with a 90 degree field: at depth d one pixel step spans 2 d / 512 units.
ViewOfSurface Looking(const Vector3& from, const Quaternion& rotation, float texels) {
    const auto plane = Mesh::Primitive(PrimitiveType::Plane);
    const Matrix4x4 vp =
        Matrix4x4::Perspective(90, 1, 0.1f, 200) * Matrix4x4::WorldToCamera(from, rotation);
    return {Matrix4x4::Inverse(vp), 512, 512, plane->uvPerUnit(), texels};
}

TEST(ViewTextureLevel, IsTheLogOfTexelsPerPixelStep) {
    const auto plane = Mesh::Primitive(PrimitiveType::Plane);
    ASSERT_TRUE(plane->filledRectangle());
    EXPECT_NEAR(plane->uvPerUnit(), 0.1f, 1e-6f);  // 10 units across, uv 0 to 1
    const MeshRectangle& r = *plane->filledRectangle();
    const Quaternion down = Quaternion::Euler(90, 0, 0);
    // 1280 texels across 10 units: 128 a unit; from 8 units up a pixel step is 1/32 unit.
    const ViewOfSurface above = Looking({0, 8, 0}, down, 1280);
    EXPECT_NEAR(ViewTextureLevel(r, Matrix4x4::identity(), above, {0, 0}), 2.0f, 0.02f);
    // Twice as high, or the plane twice as large (its texels twice as far apart): a level up.
    const ViewOfSurface higher = Looking({0, 16, 0}, down, 1280);
    EXPECT_NEAR(ViewTextureLevel(r, Matrix4x4::identity(), higher, {0, 0}), 3.0f, 0.02f);
    EXPECT_NEAR(ViewTextureLevel(r, Matrix4x4::Scale({2, 1, 2}), above, {0, 0}), 1.0f, 0.02f);
    // From as far away but 60 degrees off straight down, the step along the slant doubles.
    const ViewOfSurface slanted =
        Looking({0, 4, -4 * std::sqrt(3.0f)}, Quaternion::Euler(30, 0, 0), 1280);
    EXPECT_NEAR(ViewTextureLevel(r, Matrix4x4::identity(), slanted, {0, 0}), 3.0f, 0.05f);
}

TEST(ViewTextureLevel, MissesWhatTheMiddleOfTheViewDoesNotSee) {
    const MeshRectangle& r = *Mesh::Primitive(PrimitiveType::Plane)->filledRectangle();
    const Quaternion down = Quaternion::Euler(90, 0, 0), up = Quaternion::Euler(-90, 0, 0);
    const struct {
        const char* what;
        ViewOfSurface view;
    } cases[] = {
        {"its back, from below", Looking({0, -8, 0}, up, 1280)},
        {"beside it", Looking({20, 8, 0}, down, 1280)},
        {"past the far plane", Looking({0, 300, 0}, down, 1280)},
        {"the sky above it", Looking({0, 8, 0}, up, 1280)},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(std::isinf(ViewTextureLevel(r, Matrix4x4::identity(), c.view, {0, 0})))
            << c.what;
}

}  // namespace
}  // namespace engine
