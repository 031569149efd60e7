#pragma once
// Exact tests on oriented boxes (centre, half extents, unit axes), shared by the queries.
#include "engine/math/Vector3.h"

namespace engine::boxmath {

struct Box {
    Vector3 center;
    Vector3 half;
    Vector3 axes[3];
};

// Where a ray (unit direction) starting outside the box enters it, within [0, maxT]. A ray
// starting inside does not hit.
bool RayHit(const Vector3& origin, const Vector3& dir, float maxT, const Box& box, float& t,
            Vector3& normal);

// Separating-axis test of two boxes; touching counts as overlapping.
bool Overlap(const Box& a, const Box& b);

}  // namespace engine::boxmath
