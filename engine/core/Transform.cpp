/*
 * Keeps local position, rotation and scale as the source of truth, with the world matrix and
 * rotation as a cache filled on demand. World setters convert into the parent's space and end in
 * the local setters, which announce a pose write, store the value and mark the subtree dirty.
 * Refreshing a matrix refreshes its dirty ancestors first, so nothing below a dirty transform is
 * clean and the marking walks can stop there. Links are held on both sides, parent and child, and
 * changes to them are reported to the game object.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/DrawPoses.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace engine {

// The copy takes only the local values. It starts with no parent, children or draw list, and
// dirty, so its first matrix read computes afresh.
Transform::Transform(const Transform& o)
    : Component(o),
      localPosition_(o.localPosition_),
      localRotation_(o.localRotation_),
      localScale_(o.localScale_) {}

Transform::~Transform() {
    if (drawPoses_) drawPoses_->Snap(*this);
    // Objects are deleted by their store one by one; unlink so no dangling pointers remain.
    if (parent_) parent_->DropChild(this);
    for (Transform* c : children_) c->parent_ = nullptr;
    // DropChild reports through the parent; this covers the children, which are roots now.
    if (!children_.empty()) NoteStructureChange();
}

// A child appears once; stopping at it spares a walk through a long list (a pool holds thousands
// of idle children and hands out the first ones).
void Transform::DropChild(Transform* child) {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end()) children_.erase(it);
    NoteStructureChange();
}

void Transform::NoteStructureChange() const {
    if (GameObject* go = gameObject()) go->NoteStructureChange();
}

void Transform::MarkDirty() {
    // Set before the early return: its reader may have cleared the flag while the matrix is still
    // dirty, and a new move must show again.
    hasChanged = true;
    if (dirty_) return;  // descendants of a dirty transform are dirty already
    dirty_ = true;
    for (Transform* c : children_) c->MarkDirty();
}

void Transform::MarkMatrixDirty() {
    if (dirty_) return;
    dirty_ = true;
    for (Transform* c : children_) c->MarkMatrixDirty();
}

// Parent before children: each child then finds the matrix above it ready and needs just one
// product.
void Transform::RefreshSubtree() const {
    UpdateWorld();
    for (Transform* c : children_) c->RefreshSubtree();
}

// Inside a fixed step the runtime's draw list is told of the write. Outside one, a transform
// already in a list is snapped, and one in no list needs nothing. Without a runtime there is
// nobody to tell.
void Transform::NotePoseWrite() {
    Runtime* rt = runtime();
    if (!rt) return;
    if (rt->time().inFixedStep)
        rt->drawPoses().NoteWrite(*this, true);
    else if (drawPoses_)
        drawPoses_->Snap(*this);
}

void Transform::SnapDrawnPose() {
    if (drawPoses_) drawPoses_->Snap(*this);
}

void Transform::UpdateWorld() const {
    if (!dirty_) return;
    Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    if (parent_) {
        // This also refreshes the parent, so the rotation() call below goes no further up than
        // that.
        world_ = parent_->localToWorldMatrix() * local;
        worldRotation_ = parent_->rotation() * localRotation_;
    } else {
        world_ = local;
        worldRotation_ = localRotation_;
    }
    dirty_ = false;
}

const Matrix4x4& Transform::localToWorldMatrix() const {
    UpdateWorld();
    return world_;
}

// While the own matrix is out of date, the parent's places the local position: the same sums as
// the matrix product's last column, without the rest of the product (many positions are read
// of transforms whose matrix nothing needs, and that are turned again right after).
Vector3 Transform::position() const {
    if (!parent_) return localPosition_;
    if (dirty_) return parent_->localToWorldMatrix().MultiplyPoint3x4(localPosition_);
    return world_.MultiplyPoint3x4(Vector3::zero());
}

// With an unrotated parent at (10, 0, 0) scaled by 2, the world point (14, 0, 0) is stored as
// local (2, 0, 0).
void Transform::SetPosition(const Vector3& p) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

Quaternion Transform::rotation() const {
    if (!parent_) return localRotation_;
    // As UpdateWorld would compute it.
    if (dirty_) return parent_->rotation() * localRotation_;
    return worldRotation_;
}

// World rotation is parent * local, so the parent's inverse has to be multiplied from the left.
void Transform::SetRotation(const Quaternion& q) {
    SetLocalRotation(parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q);
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    SetPosition(p);
    SetRotation(q);
}

// A plain product per axis: 2 under a parent of 3 gives 6. Rotations between the levels are
// ignored, so under a turned, unevenly scaled parent it only approximates the real stretch.
Vector3 Transform::lossyScale() const {
    Vector3 s = localScale_;
    for (Transform* t = parent_; t; t = t->parent_) s = Vector3::Scale(s, t->localScale_);
    return s;
}

void Transform::SetLocalPosition(const Vector3& p) {
    // Has to precede the assignment, while the old position is still in place.
    NotePoseWrite();
    localPosition_ = p;
    MarkDirty();
}

void Transform::SetLocalRotation(const Quaternion& q) {
    NotePoseWrite();
    localRotation_ = q;
    MarkDirty();
}

// Scale is not announced through NotePoseWrite, which covers position and rotation only.
void Transform::SetLocalScale(const Vector3& s) {
    localScale_ = s;
    MarkDirty();
}

// A Self delta is turned by the world rotation but not scaled: (0, 0, 1) moves one world unit
// along forward(), even under a scaled parent.
void Transform::Translate(const Vector3& delta, Space space) {
    SetPosition(position() + (space == Space::Self ? rotation() * delta : delta));
}

void Transform::Rotate(const Vector3& e, Space space) {
    Quaternion q = Quaternion::Euler(e.x, e.y, e.z);
    // Multiplying on the right turns about the transform's own axes, on the left about the
    // world's.
    if (space == Space::Self)
        SetLocalRotation(localRotation_ * q);
    else
        SetRotation(q * rotation());
}

void Transform::Rotate(const Vector3& axis, float degrees, Space space) {
    Quaternion q = Quaternion::AngleAxis(degrees, axis);
    if (space == Space::Self)
        SetLocalRotation(localRotation_ * q);
    else
        SetRotation(q * rotation());
}

void Transform::LookAt(const Vector3& worldPoint, const Vector3& worldUp) {
    Vector3 dir = worldPoint - position();
    // Closer than about 1e-6 units there is no usable direction, so the rotation stays as it is.
    if (dir.sqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(dir, worldUp));
}

Vector3 Transform::TransformPoint(const Vector3& p) const {
    return localToWorldMatrix().MultiplyPoint3x4(p);
}

// Inverts the matrix on every call; for many points, take worldToLocalMatrix() once.
Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    return Matrix4x4::Inverse(localToWorldMatrix()).MultiplyPoint3x4(p);
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_ || newParent == this) return;
    if (newParent && newParent->IsChildOf(this)) return;  // would make a cycle
    // Read before relinking, because all three are worked out through parent_.
    Vector3 wp = position();
    Quaternion wr = rotation();
    Vector3 ws = lossyScale();
    if (parent_) parent_->DropChild(this);
    parent_ = newParent;
    if (parent_) parent_->children_.push_back(this);
    NoteStructureChange();
    // Cleared so that MarkDirty does not return early: the direct children then get hasChanged
    // even if this transform was dirty before the move.
    dirty_ = false;
    MarkDirty();
    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
        // World scale 6 under a parent of 3 becomes local 2. Where the parent's scale is 0 the
        // world value is stored undivided.
        Vector3 ps = parent_ ? parent_->lossyScale() : Vector3::one();
        auto safeDiv = [](float a, float b) { return b != 0 ? a / b : a; };
        SetLocalScale({safeDiv(ws.x, ps.x), safeDiv(ws.y, ps.y), safeDiv(ws.z, ps.z)});
    }
    // Poses to draw between were relative to the old parent: drawn where it is now.
    SnapDrawnPose();
    // Comes last, so the callbacks see the new parent and the final placement.
    if (GameObject* go = gameObject()) {
        go->RefreshActiveInHierarchy();
        for (const auto& c : go->components()) c->OnTransformParentChanged();
    }
}

// Each part is compared with direct children only: "Head" does not find the head inside Body,
// "Body/Head" does. Of children sharing a name the first is taken, with no return to try the
// others. An empty path gives this transform itself.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : cur->children_)
            if (c->gameObject() && c->gameObject()->name() == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(cur);
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

// A transform counts as its own child here, and a null argument gives false.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    // The index counts places in the list without this transform. For A in [A, B, C], index 2
    // leaves [B, C] and inserts at the end: [B, C, A].
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
    NoteStructureChange();
}

void Transform::SetAsLastSibling() {
    // One more than the highest valid place, since the list still includes this transform; the
    // clamp brings it down.
    if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

}  // namespace engine
