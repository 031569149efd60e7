// Playing figures must not touch the heap frame after frame.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

// The replacement pair below is matched; GCC cannot see that through inlining at -O2.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include "engine/animation/Animation.h"
#include "engine/core/Runtime.h"

namespace {
std::atomic<long> gAllocations{0};
}  // namespace

void* operator new(std::size_t n) {
    ++gAllocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace engine {
namespace {

TEST(AnimationAllocation, SteadyPlaybackAndLookUpsAllocateNothing) {
    Runtime rt;
    auto* anim = rt.CreateObject("hero")->AddComponent<Animation>();
    anim->states = {{"idle", 1.0f, WrapMode::Loop}, {"run", 0.6f, WrapMode::Loop}};
    anim->Play("idle");
    anim->Advance(0.01f);  // warm-up: run-time states and the blend are built here

    long before = gAllocations;
    for (int i = 0; i < 120; ++i) {
        if (i == 30) anim->CrossFade("run", 0.5f);
        anim->Advance(1.0f / 60.0f);
        anim->SetSpeed("run", 1.2f);
        EXPECT_TRUE(anim->isPlaying());
        EXPECT_FALSE(anim->blend().empty());
    }
    EXPECT_EQ(gAllocations - before, 0);
    EXPECT_TRUE(anim->IsPlaying("run"));
}

}  // namespace
}  // namespace engine
