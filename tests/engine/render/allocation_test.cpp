// A steady frame of particles, trails, posed figures and frame building allocates nothing.
#include <gtest/gtest.h>

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/FigurePose.h"
#include "engine/render/GltfReader.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TextureGenerator.h"
#include "engine/render/TrailRenderer.h"
#include "tests/support/CountingAllocator.h"
#include "tests/support/GlbFixture.h"

namespace engine {
namespace {

// Adds one primitive as a child of the figure. The position is set after attaching, so it is in
// the figure's space. The names matter, as the test finds "ArmR" and "Body" by them.
void Part(Runtime& rt, GameObject* root, const char* name, const char* primitive, Vector3 pos) {
    GameObject* go = rt.CreateObject(name);
    go->transform()->SetParent(root->transform(), false);
    go->transform()->SetLocalPosition(pos);
    go->transform()->SetLocalScale({0.3f, 0.6f, 0.3f});
    go->AddComponent<MeshFilter>()->primitive = primitive;
    go->AddComponent<MeshRenderer>();
}

// Builds a scene that uses many render paths at once, runs it until its buffers have grown, then
// counts allocations over further frames. Setup may allocate freely, since only the difference
// between two readings of the counter is checked.
TEST(RenderAllocation, SteadyFramesAllocateNothing) {
    Runtime rt;
    rt.AddSystem(std::make_unique<AnimationSystem>());
    rt.GetOrAddSystem<RenderSystem>().settings().skybox =
        std::make_shared<Material>(ShaderKind::Sky);
    GameObject* cam = rt.CreateObject("Camera");
    cam->transform()->SetPosition({0, 8, -14});
    cam->transform()->SetRotation(Quaternion::Euler(30, 0, 0));
    cam->AddComponent<Camera>();
    rt.CreateObject("Sun")->AddComponent<Light>();
    for (int i = 0; i < 4; ++i) {
        GameObject* lamp = rt.CreateObject("Lamp");
        lamp->transform()->SetPosition({float(i) * 3, 1, 0});
        lamp->AddComponent<Light>()->type = LightType::Point;
    }
    auto ground = rt.CreateObject("Ground");
    ground->AddComponent<MeshFilter>()->primitive = "Plane";
    ground->AddComponent<MeshRenderer>();
    // One material shared by the odd-numbered figures, while the even ones are given null.
    auto glass = std::make_shared<Material>(ShaderKind::Transparent);
    std::vector<TrailRenderer*> trails;
    for (int i = 0; i < 6; ++i) {
        GameObject* fig = rt.CreateObject("Figure");
        fig->transform()->SetPosition({float(i) * 2 - 5, 0, 2});
        Part(rt, fig, "Body", "Cube", {0, 1, 0});
        Part(rt, fig, "Head", "Sphere", {0, 1.7f, 0});
        Part(rt, fig, "ArmL", "Capsule", {-0.4f, 1, 0});
        Part(rt, fig, "ArmR", "Capsule", {0.4f, 1, 0});
        Part(rt, fig, "LegL", "Cylinder", {-0.15f, 0.35f, 0});
        Part(rt, fig, "LegR", "Cylinder", {0.15f, 0.35f, 0});
        auto* anim = fig->AddComponent<Animation>();
        // Looped, so the figures keep moving through the counted frames too.
        anim->states = {{"run", 0.6f, WrapMode::Loop, 1}};
        fig->AddComponent<FigurePose>();
        // The trail sits on an arm, and the frame function below moves the whole figure, so the
        // trail always has new ground to cover.
        trails.push_back(
            fig->transform()->Find("ArmR")->gameObject()->AddComponent<TrailRenderer>());
        fig->transform()->Find("Body")->GetComponent<MeshRenderer>()->SetSharedMaterial(
            i % 2 ? glass : nullptr);
        auto* ps = fig->AddComponent<ParticleSystem>();
        // At a rate of 40 and a lifetime of at most 0.6, about 24 of these particles live at once,
        // which leaves room for the bursts under the cap of 64.
        ps->emission.rateOverTime = 40;
        ps->main.startLifetimeMin = 0.2f;
        ps->main.startLifetimeMax = 0.6f;
        ps->emission.bursts = {{0.1f, 5}};
        ps->main.duration = 0.5f;
        ps->main.maxParticles = 64;
    }
    // Skinned figures cross-fading between their clips, and lightmapped props.
    std::string error;
    // The same description makes both models: first with 8 joints and a skin, then with the skin
    // switched off. The first file has to be made before the flag changes.
    testing_glb::GlbSpec chain;
    chain.joints = 8;
    const std::string skinned = testing_glb::MakeGlb(chain);
    chain.skinned = false;
    const std::string prop = testing_glb::MakeGlb(chain);
    // The reader gets a bare pointer into the string, so the string has to outlive the call.
    auto figureModel =
        ReadGlb(reinterpret_cast<const uint8_t*>(skinned.data()), skinned.size(), "Figure", error);
    auto propModel =
        ReadGlb(reinterpret_cast<const uint8_t*>(prop.data()), prop.size(), "Prop", error);
    ASSERT_TRUE(figureModel && propModel) << error;
    TextureDescription bake;
    bake.generator = "noise";
    const std::shared_ptr<Texture> lightmap = GenerateTexture(bake, error);
    std::vector<Animation*> modelAnims;
    for (int i = 0; i < 4; ++i) {
        GameObject* fig = rt.CreateObject("Modelled");
        fig->transform()->SetPosition({float(i) * 2 - 4, 0, -1});
        auto* anim = fig->AddComponent<Animation>();
        // Two states, so the frame function has something to fade between.
        anim->states = {{"swing", 0.6f, WrapMode::Loop, 1}, {"rest", 0.4f, WrapMode::Loop, 1}};
        anim->Play("swing");
        modelAnims.push_back(anim);
        auto* figure = fig->AddComponent<ModelRenderer>();
        figure->model = figureModel;
        figure->outline = 2.5f;  // and its shell
        GameObject* p = rt.CreateObject("Prop");
        p->transform()->SetPosition({float(i) * 2 - 4, 0, 4});
        auto* r = p->AddComponent<ModelRenderer>();
        r->model = propModel;
        r->lightmap = lightmap;
    }
    RenderSystem* render = rt.GetSystem<RenderSystem>();
    // Set before the warm-up, so whatever buffers the draw lists need have grown by the time
    // counting starts.
    render->SetDrawListsWanted(true);
    // One frame in game order: choose clips, move the figures, step the runtime, then build the
    // frame from the result.
    auto frame = [&](int i) {
        // Every half second the models change clip: frame 0 plays "swing", 30 "rest", 60 "swing".
        // The counted range holds four such changes, at 240, 270, 300 and 330, so starting a fade
        // is measured as well.
        if (i % 30 == 0)
            for (Animation* a : modelAnims) a->Play(i % 60 == 0 ? "swing" : "rest");
        // The root of each trail is its figure, which swings up to 1 unit to either side of its
        // starting place, about once in 63 frames.
        for (size_t k = 0; k < trails.size(); ++k)
            trails[k]->transform()->root()->SetPosition(
                {float(k) * 2 - 5 + Mathf::Sin(float(i) * 0.1f), 0, 2});
        rt.Step(1.0f / 60.0f);
        render->BuildFrame();
    };
    // 240 frames are 4 seconds: eight particle cycles of 0.5 and eight clip changes. Shortening
    // this could leave a buffer to grow during the count.
    for (int i = 0; i < 240; ++i) frame(i);  // every buffer reaches its working size
    const long before = engine::test::AllocationCount();
    for (int i = 240; i < 360; ++i) frame(i);
    EXPECT_EQ(engine::test::AllocationCount() - before, 0);
    // An empty frame would allocate nothing either, so sprites, shadows and joints must really be
    // present.
    EXPECT_GT(render->frame().spriteVertices.size(), 0u);
    EXPECT_GT(render->frame().shadowCount, 0u);
    EXPECT_GT(render->frame().jointMatrices.size(), 0u);
}

}  // namespace
}  // namespace engine
