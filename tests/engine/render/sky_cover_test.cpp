// The sky is left out only where a flat, gap-free opaque rectangle surely hides it.
#include <gtest/gtest.h>

#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/render/Mesh.h"
#include "engine/render/SkyCover.h"

namespace engine {
namespace {

// World points go through the camera matrix first and the projection second, hence the order of
// the product. The far distance is a parameter so that a case can put the cover beyond it.
Matrix4x4 ViewProjection(const Vector3& position, const Quaternion& rotation, float zFar = 500) {
    return Matrix4x4::Perspective(60, 16.0f / 9.0f, 0.3f, zFar) *
           Matrix4x4::WorldToCamera(position, rotation);
}

// Runs one mesh through a fresh SkyCover and returns how many grid cells it hides. The runs name
// the cells where sky is still drawn, so the hidden ones are the rest of the grid.
int HiddenCells(const Matrix4x4& viewProjection, const Mesh& mesh, const Matrix4x4& model) {
    SkyCover cover;
    cover.Begin(viewProjection);
    cover.AddCover(mesh, model);
    std::vector<SkyRun> runs;
    cover.AppendRuns(runs);
    int drawn = 0;
    // Adding the counts is right only while the runs don't overlap; a cell in two runs would be
    // subtracted twice.
    for (const SkyRun& r : runs) drawn += r.count;
    return kSkyColumns * kSkyRows - drawn;
}

TEST(FilledRectangle, OnlyFlatMeshesWithoutGapsOrOverlapsCount) {
    const auto plane = Mesh::Primitive(PrimitiveType::Plane);
    ASSERT_TRUE(plane->filledRectangle());
    EXPECT_FALSE(Mesh::Primitive(PrimitiveType::Cube)->filledRectangle());
    EXPECT_FALSE(Mesh::Primitive(PrimitiveType::Sphere)->filledRectangle());

    // The altered meshes are copies, so the edits do not touch the primitive that was asked for.
    Mesh holed = *Mesh::Primitive(PrimitiveType::Plane);
    holed.indices.resize(holed.indices.size() - 3);  // one triangle short: a hole
    holed.MarkChanged();
    EXPECT_FALSE(holed.filledRectangle());

    Mesh doubled = *Mesh::Primitive(PrimitiveType::Plane);
    // The repeated triangle leaves the outline and the bounds as they were, so comparing extents
    // alone would not reject this mesh.
    doubled.indices.insert(doubled.indices.end(), {0, 1, 12});  // one triangle twice
    doubled.MarkChanged();
    EXPECT_FALSE(doubled.filledRectangle());

    Mesh flipped = *Mesh::Primitive(PrimitiveType::Quad);
    ASSERT_TRUE(flipped.filledRectangle());
    const float facing = flipped.filledRectangle()->facing;
    // Swapping two corners of each triangle reverses its winding. The rectangle stays filled, but
    // its facing changes sign.
    for (size_t i = 0; i + 2 < flipped.indices.size(); i += 3)
        std::swap(flipped.indices[i + 1], flipped.indices[i + 2]);
    // This mesh was already queried before the edit, so the checks below also show that
    // MarkChanged leads to a new answer and not the earlier one.
    flipped.MarkChanged();
    ASSERT_TRUE(flipped.filledRectangle());
    EXPECT_EQ(flipped.filledRectangle()->facing, -facing);
}

// A mesh that fills its bounds can be treated as a solid box. A sphere and a cylinder are closed
// too, but leave the corners of their bounds empty, and a plane has no volume.
TEST(FilledBox, OnlyClosedBoxesCount) {
    EXPECT_TRUE(Mesh::Primitive(PrimitiveType::Cube)->fillsBounds());
    for (PrimitiveType t : {PrimitiveType::Plane, PrimitiveType::Sphere, PrimitiveType::Cylinder})
        EXPECT_FALSE(Mesh::Primitive(t)->fillsBounds()) << PrimitiveTypeName(t);
    Mesh open = *Mesh::Primitive(PrimitiveType::Cube);
    // Removing the last three indices takes one triangle out of a face, which is enough to open
    // the box.
    open.indices.resize(open.indices.size() - 3);
    open.MarkChanged();
    EXPECT_FALSE(open.fillsBounds());
    Mesh inside = *Mesh::Primitive(PrimitiveType::Cube);  // faces turned inwards
    for (size_t i = 0; i + 2 < inside.indices.size(); i += 3)
        std::swap(inside.indices[i + 1], inside.indices[i + 2]);
    inside.MarkChanged();
    EXPECT_FALSE(inside.fillsBounds());
}

TEST(SkyCover, AWallHidesWhatIsBehindItOnlyFromOutside) {
    const auto cube = Mesh::Primitive(PrimitiveType::Cube);
    // The wall is stretched to 30 x 4 x 1 and centred at z = 10, level with the first camera,
    // which looks along +z.
    const Matrix4x4 wall = Matrix4x4::TRS({0, 1, 10}, Quaternion::identity(), {30, 4, 1});
    const Matrix4x4 fromOutside = ViewProjection({0, 1, 0}, Quaternion::identity());
    const int hidden = HiddenCells(fromOutside, *cube, wall);
    // Some cells are hidden but not the whole grid, as the wall is wide but too low to fill the
    // view from there.
    EXPECT_GT(hidden, 0);
    EXPECT_LT(hidden, kSkyColumns * kSkyRows);
    // Here the camera sits at the wall's centre, and below it looks the other way. Neither may
    // hide any sky.
    EXPECT_EQ(HiddenCells(ViewProjection({0, 1, 10}, Quaternion::identity()), *cube, wall), 0);
    EXPECT_EQ(HiddenCells(ViewProjection({0, 1, 0}, Quaternion::Euler(0, 180, 0)), *cube, wall), 0);
}

TEST(SkyCover, HidesOnlyCellsWhollyInFrontOfTheRectangle) {
    const auto plane = Mesh::Primitive(PrimitiveType::Plane);  // 10 x 10, facing up
    // The 10 x 10 plane becomes 400 x 400.
    const Matrix4x4 ground = Matrix4x4::Scale({40, 1, 40});
    const int all = kSkyColumns * kSkyRows;
    struct Case {
        const char* what;
        Matrix4x4 viewProjection;
        Matrix4x4 model;
        // Bounds on the number of hidden cells. A range is used where the exact count depends on
        // the grid size.
        int hiddenAtLeast, hiddenAtMost;
    };
    // From 20 units up, a 60 degree view reaches about 11.5 units up and down and 20.5 sideways.
    // The large ground fills that, while the small plane, reaching 10 each way, leaves the edges
    // open. With the far plane at 10 the ground, 20 away, lies outside the view and must hide
    // nothing.
    const Case cases[] = {
        {"looking straight down at it", ViewProjection({0, 20, 0}, Quaternion::Euler(90, 0, 0)),
         ground, all, all},
        {"from below it shows its back", ViewProjection({0, -20, 0}, Quaternion::Euler(-90, 0, 0)),
         ground, 0, 0},
        {"at the horizon only the lower half", ViewProjection({0, 2, 0}, Quaternion::identity()),
         ground, 1, all / 2 - 1},
        {"beyond the far plane", ViewProjection({0, 20, 0}, Quaternion::Euler(90, 0, 0), 10),
         ground, 0, 0},
        {"a small plane leaves the screen's edges",
         ViewProjection({0, 20, 0}, Quaternion::Euler(90, 0, 0)), Matrix4x4::Scale({2, 1, 2}), 1,
         all - 1},
        {"turned upside down it faces away",
         ViewProjection({0, 20, 0}, Quaternion::Euler(90, 0, 0)),
         Matrix4x4::TRS({0, 0, 0}, Quaternion::Euler(180, 0, 0), {40, 1, 40}), 0, 0},
    };
    for (const Case& c : cases) {
        // Adds the case's description to a failure message, since the checks are shared by the
        // whole table.
        SCOPED_TRACE(c.what);
        const int hidden = HiddenCells(c.viewProjection, *plane, c.model);
        EXPECT_GE(hidden, c.hiddenAtLeast);
        EXPECT_LE(hidden, c.hiddenAtMost);
    }
}

TEST(SkyCover, TheRunsLeaveOutExactlyTheHiddenCells) {
    SkyCover cover;
    cover.Begin(ViewProjection({0, 2, 0}, Quaternion::Euler(10, 0, 0)));
    cover.AddCover(*Mesh::Primitive(PrimitiveType::Plane), Matrix4x4::Scale({40, 1, 40}));
    std::vector<SkyRun> runs;
    cover.AppendRuns(runs);
    ASSERT_FALSE(runs.empty());
    // The ground hides the bottom rows, so the sky starts above them and runs to the top.
    EXPECT_EQ(runs.size(), 1u);
    // Cells are numbered row by row from the bottom. A start divisible by the column count is the
    // first cell of a row, and first + count equal to the grid size means the run ends at the top
    // right. One run can therefore span several rows.
    EXPECT_GT(runs[0].first, 0);
    EXPECT_EQ(runs[0].first % kSkyColumns, 0);
    EXPECT_EQ(runs[0].first + runs[0].count, kSkyColumns * kSkyRows);
}

}  // namespace
}  // namespace engine
