#include <gtest/gtest.h>

#include "GameTestSupport.h"
#include "game/characters/HealthBar.h"

using namespace engine;

namespace bladebolt {
namespace {

struct HealthBarTest : testing::GameTest {
    Transform* camera = nullptr;
    Transform* body = nullptr;
    Transform* bar = nullptr;

    void SetUp() override {
        GameTest::SetUp();
        GameObject* c = rt.CreateStagedObject("Camera");
        c->SetTag("MainCamera");
        c->transform()->SetPosition({0, 10, -8});
        GameObject* b = rt.CreateStagedObject("Body");
        b->transform()->SetPosition({3, 0, 2});
        GameObject* h = rt.CreateStagedObject("HealthBar");
        h->transform()->SetParent(b->transform(), false);
        h->transform()->SetLocalPosition({0, 2.2f, 0});
        auto* canvas = h->AddComponent<Canvas>();
        canvas->renderMode = RenderMode::WorldSpace;
        h->AddComponent<HealthBar>()->canvas = canvas;
        rt.MakeLive({c, b});
        camera = c->transform();
        body = b->transform();
        bar = h->transform();
    }
    // The bar lies flat to the view: its forward axis against the camera's, its up the camera's.
    ::testing::AssertionResult FacesCamera() const {
        const Vector3 want = -camera->forward();
        const Vector3 got = bar->forward();
        if (Vector3::Dot(want, got) > 1 - 1e-5f &&
            Vector3::Dot(camera->up(), bar->up()) > 1 - 1e-5f)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "forward " << got.x << ", " << got.y << ", " << got.z << " vs " << want.x << ", "
               << want.y << ", " << want.z;
    }
};

// The bar skips its turn while nothing moved; any move of the camera, the character or the
// character's heading must still turn it.
TEST_F(HealthBarTest, KeepsFacingTheCameraWhateverMoves) {
    Frames(1);
    EXPECT_TRUE(FacesCamera());
    Frames(2);
    EXPECT_TRUE(FacesCamera());
    camera->SetPosition({-6, 9, -4});
    camera->SetRotation(Quaternion::Euler(55, 20, 0));
    Frames(1);
    EXPECT_TRUE(FacesCamera());
    body->SetPosition({-2, 0, 7});
    Frames(1);
    EXPECT_TRUE(FacesCamera());
    body->SetRotation(Quaternion::Euler(0, 120, 0));
    Frames(1);
    EXPECT_TRUE(FacesCamera());
    bar->SetLocalRotation(Quaternion::identity());  // turned away by someone else
    Frames(1);
    EXPECT_TRUE(FacesCamera());
}

}  // namespace
}  // namespace bladebolt
