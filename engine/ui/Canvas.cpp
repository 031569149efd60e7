/*
 * Keeps a canvas registered with the UISystem while enabled, and works out its window scale.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/Runtime.h"
#include "engine/math/Mathf.h"
#include "engine/ui/UISystem.h"

namespace engine {

float Canvas::ComputeScale(const Vector2& screen, const Vector2& reference, float match) {
    // A size of zero or less has no usable ratio or logarithm.
    if (reference.x <= 0 || reference.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
    const float logW = Mathf::Log(screen.x / reference.x);
    const float logH = Mathf::Log(screen.y / reference.y);
    // 2560x720 against 1280x720 at match 0.5 gives exp(0.693 / 2), about 1.41.
    return Mathf::Exp(Mathf::Lerp(logW, logH, match));
}

void Canvas::OnEnable() {
    if (UISystem* ui = GetOrAddSystemOf<UISystem>(*this)) ui->Register(this);
}

void Canvas::OnDisable() {
    if (UISystem* ui = GetSystemOf<UISystem>(*this)) ui->Unregister(this);
}

}  // namespace engine
