/*
 * Flattens a canvas's object tree into a list by a depth-first walk, and reuses that list while
 * the structure version and root stay the same.
 */
#include "engine/ui/CanvasElements.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

std::vector<CanvasElements::Element>& CanvasElements::Refresh(GameObject& root) {
    const uint64_t now = root.structureVersion();
    // Version 0 never counts as a match, so it forces a rebuild.
    if (now != 0 && now == version_ && !elements_.empty() && elements_.front().object == &root)
        return elements_;
    // Capacity stays, so a scene whose shape keeps changing costs a walk and no allocation.
    elements_.clear();
    Collect(root, 0);
    version_ = now;
    return elements_;
}

void CanvasElements::Forget() {
    elements_.clear();
    version_ = 0;
}

void CanvasElements::Collect(GameObject& obj, uint32_t parent) {
    const auto index = static_cast<uint32_t>(elements_.size());
    elements_.push_back({&obj, obj.GetComponent<RectTransform>(), obj.GetComponent<CanvasGroup>(),
                         obj.GetComponent<Canvas>(), parent, 0});
    for (Transform* t : obj.transform()->children()) Collect(*t->gameObject(), index);
    // Indexed afresh because the recursion may have reallocated the vector. For a root with
    // children A (holding A1) and B, the ends are 4, 3, 3, 4.
    elements_[index].end = static_cast<uint32_t>(elements_.size());
}

}  // namespace engine
