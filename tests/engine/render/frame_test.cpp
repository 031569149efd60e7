// The CPU side of drawing: culling, batching, sorting and blob shadows, checked without GL.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Model.h"
#include "engine/render/ModelRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"

namespace engine {
namespace {

// Checks the lists that RenderSystem::BuildFrame makes from a small world, with no renderer
// attached. The fixture fixes the screen size and makes a camera looking along +z and a tilted
// light; the tests add shapes or lamps, build a frame and read it back. A CameraPass holds no
// draws itself: it names ranges, a first and a count, in arrays that belong to the whole
// RenderFrame, so the tests index those arrays through the pass. A change to the world shows up in
// the next BuildFrame call.
class Frame : public ::testing::Test {
  protected:
    void SetUp() override {
        // A fixed size keeps the shape of the view, and with it what is culled, independent of the
        // tests that ran before.
        Screen::SetSize(1280, 720);
        GameObject* cam = rt.CreateObject("Camera");
        cam->transform()->SetPosition({0, 2, -10});
        cam->AddComponent<Camera>();
        camera = cam;
        GameObject* sun = rt.CreateObject("Sun");
        sun->transform()->SetRotation(Quaternion::Euler(50, 0, 0));
        sun->AddComponent<Light>();
        render = rt.GetSystem<RenderSystem>();
    }
    // The primitive's name serves both as the object's name and as the MeshFilter's shape. The
    // position is local: an offset from the parent if there is one, otherwise a place in the
    // world.
    MeshRenderer* Add(const char* primitive, const Vector3& pos, std::shared_ptr<Material> m,
                      Transform* parent = nullptr) {
        GameObject* go = rt.CreateObject(primitive);
        if (parent) go->transform()->SetParent(parent, false);
        go->transform()->SetLocalPosition(pos);
        go->AddComponent<MeshFilter>()->primitive = primitive;
        auto* r = go->AddComponent<MeshRenderer>();
        r->SetSharedMaterial(std::move(m));
        return r;
    }
    // Makes a new material at every call, so equal arguments still give separate materials.
    // Renderers meant to share one must be handed the same pointer.
    static std::shared_ptr<Material> Mat(ShaderKind k, Color c = Color::white()) {
        auto m = std::make_shared<Material>(k);
        m->SetColor(c);
        return m;
    }
    // Owns the objects and systems. The two pointers below are borrowed from it.
    Runtime rt;
    RenderSystem* render = nullptr;
    GameObject* camera = nullptr;
};

TEST_F(Frame, OpaqueRenderersBatchByShaderTextureAndMesh) {
    auto red = Mat(ShaderKind::Lit, Color::red());
    auto blue = Mat(ShaderKind::Lit, Color::blue());
    // Odd i takes red and even i takes blue, so neighbouring cubes differ in material but not in
    // shader or mesh. All six must still land in one batch, which with the spheres and the unlit
    // cube makes three.
    for (int i = 0; i < 6; ++i) Add("Cube", {float(i) - 3, 1, 0}, i % 2 ? red : blue);
    for (int i = 0; i < 3; ++i) Add("Sphere", {float(i), 3, 0}, red);
    Add("Cube", {0, 0, 2}, Mat(ShaderKind::Unlit));
    const RenderFrame& f = render->BuildFrame();
    ASSERT_EQ(f.passes.size(), 1u);
    const CameraPass& pass = f.passes[0];
    ASSERT_EQ(pass.opaqueCount, 3u);
    int cubes = 0, spheres = 0;
    for (uint32_t i = 0; i < pass.opaqueCount; ++i) {
        const MeshBatch& b = f.meshBatches[pass.opaqueFirst + i];
        // The unlit cube has the same mesh as the six lit ones, so the shader has to be compared
        // too. Comparing mesh pointers works because Primitive hands out one shared mesh for a
        // shape.
        if (b.material->shader == ShaderKind::Lit &&
            b.mesh == Mesh::Primitive(PrimitiveType::Cube).get())
            cubes = int(b.instanceCount);
        if (b.mesh == Mesh::Primitive(PrimitiveType::Sphere).get()) spheres = int(b.instanceCount);
    }
    EXPECT_EQ(cubes, 6);
    EXPECT_EQ(spheres, 3);
    // Each instance keeps its own material's colour.
    int redCount = 0;
    // The comparison adds 1 or 0: cubes 1, 3 and 5 and the three spheres are red, which gives 6.
    for (const InstanceData& inst : f.instances) redCount += inst.color == Color::red();
    EXPECT_EQ(redCount, 6);
}

TEST_F(Frame, ObjectsOutsideTheViewAreCulled) {
    auto m = Mat(ShaderKind::Lit);
    Add("Cube", {0, 1, 0}, m);
    Add("Cube", {0, 1, -20}, m);   // behind the camera
    Add("Cube", {60, 1, 0}, m);    // far to the side
    Add("Cube", {0, 1, 2000}, m);  // beyond the far plane
    const RenderFrame& f = render->BuildFrame();
    EXPECT_EQ(f.instances.size(), 1u);
    // Four cubes went in and one is in view, so the other three must be counted as culled.
    EXPECT_EQ(render->stats().culled, 3);
}

TEST_F(Frame, BlendedThingsDrawBackToFront) {
    auto glass = Mat(ShaderKind::Transparent, Color{1, 1, 1, 0.5f});
    // The camera stands at z = -10, so these three lie about 15, 30 and 10 units ahead. They are
    // added neither near to far nor far to near, so the order they were created in cannot pass for
    // a sorted one.
    Add("Cube", {0, 1, 5}, glass);
    Add("Cube", {0, 1, 20}, glass);
    Add("Cube", {0, 1, 0}, glass);
    Add("Cube", {2, 1, 0}, Mat(ShaderKind::Lit));
    const RenderFrame& f = render->BuildFrame();
    const CameraPass& pass = f.passes[0];
    EXPECT_EQ(pass.opaqueCount, 1u);
    ASSERT_EQ(pass.transparentCount, 3u);
    // Starts at 1 because each entry is compared with the one before it. Depth must fall strictly,
    // as no two of the cubes are equally far away.
    for (uint32_t i = 1; i < pass.transparentCount; ++i)
        EXPECT_GT(f.transparent[pass.transparentFirst + i - 1].depth,
                  f.transparent[pass.transparentFirst + i].depth);
}

TEST_F(Frame, BlobShadowsGoOnePerFigureOntoTheGroundBeneath) {
    auto m = Mat(ShaderKind::Lit);
    MeshRenderer* ground = Add("Plane", {0, 0, 0}, m);
    // The plane is 10 units wide, so this makes the ground 30 by 30, enough to lie beneath
    // everything placed here.
    ground->transform()->SetLocalScale({3, 1, 3});
    // The parent has no renderer of its own. Body and head are its children, and the two together
    // must give one blob, not two.
    GameObject* figure = rt.CreateObject("Figure");
    figure->transform()->SetPosition({2, 0, 0});
    Add("Cube", {0, 1, 0}, m, figure->transform());       // body
    Add("Sphere", {0, 1.8f, 0}, m, figure->transform());  // head
    Add("Cube", {-3, 0.5f, 0}, m);                        // a crate on its own
    MeshRenderer* hidden = Add("Cube", {3, 0.5f, 3}, m);
    hidden->castShadows = false;
    const RenderFrame& f = render->BuildFrame();
    ASSERT_EQ(f.shadowCount, 1u);
    const SpriteBatch& blobs = f.spriteBatches[f.shadowFirst];
    EXPECT_EQ(blobs.indexCount, 2u * 6u);  // the figure and the crate; the ground casts none
    // Goes through the indices to the vertices, so the heights checked are those of the blobs in
    // this batch. The tolerance leaves room for a blob to sit slightly off the ground at y = 0.
    for (uint32_t i = 0; i < blobs.indexCount; ++i)
        EXPECT_NEAR(f.spriteVertices[f.spriteIndices[blobs.firstIndex + i]].y, 0.0f, 0.05f);

    // Without a sun there are no shadows.
    rt.Find("Sun")->SetActive(false);
    EXPECT_EQ(render->BuildFrame().shadowCount, 0u);
}

TEST_F(Frame, AtMostEightPointLightsNearestTheCamera) {
    // The lamps stand in a row straight ahead at z = -5, -2, 1 and so on up to 28, so distance
    // from the camera grows with i. The nearest eight are the first eight made, the last of them
    // at z = 16.
    for (int i = 0; i < 12; ++i) {
        GameObject* go = rt.CreateObject("Lamp");
        go->transform()->SetPosition({0, 1, float(i) * 3 - 5});
        auto* l = go->AddComponent<Light>();
        l->type = LightType::Point;
        l->range = 4;
    }
    const RenderFrame& f = render->BuildFrame();
    const CameraPass& pass = f.passes[0];
    ASSERT_EQ(pass.pointLightCount, 8u);
    for (uint32_t i = 0; i < pass.pointLightCount; ++i)
        EXPECT_LT(f.pointLights[pass.pointLightFirst + i].position.z, 3 * 8 - 5 + 0.1f);
}

// A batch names the lights whose range reaches one of its instances, and instances reached by
// different lights draw apart, so nothing adds up a light that cannot touch it.
TEST_F(Frame, BatchesCarryThePointLightsThatReachThem) {
    GameObject* go = rt.CreateObject("Lamp");
    go->transform()->SetPosition({-3, 1, 0});
    auto* l = go->AddComponent<Light>();
    l->type = LightType::Point;
    l->range = 2;
    auto m = Mat(ShaderKind::Lit);
    Add("Cube", {-3, 0.5f, 1}, m);     // inside the range
    // The cube's centre is 2.4 from the lamp, beyond the range of 2, but its near face is at x =
    // -1.1. A test of centres alone would leave this cube dark.
    Add("Cube", {-0.6f, 0.5f, 0}, m);  // its near face 1.9 from the lamp
    Add("Cube", {3, 0.5f, 0}, m);      // far out
    const RenderFrame& f = render->BuildFrame();
    const CameraPass& pass = f.passes[0];
    ASSERT_EQ(pass.pointLightCount, 1u);
    uint32_t lit = 0, dark = 0;
    // Adds up instances, not batches, so the result does not depend on how the two lit cubes are
    // grouped.
    for (uint32_t i = 0; i < pass.opaqueCount; ++i) {
        const MeshBatch& b = f.meshBatches[pass.opaqueFirst + i];
        (b.pointLightMask == 1u ? lit : dark) += b.instanceCount;
        // The pass has one light, so bit 0 is the only one that may be set and the mask is either
        // 0 or 1.
        EXPECT_LE(b.pointLightMask, 1u);
    }
    EXPECT_EQ(lit, 2u);
    EXPECT_EQ(dark, 1u);
}

TEST_F(Frame, SkyClearNeedsASkyMaterial) {
    EXPECT_EQ(render->BuildFrame().passes[0].clearFlags, CameraClearFlags::SolidColor);
    // The camera itself is left as it was. The sky material alone turns the pass from a solid
    // colour to the skybox.
    render->settings().skybox = Mat(ShaderKind::Sky);
    const CameraPass& pass = render->BuildFrame().passes[0];
    EXPECT_EQ(pass.clearFlags, CameraClearFlags::Skybox);
    EXPECT_EQ(pass.sky, render->settings().skybox.get());
}

// Gives its scene a look of its own when it wakes, as a stage sets its sky.
class FoggyLook : public Behaviour {
    BB_COMPONENT(FoggyLook)
  public:
    // Goes through the object's own runtime to reach the settings, and adds the RenderSystem if
    // there is none yet.
    void Awake() override {
        RenderSettings& look = GetOrAddSystemOf<RenderSystem>(*this)->settings();
        look.skybox = std::make_shared<Material>(ShaderKind::Sky);
        look.ambientLight = Color::black();
        look.fog = true;
        look.fogColor = Color::red();
        look.fogStartDistance = 2;
        look.fogEndDistance = 9;
    }
};

TEST_F(Frame, AScenesLookEndsWithItsScene) {
    // The camera must outlive both loads, since without one there would be no passes[0] to look
    // at.
    rt.DontDestroyOnLoad(rt.Find("Camera"));
    rt.SetSceneBuilder([this](const std::string& name, std::vector<GameObject*>& roots) {
        // Both scenes get one root object, and the look is added to "foggy" alone. Whatever
        // "plain" shows of it could only have been left over.
        roots.push_back(rt.CreateStagedObject(name));
        if (name == "foggy") roots.back()->AddComponent<FoggyLook>();
    });
    rt.LoadSceneImmediate("foggy");
    const RenderFrame& foggy = render->BuildFrame();
    EXPECT_TRUE(foggy.fog);
    EXPECT_EQ(foggy.fogColor, Color::red());
    EXPECT_EQ(foggy.ambient, Color::black());
    EXPECT_EQ(foggy.passes[0].clearFlags, CameraClearFlags::Skybox);
    // The next scene, loaded at the end of a frame as the game loads one, starts from the default.
    rt.LoadScene("plain");
    // LoadScene only asks for the change, so a step has to finish before the new scene is there to
    // draw.
    rt.Step(1 / 60.f);
    // Compares with freshly made settings instead of written-out numbers, so the test still holds
    // if the defaults change.
    const RenderSettings defaults;
    const RenderFrame& plain = render->BuildFrame();
    EXPECT_FALSE(plain.fog);
    EXPECT_EQ(plain.ambient, defaults.ambientLight);
    EXPECT_EQ(plain.fogStart, defaults.fogStartDistance);
    EXPECT_EQ(plain.passes[0].clearFlags, CameraClearFlags::SolidColor);
    EXPECT_EQ(plain.passes[0].sky, nullptr);
}

TEST_F(Frame, WithoutARendererNothingIsDrawnAndScreenshotsAreRefused) {
    EXPECT_FALSE(render->hasRenderer());
    std::string error;
    EXPECT_FALSE(render->RequestScreenshot("/tmp/never.png", &error));
    EXPECT_EQ(error, "not available");
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    EXPECT_FALSE(render->ReadPixels(px, w, h));
}

TEST_F(Frame, MaterialInstancesLeaveTheSharedMaterialAlone) {
    auto shared = Mat(ShaderKind::Lit, Color::red());
    MeshRenderer* a = Add("Cube", {0, 1, 0}, shared);
    MeshRenderer* b = Add("Cube", {1, 1, 0}, shared);
    // The first call gives this renderer a material of its own and puts it in place of the shared
    // one, which is why a's sharedMaterial() returns it further down. b goes on using the
    // original.
    std::shared_ptr<Material> own = a->material();
    EXPECT_NE(own, shared);
    EXPECT_EQ(a->material(), own);  // made once
    own->SetColor(Color::green());
    EXPECT_EQ(shared->color(), Color::red());
    EXPECT_EQ(b->sharedMaterial(), shared);
    EXPECT_EQ(a->sharedMaterial(), own);
}

// The lightmapped stage model's ground gets the mip level the middle of the view needs; its other
// big parts get the ground's, moved by how much finer or coarser their texture is laid.
TEST_F(Frame, BigLightmappedPartsCarryTheLevelTheViewNeeds) {
    // A square view looking straight down from 8 units up puts the middle of the ground exactly 8
    // units away, which the expected level is worked out from.
    Screen::SetSize(512, 512);
    camera->transform()->SetPosition({0, 8, 0});
    camera->transform()->SetRotation(Quaternion::Euler(90, 0, 0));
    auto textured = [](int texels) {
        auto m = std::make_shared<Material>(ShaderKind::Lit);
        m->mainTexture = std::make_shared<Texture>("Tiles", texels, texels);
        m->mainTexture->trilinear = true;
        return m;
    };
    // A 10-unit ground of 1280 texels (128 a unit), and a wall 8 units large of 512 (64 a unit).
    auto wall = std::make_shared<Mesh>(*Mesh::Primitive(PrimitiveType::Cube));
    // The wall is a copy, so the cube primitive that other tests share keeps its shape. Scaling by
    // 8 and lifting by 4 makes it span -4 to 4 across and 0 to 8 in height; MarkChanged must
    // follow a direct edit of the vertices.
    for (Vector3& v : wall->vertices) v = v * 8.0f + Vector3{0, 4, 0};
    wall->MarkChanged();
    auto model = std::make_shared<Model>();
    model->nodes.resize(1);
    model->nodes[0].mesh = 0;
    model->meshes = {{{{Mesh::Primitive(PrimitiveType::Plane), 0}, {wall, 1}}}};
    model->materials = {textured(1280), textured(512)};
    model->draws = {{0, 0, 0, -1}, {0, 0, 1, -1}};
    // Built by hand, the model has to be given its bounds: the ground's 10 by 10 units and the
    // wall's height of 8.
    model->bounds = Bounds::FromMinMax({-5, 0, -5}, {5, 8, 5});
    GameObject* stage = rt.CreateObject("Stage");
    auto* r = stage->AddComponent<ModelRenderer>();
    r->model = model;
    r->lightmap = std::make_shared<Texture>("Bake", 16, 16);
    Add("Plane", {0, -1, 0}, textured(1280));  // the same ground unlit: sampled per pixel

    // A pixel step 8 units down spans 2 * 8 * tan(30 degrees) / 512 units.
    const float ground = std::log2(128.0f * 16.0f * std::tan(Mathf::Deg2Rad * 30.0f) / 512.0f);
    const RenderFrame& f = render->BuildFrame();
    ASSERT_EQ(f.passes.size(), 1u);
    int found = 0;
    for (uint32_t i = 0; i < f.passes[0].opaqueCount; ++i) {
        const MeshBatch& b = f.meshBatches[f.passes[0].opaqueFirst + i];
        // A batch without a lightmap is the separate plane, and a negative level means none was
        // fixed for it.
        if (!b.lightmap) {
            EXPECT_LT(b.textureLevel, 0.0f);
            continue;
        }
        ++found;
        // On the ground a pixel covers about 0.018 units, or 2.31 texels at 128 a unit, and log2
        // of that is about 1.21. The wall has half as many texels a unit, which is one level less:
        // about 0.21.
        const float expected = b.mesh == wall.get() ? ground - 1.0f : ground;
        EXPECT_NEAR(b.textureLevel, expected, 0.02f) << b.mesh->name;
    }
    // Without this count the loop would also pass if neither lightmapped part had been drawn.
    EXPECT_EQ(found, 2);
}

}  // namespace
}  // namespace engine
