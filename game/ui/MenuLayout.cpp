/*
 * Lines up the menu's visible controls in a centred row on wide screens or a column on narrow
 * ones. LateUpdate compares the current aspect and the set of active controls with those of the
 * last arrangement, and calls Arrange only when either changed. Hidden controls take no space.
 */
#include "game/ui/MenuLayout.h"

#include "engine/ui/RectTransform.h"

namespace bladebolt {

using namespace engine;

namespace {

// One bit per control, for the first 32; a change in a later one does not trigger a new
// arrangement.
unsigned ShownMask(const std::vector<Ref<GameObject>>& controls) {
    unsigned mask = 0;
    for (size_t i = 0; i < controls.size() && i < 32; ++i)
        if (controls[i] && controls[i]->activeSelf()) mask |= 1u << i;
    return mask;
}

}  // namespace

void MenuLayout::OnEnable() {
    // No real aspect is negative, so the next LateUpdate arranges again.
    arrangedAspect_ = -1;
}

void MenuLayout::LateUpdate() {
    const auto* own = gameObject()->GetComponent<RectTransform>();
    const Rect r = own ? own->rect() : Rect{};
    const float aspect = r.height > 0 ? r.width / r.height : 16.0f / 9.0f;
    if (aspect == arrangedAspect_ && ShownMask(controls) == arrangedShown_) return;
    Arrange(aspect);
}

void MenuLayout::Arrange(float aspect) {
    arrangedAspect_ = aspect;
    arrangedShown_ = ShownMask(controls);
    inRow_ = aspect >= rowAspect;
    std::vector<RectTransform*> shown;
    for (const Ref<GameObject>& c : controls)
        if (c && c->activeSelf())
            if (auto* rt = c->GetComponent<RectTransform>()) shown.push_back(rt);
    const float n = static_cast<float>(shown.size());
    const Vector2 size = inRow_ ? rowSize : columnSize;
    for (size_t i = 0; i < shown.size(); ++i) {
        RectTransform& rt = *shown[i];
        const float k = static_cast<float>(i);
        rt.pivot = {0.5f, 0.5f};
        if (inRow_) {
            // The main action ends up lowest-right, where a right thumb rests.
            const float span = n * size.x + (n - 1) * gap;
            rt.anchorMin = rt.anchorMax = {0.5f, rowBottom};
            rt.SetSizeDelta(size);
            // Three controls 200 wide with a gap of 20 span 640, which puts their centres at 220,
            // 0 and -220: the first in the list is rightmost.
            rt.SetAnchoredPosition({span / 2 - size.x / 2 - k * (size.x + gap), rowLift});
        } else {
            const float span = n * size.y + (n - 1) * gap;
            rt.anchorMin = rt.anchorMax = {0.5f, columnCentre};
            rt.SetSizeDelta(size);
            // Same sum downwards, so the first control is on top.
            rt.SetAnchoredPosition({0, span / 2 - size.y / 2 - k * (size.y + gap)});
        }
    }
}

}  // namespace bladebolt
