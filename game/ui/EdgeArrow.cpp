#include "game/ui/EdgeArrow.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/stage/SCR_portal.h"

namespace bladebolt {

using namespace engine;

void EdgeArrow::OnEnable() {
    Show(false);
}

const SCR_portal* EdgeArrow::OpenWayOut() {
    if (wayOut_ && wayOut_->isActive && wayOut_->gameObject()->activeInHierarchy())
        return wayOut_.get();
    // A way out opens during the stage; looking for one a few times a second is soon enough.
    if (++framesSinceLook_ < kLookEvery) return nullptr;
    framesSinceLook_ = 0;
    found_.clear();
    runtime()->FindObjectsOfType(found_);
    wayOut_ = nullptr;
    for (SCR_portal* p : found_)
        if (p->isActive) wayOut_ = p;
    return wayOut_.get();
}

bool EdgeArrow::PlaceFor(Vector3 v, Vector2& at, float& degrees) const {
    const float bottom = inset, top = 1 - topInset, left = inset, right = 1 - inset;
    if (v.z > 0 && v.x >= left && v.x <= right && v.y >= bottom && v.y <= top) return false;
    Vector2 d{v.x - 0.5f, v.y - 0.5f};
    if (v.z <= 0) d = {-d.x, -d.y};  // behind the camera the projection is mirrored
    if (std::abs(d.x) < 1e-4f && std::abs(d.y) < 1e-4f) d = {0, -1};
    // Out along the line from the middle to the first edge of the inset frame it meets.
    const float sx = d.x > 0 ? (right - 0.5f) / d.x : d.x < 0 ? (left - 0.5f) / d.x : 1e9f;
    const float sy = d.y > 0 ? (top - 0.5f) / d.y : d.y < 0 ? (bottom - 0.5f) / d.y : 1e9f;
    const float s = std::min(sx, sy);
    at = {0.5f + d.x * s, 0.5f + d.y * s};
    degrees = std::atan2(d.y, d.x) * 57.29578f;
    return true;
}

void EdgeArrow::LateUpdate() {
    const SCR_portal* way = OpenWayOut();
    const Camera* cam = way ? Camera::main() : nullptr;
    Vector2 at;
    float degrees = 0;
    const bool show =
        cam && PlaceFor(cam->WorldToViewportPoint(way->transform()->position()), at, degrees);
    Show(show);
    if (!show || !arrow) return;
    if (auto* rt = arrow->GetComponent<RectTransform>()) {
        rt->anchorMin = rt->anchorMax = at;
        rt->SetAnchoredPosition({0, 0});
    }
    arrow->transform()->SetLocalRotation(Quaternion::Euler(0, 0, degrees));
}

void EdgeArrow::Show(bool shown) {
    if (shown == shown_ && arrow && arrow->activeSelf() == shown) return;
    shown_ = shown;
    if (arrow) arrow->SetActive(shown);
}

}  // namespace bladebolt
