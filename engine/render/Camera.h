#pragma once
// A view into the scene. Its transform places it (looking along its +z); the projection is a
// perspective with a vertical field of view, the aspect taken from the Screen.
// Pixel coordinates have their origin at the lower-left corner; viewport coordinates run 0..1.
// For the z of points: distance along the camera's forward, in world units.
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/render/Ray.h"
#include "engine/render/RegisteredList.h"

namespace engine {

class RenderSystem;

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

class Camera final : public Component {
    BB_COMPONENT(Camera)
  public:
    Camera() = default;
    Camera(const Camera& o);

    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    // Cameras draw in ascending depth; later ones draw over earlier ones.
    float depth = 0.0f;

    float aspect() const;
    int pixelWidth() const;
    int pixelHeight() const;
    Matrix4x4 projectionMatrix() const;
    Matrix4x4 worldToCameraMatrix() const;

    Ray ScreenPointToRay(const Vector3& pixels) const;
    Ray ViewportPointToRay(const Vector3& viewport) const;
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Vector3 ScreenToWorldPoint(const Vector3& pixels) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;

    // The enabled camera on the active object tagged "MainCamera", or nullptr.
    static Camera* main();

    void OnEnable() override;
    void OnDisable() override;

  private:
    Vector3 ScreenToViewport(const Vector3& pixels) const;
    RenderSystem* system_ = nullptr;

  private:
    template <class>
    friend class RegisteredList;
    ListSlot listSlot_;  // in the render system's list while enabled
};

}  // namespace engine
