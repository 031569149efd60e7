#pragma once
// Which cells of the sky's screen grid the scene surely hides, so the sky is not drawn there.
//
// The sky goes down after the opaque scene and the depth test keeps it behind: right, but a
// software rasteriser still walks every hidden pixel of it, a whole screen's worth behind a
// ground that fills the view. A cell is hidden when its four corners look at the front of one
// flat rectangle that an opaque mesh fills exactly (the ground), or at one box a mesh closes off
// exactly (a wall) from outside: both project to convex shapes, so a cell with its corners
// inside lies wholly inside. Cells it is not sure of are drawn as before.
#include <cstdint>
#include <vector>

#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"

namespace engine {

class Mesh;
struct MeshRectangle;

// The sky's grid: columns by rows of cells covering the screen, numbered row by row from the
// bottom left.
constexpr int kSkyColumns = 8;
constexpr int kSkyRows = 48;

// Cells to draw: `count` cells from `first`.
struct SkyRun {
    uint16_t first = 0;
    uint16_t count = 0;
};

class SkyCover {
  public:
    // The corners' view rays for a camera, from the near plane to the far plane; nothing hidden.
    void Begin(const Matrix4x4& viewProjection);
    // Hides the cells behind `mesh` placed by `model`, when it fills a rectangle or a box.
    void AddCover(const Mesh& mesh, const Matrix4x4& model);
    // The runs of cells still to draw, appended in grid order.
    void AppendRuns(std::vector<SkyRun>& runs) const;

  private:
    bool CoverRectangle(const MeshRectangle& r, const Matrix4x4& model);
    bool CoverBox(const Mesh& mesh, const Matrix4x4& model);
    void HideCoveredCells();

    static constexpr int kCorners = (kSkyColumns + 1) * (kSkyRows + 1);
    Vector3 from_[kCorners];
    Vector3 to_[kCorners];
    bool coveredCorner_[kCorners] = {};
    bool hiddenCell_[kSkyColumns * kSkyRows] = {};
};

}  // namespace engine
