// Models through the real OpenGL path, in both shader dialects: a skinned part is drawn where
// its joints put it, a lightmapped one is lit by its bake alone, from behind too when it is
// two-sided, and an outlined figure has a rim of its outline's colour and width.
#include <gtest/gtest.h>

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/GltfReader.h"
#include "engine/render/Light.h"
#include "engine/render/ModelRenderer.h"
#include "tests/pictures/RenderHarness.h"
#include "tests/support/GlbFixture.h"

namespace engine {
namespace {

using testing::Near;
using testing::RenderHarness;

const Color kTeam{0.2f, 0.4f, 0.8f, 1.0f};  // the fixture's team colour
const Color kClear{0.0f, 0.0f, 0.0f, 1.0f};

std::shared_ptr<Model> Fixture(bool skinned) {
    testing_glb::GlbSpec spec;
    spec.skinned = skinned;
    spec.doubleSided = !skinned;
    const std::string bytes = testing_glb::MakeGlb(spec);
    std::string error;
    auto m =
        ReadGlb(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), "Fixture", error);
    EXPECT_TRUE(m) << error;
    return m;
}

TEST(ModelPicture, SkinnedPartFollowsItsJointsAndLightmapReplacesTheLights) {
    for (bool gles : {false, true}) {
        SCOPED_TRACE(gles ? "GLSL ES 3.00" : "GLSL 330");
        RenderHarness h(320, 240, gles);
        ASSERT_TRUE(h.ok());
        Runtime& rt = *h.rt;
        rt.AddSystem(std::make_unique<AnimationSystem>());
        h.render->settings().ambientLight = Color{0.3f, 0.3f, 0.3f, 1.0f};
        GameObject* cam = rt.CreateObject("Camera");
        cam->transform()->SetPosition({-1, 1.2f, -5});
        Camera* camera = cam->AddComponent<Camera>();
        camera->clearFlags = CameraClearFlags::SolidColor;
        camera->backgroundColor = kClear;
        rt.CreateObject("Sun")->AddComponent<Light>()->intensity = 0.7f;

        // The bone turns a quarter over the state and holds there.
        GameObject* figure = rt.CreateObject("Figure");
        auto* anim = figure->AddComponent<Animation>();
        anim->states = {{"swing", 0.2f, WrapMode::Once, 1}};
        auto* skinned = figure->AddComponent<ModelRenderer>();
        skinned->SetModel(Fixture(true));
        skinned->material()->shader = ShaderKind::Unlit;
        anim->Play("swing");

        // A lightmap of a quarter grey: half the bake's full light, whatever the sun does. The
        // prop is two-sided and turned its back to the camera.
        GameObject* prop = rt.CreateObject("Prop");
        prop->transform()->SetPosition({-2, 1, 0});
        prop->transform()->SetRotation(Quaternion::Euler(0, 180, 0));
        auto* baked = prop->AddComponent<ModelRenderer>();
        baked->SetModel(Fixture(false));
        baked->lightmap = std::make_shared<Texture>("Bake", 1, 1);
        baked->lightmap->pixels = {64, 64, 64, 255};

        h.Step(30);
        h.Capture();
        auto at = [&](const Vector3& world) {
            const Vector3 p = camera->WorldToScreenPoint(world);
            return h.At(int(p.x), int(p.y));
        };
        // The upper triangle's corners once turned: (0, 2, 0), (0, 1, 1), (0.5, 1, 0).
        EXPECT_TRUE(Near(at({1.0f / 6, 4.0f / 3, 1.0f / 3}), kTeam, 3.0f / 255.0f));
        // Where it stood in the bind pose there is nothing now.
        EXPECT_TRUE(Near(at({-1.0f / 3, 7.0f / 6, 1.0f / 3}), kClear, 3.0f / 255.0f));
        // The lower triangle of the prop: team colour x 2 x the lightmap texel.
        EXPECT_TRUE(Near(at({-2 + 1.0f / 3, 1 + 1.0f / 6, -1.0f / 3}), kTeam * (2 * 64 / 255.0f),
                         3.0f / 255.0f));
    }
}

// Unlit balls as one model, a part each at its x in its colour; the first material is the
// "Team" one.
std::shared_ptr<Model> Balls(const std::vector<std::pair<float, Color>>& balls) {
    auto m = std::make_shared<Model>();
    m->name = "Balls";
    const std::shared_ptr<Mesh> sphere = Mesh::Primitive(PrimitiveType::Sphere);
    for (const auto& [x, colour] : balls) {
        const int i = int(m->nodes.size());
        auto mat = std::make_shared<Material>(ShaderKind::Unlit);
        mat->name = i == 0 ? "Team" : "Part";
        mat->SetColor(colour);
        m->materials.push_back(mat);
        m->meshes.push_back({{{sphere, i}}});
        ModelNode node;
        node.rest.translation = {x, 0, 0};
        node.mesh = i;
        m->nodes.push_back(node);
        m->draws.push_back({i, i, 0, -1});
    }
    m->teamMaterial = 0;
    m->bounds = {Vector3::zero(), {3, 1, 1}};
    return m;
}

std::shared_ptr<Model> Ball(const Color& c) {
    return Balls({{0.0f, c}});
}

TEST(ModelPicture, OutlineIsARimOfItsWidthAroundTheFigureOnly) {
    const Color kBall{0.2f, 0.3f, 0.9f, 1.0f}, kRim{1.0f, 0.9f, 0.1f, 1.0f};
    for (bool gles : {false, true}) {
        SCOPED_TRACE(gles ? "GLSL ES 3.00" : "GLSL 330");
        RenderHarness h(1280, 720, gles);
        ASSERT_TRUE(h.ok());
        Runtime& rt = *h.rt;
        GameObject* cam = rt.CreateObject("Camera");
        cam->transform()->SetPosition({0, 0, -4});
        Camera* camera = cam->AddComponent<Camera>();
        camera->clearFlags = CameraClearFlags::SolidColor;
        camera->backgroundColor = kClear;
        // Both a near and a far ball, scaled: the rim is as wide on screen for each.
        struct Case {
            Vector3 at;
            float scale;
        } cases[] = {{{-0.8f, 0, 0}, 1.0f}, {{3.0f, 0, 6}, 2.0f}};
        for (const Case& c : cases) {
            GameObject* ball = rt.CreateObject("Ball");
            ball->transform()->SetPosition(c.at);
            ball->transform()->SetLocalScale(Vector3::one() * c.scale);
            auto* r = ball->AddComponent<ModelRenderer>();
            r->SetModel(Ball(kBall));
            r->outline = 3;
            r->outlineColor = kRim;
        }
        h.Step(2);
        h.Capture();
        for (const Case& c : cases) {
            // Walk left from the ball's centre along its row: ball, then 3 rim pixels, then clear.
            const Vector3 centre = camera->WorldToScreenPoint(c.at);
            const int y = int(centre.y);
            int x = int(centre.x);
            while (x > 0 && Near(h.At(x, y), kBall, 0.02f)) --x;
            int rim = 0;
            while (x > 0 && Near(h.At(x, y), kRim, 0.02f)) --x, ++rim;
            EXPECT_GE(rim, 2) << "at " << c.at.z;
            EXPECT_LE(rim, 4) << "at " << c.at.z;
            EXPECT_TRUE(Near(h.At(x, y), kClear, 0.02f));
            // Nothing of the rim over the ball itself.
            EXPECT_TRUE(Near(h.At(int(centre.x), y), kBall, 0.02f));
        }
    }
}

TEST(ModelPicture, TeamMaterialBelowFullAlphaFadesEveryPart) {
    const Color kBack{1.0f, 1.0f, 1.0f, 1.0f}, kTeamBall{0.8f, 0.1f, 0.1f, 1.0f},
        kOther{0.1f, 0.6f, 0.2f, 1.0f};
    RenderHarness h(320, 240);
    ASSERT_TRUE(h.ok());
    Runtime& rt = *h.rt;
    GameObject* cam = rt.CreateObject("Camera");
    cam->transform()->SetPosition({0, 0, -6});
    Camera* camera = cam->AddComponent<Camera>();
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = kBack;
    auto* r = rt.CreateObject("Obstacle")->AddComponent<ModelRenderer>();
    r->SetModel(Balls({{-1.2f, kTeamBall}, {1.2f, kOther}}));
    r->outline = 6;  // a fading model shows no shell
    struct Case {
        float alpha;
    } cases[] = {{1.0f}, {0.3f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.alpha);
        r->material()->SetColor({kTeamBall.r, kTeamBall.g, kTeamBall.b, c.alpha});
        h.Step(2);
        h.Capture();
        for (auto [x, colour] : {std::pair{-1.2f, kTeamBall}, std::pair{1.2f, kOther}}) {
            const Vector3 p = camera->WorldToScreenPoint({x, 0, 0});
            const Color want = colour * c.alpha + kBack * (1 - c.alpha);
            EXPECT_TRUE(Near(h.At(int(p.x), int(p.y)), want, 3.0f / 255.0f)) << x;
            // Just outside the ball: the shell, or the background once the model fades.
            const Vector3 rim = camera->WorldToScreenPoint({x - 0.5f, 0, 0});
            EXPECT_EQ(Near(h.At(int(rim.x) - 1, int(rim.y)), kBack, 3.0f / 255.0f), c.alpha < 1)
                << x;
        }
    }
}

}  // namespace
}  // namespace engine
