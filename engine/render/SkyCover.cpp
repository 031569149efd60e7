#include "engine/render/SkyCover.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Mesh.h"

namespace engine {

namespace {

// Corners exactly on the rectangle's edge count as outside: rounding must not hide a cell the
// rectangle only grazes.
constexpr float kInside = 1e-4f;

}  // namespace

void SkyCover::Begin(const Matrix4x4& viewProjection) {
    const Matrix4x4 inverse = Matrix4x4::Inverse(viewProjection);
    for (int row = 0; row <= kSkyRows; ++row)
        for (int column = 0; column <= kSkyColumns; ++column) {
            const int i = row * (kSkyColumns + 1) + column;
            const float x = float(column) / kSkyColumns * 2.0f - 1.0f;
            const float y = float(row) / kSkyRows * 2.0f - 1.0f;
            from_[i] = inverse.MultiplyPoint({x, y, -1.0f});
            to_[i] = inverse.MultiplyPoint({x, y, 1.0f});
            coveredCorner_[i] = false;
        }
    for (bool& hidden : hiddenCell_) hidden = false;
}

void SkyCover::AddCover(const Mesh& mesh, const Matrix4x4& model) {
    const std::optional<MeshRectangle>& r = mesh.filledRectangle();
    const bool any = r ? CoverRectangle(*r, model) : mesh.fillsBounds() && CoverBox(mesh, model);
    if (any) HideCoveredCells();
}

bool SkyCover::CoverRectangle(const MeshRectangle& r, const Matrix4x4& model) {
    const Vector3 o = model.MultiplyPoint3x4(r.origin);
    const Vector3 u = model.MultiplyPoint3x4(r.origin + r.edgeU) - o;
    const Vector3 v = model.MultiplyPoint3x4(r.origin + r.edgeV) - o;
    // The side the triangles face: the other one is culled and hides nothing.
    const Vector3 n = Vector3::Cross(u, v) * r.facing;
    const float nn = n.sqrMagnitude();
    if (!(nn > 1e-12f)) return false;
    bool any = false;
    for (int i = 0; i < kCorners; ++i) {
        coveredCorner_[i] = false;
        const Vector3 d = to_[i] - from_[i];
        const float dn = Vector3::Dot(d, n);
        if (!(dn < 0.0f)) continue;  // parallel, or looking at its back
        const float t = Vector3::Dot(o - from_[i], n) / dn;
        if (!(t >= 0.0f && t <= 1.0f)) continue;  // before the near plane or past the far one
        const Vector3 h = from_[i] + d * t - o;
        const float a = Vector3::Dot(Vector3::Cross(h, v), n) / nn * r.facing;
        const float b = Vector3::Dot(Vector3::Cross(u, h), n) / nn * r.facing;
        coveredCorner_[i] = a > kInside && a < 1 - kInside && b > kInside && b < 1 - kInside;
        any |= coveredCorner_[i];
    }
    return any;
}

// A corner is covered when its ray enters the box from outside, between the near and the far
// plane, and runs inside it for more than a sliver (a ray grazing an edge does not count).
bool SkyCover::CoverBox(const Mesh& mesh, const Matrix4x4& model) {
    const Matrix4x4 inverse = Matrix4x4::Inverse(model);
    const Vector3 lo = mesh.bounds.min(), hi = mesh.bounds.max();
    const float sliver = 1e-3f * std::min({hi.x - lo.x, hi.y - lo.y, hi.z - lo.z});
    bool any = false;
    for (int i = 0; i < kCorners; ++i) {
        coveredCorner_[i] = false;
        const Vector3 a = inverse.MultiplyPoint3x4(from_[i]);
        const Vector3 d = inverse.MultiplyPoint3x4(to_[i]) - a;
        float enter = -INFINITY, leave = INFINITY;
        const float from[3] = {a.x, a.y, a.z}, along[3] = {d.x, d.y, d.z};
        const float low[3] = {lo.x, lo.y, lo.z}, high[3] = {hi.x, hi.y, hi.z};
        for (int k = 0; k < 3; ++k) {
            if (std::abs(along[k]) < 1e-12f) {
                if (from[k] <= low[k] || from[k] >= high[k]) enter = INFINITY;
                continue;
            }
            const float t0 = (low[k] - from[k]) / along[k], t1 = (high[k] - from[k]) / along[k];
            enter = std::max(enter, std::min(t0, t1));
            leave = std::min(leave, std::max(t0, t1));
        }
        coveredCorner_[i] = enter > 0.0f && enter <= 1.0f &&
                            (std::min(leave, 1.0f) - enter) * d.magnitude() > sliver;
        any |= coveredCorner_[i];
    }
    return any;
}

void SkyCover::HideCoveredCells() {
    for (int row = 0; row < kSkyRows; ++row)
        for (int column = 0; column < kSkyColumns; ++column) {
            const int c = row * (kSkyColumns + 1) + column;
            if (coveredCorner_[c] && coveredCorner_[c + 1] && coveredCorner_[c + kSkyColumns + 1] &&
                coveredCorner_[c + kSkyColumns + 2])
                hiddenCell_[row * kSkyColumns + column] = true;
        }
}

void SkyCover::AppendRuns(std::vector<SkyRun>& runs) const {
    constexpr int kCells = kSkyColumns * kSkyRows;
    for (int i = 0; i < kCells;) {
        if (hiddenCell_[i]) {
            ++i;
            continue;
        }
        int end = i;
        while (end < kCells && !hiddenCell_[end]) ++end;
        runs.push_back({uint16_t(i), uint16_t(end - i)});
        i = end;
    }
}

}  // namespace engine
