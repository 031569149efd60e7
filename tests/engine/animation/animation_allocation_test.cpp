// Playing figures must not touch the heap frame after frame.
#include <gtest/gtest.h>

#include "engine/animation/Animation.h"
#include "engine/core/Runtime.h"
#include "tests/support/CountingAllocator.h"

namespace engine {
namespace {

TEST(AnimationAllocation, SteadyPlaybackAndLookUpsAllocateNothing) {
    Runtime rt;
    auto* anim = rt.CreateObject("hero")->AddComponent<Animation>();
    anim->states = {{"idle", 1.0f, WrapMode::Loop}, {"run", 0.6f, WrapMode::Loop}};
    anim->Play("idle");
    anim->Advance(0.01f);  // warm-up: run-time states and the blend are built here

    long before = engine::test::AllocationCount();
    for (int i = 0; i < 120; ++i) {
        if (i == 30) anim->CrossFade("run", 0.5f);
        anim->Advance(1.0f / 60.0f);
        anim->SetSpeed("run", 1.2f);
        EXPECT_TRUE(anim->isPlaying());
        EXPECT_FALSE(anim->blend().empty());
    }
    EXPECT_EQ(engine::test::AllocationCount() - before, 0);
    EXPECT_TRUE(anim->IsPlaying("run"));
}

}  // namespace
}  // namespace engine
