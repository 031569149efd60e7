// Trails record points by game time without a renderer.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/TrailRenderer.h"

namespace engine {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class Trails : public ::testing::Test {
  protected:
    // Starts each test with a trail on an unmoved object; points last 0.5 s and must lie 0.1
    // apart.
    void SetUp() override {
        trail = rt.CreateObject("Blade")->AddComponent<TrailRenderer>();
        trail->time = 0.5f;
        trail->minVertexDistance = 0.1f;
    }
    // The position is set before the step, so the frame that follows sees the new place.
    void MoveAndStep(const Vector3& p) {
        trail->transform()->SetPosition(p);
        rt.Step(kFrame);
    }
    Runtime rt;
    TrailRenderer* trail = nullptr;
};

TEST_F(Trails, RecordsPointsApartByTheMinimumDistance) {
    for (int i = 0; i < 10; ++i) MoveAndStep({0.06f * float(i), 0, 0});
    // 0.06 steps: every other frame moves far enough; the ribbon starts where the move began.
    EXPECT_EQ(trail->positionCount(), 5);
    EXPECT_NEAR(trail->GetPosition(0).x, 0.0f, 1e-5f);
    // Points are kept at 0, 0.12, 0.24, 0.36 and 0.48. The last move, to 0.54, is only 0.06
    // further and adds none. Index 0 is the oldest point.
    EXPECT_NEAR(trail->GetPosition(4).x, 0.48f, 1e-5f);
}

TEST_F(Trails, PointsExpireAfterTheTrailTime) {
    // Ten frames take about 0.17 s, well within the 0.5 s trail time, so no point has expired yet.
    for (int i = 0; i < 10; ++i) MoveAndStep({float(i), 0, 0});
    EXPECT_EQ(trail->positionCount(), 10);
    for (int i = 0; i < 60; ++i) rt.Step(kFrame);  // standing still for a second
    EXPECT_EQ(trail->positionCount(), 0);
}

TEST_F(Trails, NotEmittingRecordsNothingAndClearEmpties) {
    trail->emitting = false;
    for (int i = 0; i < 5; ++i) MoveAndStep({float(i), 0, 0});
    EXPECT_EQ(trail->positionCount(), 0);
    trail->emitting = true;
    for (int i = 0; i < 5; ++i) MoveAndStep({float(i), 0, 0});
    // Only the five moves made while emitting count; the earlier ones are not added afterwards.
    EXPECT_EQ(trail->positionCount(), 5);
    trail->Clear();
    EXPECT_EQ(trail->positionCount(), 0);
}

TEST_F(Trails, AFullRingDropsTheOldestPoints) {
    // A long trail time keeps points from expiring, so only the capacity can remove them.
    trail->time = 100;
    const int n = TrailRenderer::kCapacity + 10;
    for (int i = 0; i < n; ++i) MoveAndStep({float(i), 0, 0});
    EXPECT_EQ(trail->positionCount(), TrailRenderer::kCapacity);
    // Ten points more than fit were recorded, so those at x = 0 to 9 are gone and the oldest left
    // is at 10.
    EXPECT_FLOAT_EQ(trail->GetPosition(0).x, 10.0f);
    EXPECT_FLOAT_EQ(trail->GetPosition(TrailRenderer::kCapacity - 1).x, float(n - 1));
}

}  // namespace
}  // namespace engine
