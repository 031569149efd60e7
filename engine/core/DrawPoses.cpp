#include "engine/core/DrawPoses.h"

#include "engine/core/Transform.h"

namespace engine {

namespace {
// Room for every transform a busy stage moves on its steps, so steady play never grows the list.
constexpr size_t kRoom = 256;
}  // namespace

DrawPoses::DrawPoses() {
    entries_.reserve(kRoom);
}

DrawPoses::~DrawPoses() {
    if (applied_) Restore();
    // Transforms that outlive the runtime (stored templates) forget the list.
    for (Entry& e : entries_) {
        e.transform->drawPoses_ = nullptr;
        e.transform->drawSlot_ = -1;
    }
}

void DrawPoses::NoteWrite(Transform& t, bool inFixedStep) {
    if (applied_) return;
    if (!inFixedStep) {
        Snap(t);
        return;
    }
    if (t.drawPoses_ == this) {
        entries_[static_cast<size_t>(t.drawSlot_)].movedThisStep = true;
        return;
    }
    if (t.drawPoses_) t.drawPoses_->Snap(t);
    // Before the write: where the transform stood when this step began.
    t.drawPoses_ = this;
    t.drawSlot_ = static_cast<int>(entries_.size());
    entries_.push_back(
        {&t, t.localPosition_, t.localPosition_, t.localRotation_, t.localRotation_, true});
}

void DrawPoses::Snap(Transform& t) {
    if (t.drawPoses_ == this) Remove(static_cast<size_t>(t.drawSlot_));
}

void DrawPoses::Remove(size_t index) {
    Transform* t = entries_[index].transform;
    t->drawPoses_ = nullptr;
    t->drawSlot_ = -1;
    if (index + 1 != entries_.size()) {
        entries_[index] = entries_.back();
        entries_[index].transform->drawSlot_ = static_cast<int>(index);
    }
    entries_.pop_back();
}

void DrawPoses::BeginStep() {
    for (size_t i = entries_.size(); i-- > 0;) {
        Entry& e = entries_[i];
        if (!e.movedThisStep) {
            Remove(i);  // at rest for a whole step: drawn where it is
            continue;
        }
        e.fromPosition = e.transform->localPosition_;
        e.fromRotation = e.transform->localRotation_;
        e.movedThisStep = false;
    }
}

void DrawPoses::Apply(float fraction) {
    if (applied_) return;
    applied_ = true;
    for (Entry& e : entries_) {
        Transform& t = *e.transform;
        e.nowPosition = t.localPosition_;
        e.nowRotation = t.localRotation_;
        t.localPosition_ = Vector3::Lerp(e.fromPosition, e.nowPosition, fraction);
        if (!(e.fromRotation == e.nowRotation))
            t.localRotation_ = Quaternion::Slerp(e.fromRotation, e.nowRotation, fraction);
        t.MarkMatrixDirty();
    }
}

void DrawPoses::Restore() {
    if (!applied_) return;
    applied_ = false;
    for (Entry& e : entries_) {
        e.transform->localPosition_ = e.nowPosition;
        e.transform->localRotation_ = e.nowRotation;
        e.transform->MarkMatrixDirty();
    }
    // Matrices up to date again, as drawing left them: a later write then marks the children
    // changed as well (a dirty transform takes its children for dirty already).
    for (Entry& e : entries_) e.transform->RefreshSubtree();
}

}  // namespace engine
