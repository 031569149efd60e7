/*
 * Sends every coordinate and angle setter down one path: a builder marks the parts to replace, and
 * one of four apply functions merges them into the transform's current value. The setters differ
 * only in the builder and the apply function they pair. The two resets at the end write fixed
 * values without reading first.
 */
#include "game/util/TransformExtensions.h"

namespace bladebolt {

using engine::Transform;
using engine::Vector3;

namespace {

// Which of the three parts a setter replaces; the others keep their current value.
struct Replace {
    // Flags mark the replaced parts, so 0 remains a value that can be set. Unmarked parts of
    // `value` are ignored.
    bool x = false, y = false, z = false;
    Vector3 value;
};

// Changes its own copy of the vector: current (1, 2, 3) with XZ(7, 9) gives (7, 2, 9).
Vector3 Merge(Vector3 current, const Replace& r) {
    if (r.x) current.x = r.value.x;
    if (r.y) current.y = r.value.y;
    if (r.z) current.z = r.value.z;
    return current;
}

// In the apply functions the getter and the setter must belong to the same space; otherwise the
// coordinates meant to stay would change too.
void ApplyPosition(Transform& t, const Replace& r) {
    t.SetPosition(Merge(t.position(), r));
}
void ApplyLocalPosition(Transform& t, const Replace& r) {
    t.SetLocalPosition(Merge(t.localPosition(), r));
}
// Each call starts from the angles the engine returns, not from the numbers passed to an earlier
// call.
void ApplyRotation(Transform& t, const Replace& r) {
    t.SetEulerAngles(Merge(t.eulerAngles(), r));
}
void ApplyLocalRotation(Transform& t, const Replace& r) {
    t.SetLocalEulerAngles(Merge(t.localEulerAngles(), r));
}

// The zeros in these builders only fill unmarked places; Merge does not copy them.
Replace X(float v) {
    return {true, false, false, {v, 0, 0}};
}
Replace Y(float v) {
    return {false, true, false, {0, v, 0}};
}
Replace Z(float v) {
    return {false, false, true, {0, 0, v}};
}
Replace XY(float x, float y) {
    return {true, true, false, {x, y, 0}};
}
Replace XZ(float x, float z) {
    return {true, false, true, {x, 0, z}};
}
Replace YZ(float y, float z) {
    return {false, true, true, {0, y, z}};
}
Replace XYZ(float x, float y, float z) {
    return {true, true, true, {x, y, z}};
}

}  // namespace

void SetPositionX(Transform& t, float v) {
    ApplyPosition(t, X(v));
}
void SetPositionY(Transform& t, float v) {
    ApplyPosition(t, Y(v));
}
void SetPositionZ(Transform& t, float v) {
    ApplyPosition(t, Z(v));
}
void SetLocalPositionX(Transform& t, float v) {
    ApplyLocalPosition(t, X(v));
}
void SetLocalPositionY(Transform& t, float v) {
    ApplyLocalPosition(t, Y(v));
}
void SetLocalPositionZ(Transform& t, float v) {
    ApplyLocalPosition(t, Z(v));
}
// Both coordinates go in with a single write to the transform, where two single setters would
// write it twice.
void SetPositionXY(Transform& t, float x, float y) {
    ApplyPosition(t, XY(x, y));
}
void SetPositionXZ(Transform& t, float x, float z) {
    ApplyPosition(t, XZ(x, z));
}
void SetPositionYZ(Transform& t, float y, float z) {
    ApplyPosition(t, YZ(y, z));
}
void SetLocalPositionXY(Transform& t, float x, float y) {
    ApplyLocalPosition(t, XY(x, y));
}
void SetLocalPositionXZ(Transform& t, float x, float z) {
    ApplyLocalPosition(t, XZ(x, z));
}
void SetLocalPositionYZ(Transform& t, float y, float z) {
    ApplyLocalPosition(t, YZ(y, z));
}
void SetPosition(Transform& t, float x, float y, float z) {
    ApplyPosition(t, XYZ(x, y, z));
}
void SetLocalPosition(Transform& t, float x, float y, float z) {
    ApplyLocalPosition(t, XYZ(x, y, z));
}

void SetRotationX(Transform& t, float v) {
    ApplyRotation(t, X(v));
}
void SetRotationY(Transform& t, float v) {
    ApplyRotation(t, Y(v));
}
void SetRotationZ(Transform& t, float v) {
    ApplyRotation(t, Z(v));
}
void SetLocalRotationX(Transform& t, float v) {
    ApplyLocalRotation(t, X(v));
}
void SetLocalRotationY(Transform& t, float v) {
    ApplyLocalRotation(t, Y(v));
}
void SetLocalRotationZ(Transform& t, float v) {
    ApplyLocalRotation(t, Z(v));
}
// Both angles are merged into one reading. With two separate calls, the second would start from
// angles the engine has converted again after the first.
void SetRotationXY(Transform& t, float x, float y) {
    ApplyRotation(t, XY(x, y));
}
void SetRotationXZ(Transform& t, float x, float z) {
    ApplyRotation(t, XZ(x, z));
}
void SetRotationYZ(Transform& t, float y, float z) {
    ApplyRotation(t, YZ(y, z));
}
void SetLocalRotationXY(Transform& t, float x, float y) {
    ApplyLocalRotation(t, XY(x, y));
}
void SetLocalRotationXZ(Transform& t, float x, float z) {
    ApplyLocalRotation(t, XZ(x, z));
}
void SetLocalRotationYZ(Transform& t, float y, float z) {
    ApplyLocalRotation(t, YZ(y, z));
}
// With all three angles replaced, none of the angles read back survives, and the result depends on
// the arguments alone.
void SetRotation(Transform& t, float x, float y, float z) {
    ApplyRotation(t, XYZ(x, y, z));
}
void SetLocalRotation(Transform& t, float x, float y, float z) {
    ApplyLocalRotation(t, XYZ(x, y, z));
}

// Sets only values relative to the parent, so the object lines up with its parent wherever that
// stands.
void LocalReset(Transform& t) {
    t.SetLocalScale({1, 1, 1});
    t.SetLocalRotation(engine::Quaternion::identity());
    t.SetLocalPosition({0, 0, 0});
}

// Zero offsets put each corner on its anchor; anchors that coincide therefore leave a rectangle
// without size.
void ResetOffsets(engine::RectTransform& rTransform) {
    rTransform.offsetMin = {0, 0};
    rTransform.offsetMax = {0, 0};
}

}  // namespace bladebolt
