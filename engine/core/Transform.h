#pragma once
// Placement of a scene object: local position, rotation and scale relative to its parent.
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

enum class Space { World, Self };
class DrawPoses;

class Transform final : public Component {
    BB_COMPONENT(Transform)
  public:
    Transform() = default;
    Transform(const Transform& o);
    ~Transform() override;

    // World placement.
    Vector3 position() const;
    void SetPosition(const Vector3& p);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& q);
    // Worked out from the quaternion on each call, so the angles may differ from those last set
    // while meaning the same rotation.
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(const Vector3& e) { SetRotation(Quaternion::Euler(e.x, e.y, e.z)); }
    Vector3 lossyScale() const;
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

    // Local placement.
    const Vector3& localPosition() const { return localPosition_; }
    void SetLocalPosition(const Vector3& p);
    const Quaternion& localRotation() const { return localRotation_; }
    void SetLocalRotation(const Quaternion& q);
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void SetLocalEulerAngles(const Vector3& e) {
        SetLocalRotation(Quaternion::Euler(e.x, e.y, e.z));
    }
    const Vector3& localScale() const { return localScale_; }
    void SetLocalScale(const Vector3& s);

    // Own axes in world space.
    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    void SetForward(const Vector3& f) { SetRotation(Quaternion::LookRotation(f)); }

    void Translate(const Vector3& delta, Space space = Space::Self);
    void Rotate(const Vector3& eulerDegrees, Space space = Space::Self);
    void Rotate(const Vector3& axis, float degrees, Space space = Space::Self);
    void LookAt(const Vector3& worldPoint, const Vector3& worldUp = Vector3::up());
    void LookAt(const Transform& target) { LookAt(target.position()); }

    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    // Applies rotation only: unlike TransformPoint, neither position nor scale affects the result.
    Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(const Vector3& d) const {
        return Quaternion::Inverse(rotation()) * d;
    }
    const Matrix4x4& localToWorldMatrix() const;
    // Inverts the matrix on each call, as InverseTransformPoint does; keep the result when
    // converting many points.
    Matrix4x4 worldToLocalMatrix() const { return Matrix4x4::Inverse(localToWorldMatrix()); }

    // Hierarchy.
    Transform* parent() const { return parent_; }
    // worldPositionStays keeps the world placement; otherwise the local values are kept.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    // The index is not checked and must lie in 0 to childCount() - 1.
    Transform* GetChild(int i) const { return children_[static_cast<size_t>(i)]; }
    // This is the live list: reparenting, reordering or destroying a child changes it, so copy it
    // before doing that in a loop.
    const std::vector<Transform*>& children() const { return children_; }
    // Finds a descendant by name or by a slash-separated path ("Body/Head").
    Transform* Find(std::string_view path) const;
    Transform* root();
    bool IsChildOf(const Transform* other) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();

    // Set whenever the world placement of this transform changes (also through an ancestor);
    // the collision world clears it after reading.
    bool hasChanged = true;

    // Drawn where it stands from now on, not between its last two fixed-step poses: for a move
    // made inside a fixed step that is a jump (a teleport), not a motion.
    void SnapDrawnPose();

  private:
    void DropChild(Transform* child);
    friend class Runtime;
    friend class DrawPoses;
    // Before a write to the local position or rotation (see DrawPoses).
    void NotePoseWrite();
    // Matrices out of date without counting as a move (drawn poses come and go).
    void MarkMatrixDirty();
    void RefreshSubtree() const;
    friend GameObject* CloneHierarchyInto(ObjectStore&, const GameObject&, Transform*);
    void MarkDirty();
    void UpdateWorld() const;
    void NoteStructureChange() const;

    Vector3 localPosition_{0, 0, 0};
    Quaternion localRotation_{};
    Vector3 localScale_{1, 1, 1};
    // Null for a root. Both link directions must change together: a transform with a parent is
    // listed once in that parent's children_.
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;

    mutable Matrix4x4 world_;
    mutable Quaternion worldRotation_{};
    mutable bool dirty_ = true;
    DrawPoses* drawPoses_ = nullptr;  // the list drawing this between fixed steps, if any
    int drawSlot_ = -1;
};

}  // namespace engine
