// A skinned character of 40 joints: the CPU cost of one frame of it (clips sampled and blended
// during a cross-fade, joint matrices, its draws and outline shell prepared), alone and in a
// built frame.
#include <benchmark/benchmark.h>

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/GltfReader.h"
#include "engine/render/Light.h"
#include "engine/render/ModelRenderer.h"
#include "engine/render/RenderSystem.h"
#include "tests/support/GlbFixture.h"

using namespace engine;

namespace {

constexpr int kJoints = 40;
constexpr float kStep = 1.0f / 60.0f;

struct Character {
    Runtime rt;
    RenderSystem* render = nullptr;
    Animation* anim = nullptr;
    ModelRenderer* model = nullptr;
    Character() {
        rt.MakeCurrent();
        testing_glb::GlbSpec spec;
        spec.joints = kJoints;
        spec.clipNames = {"run", "attack1"};
        const std::string bytes = testing_glb::MakeGlb(spec);
        std::string error;
        auto m =
            ReadGlb(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), "Bench", error);
        rt.AddSystem(std::make_unique<AnimationSystem>());
        render = &rt.GetOrAddSystem<RenderSystem>();
        render->SetDrawListsWanted(true);
        GameObject* cam = rt.CreateObject("Camera");
        cam->transform()->SetPosition({0, 3, -8});
        cam->AddComponent<Camera>();
        rt.CreateObject("Sun")->AddComponent<Light>();
        GameObject* go = rt.CreateObject("Hero");
        anim = go->AddComponent<Animation>();
        anim->states = {{"run", 0.6f, WrapMode::Loop, 1}, {"attack1", 0.5f, WrapMode::Loop, 1}};
        model = go->AddComponent<ModelRenderer>();
        model->SetModel(std::move(m));
        model->outline = 2.5f;  // as every figure of the game has
        // The state changes every frame, so the clip fading out is always sampled too.
        model->crossFade = 1.0f;
        anim->Play("run");
        rt.Step(kStep);
    }
    void Switch(int i) { anim->Play(i % 2 ? "run" : "attack1"); }
};

// The character's own work in a frame: both clips sampled and blended, 40 joint matrices, draws.
void BM_SkinnedCharacter40JointsPose(benchmark::State& state) {
    Character c;
    int i = 0;
    for (auto _ : state) {
        c.Switch(++i);
        c.anim->Advance(kStep);
        c.model->ApplyPose(kStep);
        c.model->PrepareDraws();
        benchmark::DoNotOptimize(c.model->drawMatrix(0));
    }
}
BENCHMARK(BM_SkinnedCharacter40JointsPose);

// The same inside a whole frame's step and build (the runtime's own overhead included).
void BM_SkinnedCharacter40JointsFrame(benchmark::State& state) {
    Character c;
    int i = 0;
    for (auto _ : state) {
        c.Switch(++i);
        c.rt.Step(kStep);
        benchmark::DoNotOptimize(c.render->BuildFrame().jointMatrices.size());
    }
}
BENCHMARK(BM_SkinnedCharacter40JointsFrame);

}  // namespace

BENCHMARK_MAIN();
