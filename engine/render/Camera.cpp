/*
 * Converts points between world, viewport and pixel space, and turns viewport or pixel positions
 * into picking rays. Matrices and aspect are computed on each call from the transform, the public
 * fields and the Screen, so there is no cached state to refresh after a change. The pixel versions
 * go through viewport space. Enabling registers the camera with the RenderSystem, and the search
 * for the main camera looks only through that system's list.
 */
#include "engine/render/Camera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"

namespace engine {

Camera::Camera(const Camera& o)
    : Component(o),
      fieldOfView(o.fieldOfView),
      nearClipPlane(o.nearClipPlane),
      farClipPlane(o.farClipPlane),
      clearFlags(o.clearFlags),
      backgroundColor(o.backgroundColor),
      depth(o.depth) {}

int Camera::pixelWidth() const {
    return Screen::width();
}
int Camera::pixelHeight() const {
    return Screen::height();
}

// A screen without height, such as a minimised window, gives 1 rather than a division by zero.
float Camera::aspect() const {
    const int h = pixelHeight();
    return h > 0 ? float(pixelWidth()) / float(h) : 1.0f;
}

Matrix4x4 Camera::projectionMatrix() const {
    return Matrix4x4::Perspective(fieldOfView, aspect(), nearClipPlane, farClipPlane);
}

// Uses position and rotation only, so scaling the object does not change the view.
Matrix4x4 Camera::worldToCameraMatrix() const {
    const Transform* t = transform();
    return Matrix4x4::WorldToCamera(t->position(), t->rotation());
}

// Clip x and y run from -1 to 1 after the divide and are mapped to 0..1. The z is the signed
// distance along forward, not a depth value, so a point behind the camera has a negative z; check
// it before trusting x and y.
Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    const Vector4 clip =
        projectionMatrix() * (worldToCameraMatrix() * Vector4{world.x, world.y, world.z, 1.0f});
    // Keeps the divide finite for points level with the camera.
    const float w = Mathf::Abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    const Transform* t = transform();
    return {0.5f + 0.5f * clip.x / w, 0.5f + 0.5f * clip.y / w,
            Vector3::Dot(world - t->position(), t->forward())};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    const Vector3 v = WorldToViewportPoint(world);
    return {v.x * float(pixelWidth()), v.y * float(pixelHeight()), v.z};
}

// Undoes WorldToViewportPoint by finding the point one unit ahead and scaling it by z. With a 60
// degree view, (0.5, 1, 10) lies 10 ahead and 10 * 0.577 = 5.77 up. At z = 0 every input gives the
// camera's own position.
Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
    const float tanHalf = Mathf::Tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
    const Vector3 local{(viewport.x * 2.0f - 1.0f) * tanHalf * aspect(),
                        (viewport.y * 2.0f - 1.0f) * tanHalf, 1.0f};
    const Transform* t = transform();
    return t->position() + t->rotation() * (local * viewport.z);
}

Vector3 Camera::ScreenToViewport(const Vector3& pixels) const {
    const float w = float(pixelWidth()), h = float(pixelHeight());
    return {w > 0 ? pixels.x / w : 0.0f, h > 0 ? pixels.y / h : 0.0f, pixels.z};
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& pixels) const {
    return ViewportToWorldPoint(ScreenToViewport(pixels));
}

// The ray starts on the near plane, not at the camera. The second point is one unit deeper, which
// sets the direction.
Ray Camera::ViewportPointToRay(const Vector3& viewport) const {
    const Vector3 nearPoint = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane});
    const Vector3 farPoint = ViewportToWorldPoint({viewport.x, viewport.y, 1.0f + nearClipPlane});
    return Ray(nearPoint, farPoint - nearPoint);
}

Ray Camera::ScreenPointToRay(const Vector3& pixels) const {
    return ViewportPointToRay(ScreenToViewport(pixels));
}

// With several matching cameras the first in the system's list wins. Null also when there is no
// current runtime or render system.
Camera* Camera::main() {
    Runtime* rt = Runtime::Current();
    RenderSystem* rs = rt ? rt->GetSystem<RenderSystem>() : nullptr;
    if (!rs) return nullptr;
    for (Camera* c : rs->cameras())
        if (c->gameObject()->CompareTag("MainCamera")) return c;
    return nullptr;
}

// The system is remembered so that OnDisable leaves the same one that was joined here.
void Camera::OnEnable() {
    system_ = GetOrAddSystemOf<RenderSystem>(*this);
    if (system_) system_->Register(this);
}

void Camera::OnDisable() {
    if (system_) system_->Unregister(this);
    system_ = nullptr;
}

}  // namespace engine
