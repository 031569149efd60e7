// Camera maths without any GL: rays, projections and Camera::main.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"

namespace engine {
namespace {

// One camera away from the origin and turned about two axes, so that mixed-up axes or a forgotten
// offset show in the results. The screen size is static state, so it is set anew for each test.
class CameraMaths : public ::testing::Test {
  protected:
    void SetUp() override {
        Screen::SetSize(1280, 720);
        GameObject* go = rt.CreateObject("Camera");
        go->transform()->SetPosition({2, 3, -10});
        go->transform()->SetRotation(Quaternion::Euler(20, 35, 0));
        cam = go->AddComponent<Camera>();
        cam->fieldOfView = 50;
    }
    Runtime rt;
    Camera* cam = nullptr;
};

void ExpectNear(const Vector3& a, const Vector3& b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

TEST_F(CameraMaths, ScreenRaysPassThroughTheProjectedPoint) {
    const Transform* t = cam->transform();
    // Points ahead of the camera, on and off its axis. A point behind it would not do, since the
    // ray back would lead away from it.
    const Vector3 points[] = {t->position() + t->forward() * 12.0f,
                              t->position() + t->forward() * 5 + t->right() * 2 - t->up(),
                              {0, 0, 0},
                              {4, 1, 6}};
    for (const Vector3& p : points) {
        const Vector3 screen = cam->WorldToScreenPoint(p);
        // Depth is measured along the view direction and is not the distance: the second point has
        // depth 5 but lies about 5.48 away.
        EXPECT_NEAR(screen.z, Vector3::Dot(p - t->position(), t->forward()), 1e-3f);
        const Ray ray = cam->ScreenPointToRay(screen);
        // Taken from the ray's own origin, which is not the camera's position.
        const Vector3 toPoint = p - ray.origin;
        ExpectNear(ray.direction, toPoint.normalized());
        ExpectNear(cam->ScreenToWorldPoint(screen), p);
    }
}

TEST_F(CameraMaths, ViewportCentreLooksForwardAndCornersSpanTheFieldOfView) {
    const Ray centre = cam->ViewportPointToRay({0.5f, 0.5f, 0});
    ExpectNear(centre.direction, cam->transform()->forward());
    // The ray starts on the near plane, not at the camera itself.
    EXPECT_NEAR(Vector3::Distance(centre.origin, cam->transform()->position()), cam->nearClipPlane,
                1e-4f);
    // Viewport y runs from 0 to 1 over the full height, so these two rays enclose the vertical
    // field of view, 50 degrees here.
    const Ray top = cam->ViewportPointToRay({0.5f, 1.0f, 0});
    const Ray bottom = cam->ViewportPointToRay({0.5f, 0.0f, 0});
    EXPECT_NEAR(Vector3::Angle(top.direction, bottom.direction), cam->fieldOfView, 1e-2f);
    // Pixels: the origin is the lower-left corner, so the top row looks up.
    EXPECT_GT(Vector3::Dot(cam->ScreenPointToRay({640, 719, 0}).direction, cam->transform()->up()),
              0);
    // One unit right and ten ahead lands right of the middle, at exactly half height.
    const Vector3 v =
        cam->WorldToViewportPoint(cam->transform()->position() + cam->transform()->right() * 1 +
                                  cam->transform()->forward() * 10);
    EXPECT_GT(v.x, 0.5f);
    EXPECT_NEAR(v.y, 0.5f, 1e-4f);
}

TEST_F(CameraMaths, PointsBehindTheCameraHaveNegativeDepth) {
    const Transform* t = cam->transform();
    EXPECT_LT(cam->WorldToScreenPoint(t->position() - t->forward() * 3).z, 0);
}

TEST_F(CameraMaths, AspectFollowsTheScreen) {
    Screen::SetSize(800, 800);
    EXPECT_FLOAT_EQ(cam->aspect(), 1.0f);
    // A second size shows that the aspect is not kept from the first reading.
    Screen::SetSize(1280, 720);
    EXPECT_FLOAT_EQ(cam->aspect(), 1280.0f / 720.0f);
}

TEST_F(CameraMaths, MainIsTheEnabledCameraTaggedMainCamera) {
    rt.MakeCurrent();  // the main camera is the running scene's
    // The fixture's camera is enabled but has no tag, so it does not count.
    EXPECT_EQ(Camera::main(), nullptr);
    GameObject* other = rt.CreateObject("Main");
    other->SetTag("MainCamera");
    Camera* main = other->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), main);
    main->SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
    // Enabled again first, so the null below is due to the inactive object alone.
    main->SetEnabled(true);
    other->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

}  // namespace
}  // namespace engine
