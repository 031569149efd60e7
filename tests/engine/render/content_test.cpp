// Render components and assets read from content.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/content/Content.h"
#include "engine/content/ContentError.h"
#include "engine/content/ObjectBuilder.h"
#include "engine/content/Resources.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/TrailRenderer.h"

namespace engine {
namespace {

// Reads components from inline JSON and assets from disk, then checks both the values that arrive
// and the ContentError thrown for bad input. Read stages an object, builds the listed components
// onto it and runs the work deferred in the LoadContext, after which a test looks at the finished
// fields. The type registry and the Resources search roots are shared by the whole suite, so the
// test that points the roots at a temporary folder has to put them back.
class RenderContent : public ::testing::Test {
  protected:
    // Runs once before the first test, because Read can only resolve a "type" name that is already
    // registered.
    static void SetUpTestSuite() {
        RegisterRenderTypes(TypeRegistry::Instance());
        Resources::SetSearchRoots({std::filesystem::path(BB_SOURCE_CONTENT_DIR) / "Resources"});
    }
    GameObject* Read(const char* components) {
        GameObject* go = rt.CreateStagedObject("thing");
        ObjectBuilder builder(
            ctx, [this](std::string n) { return rt.CreateStagedObject(std::move(n)); },
            [](const GameObject&, Transform*) -> GameObject* { return nullptr; });
        const Json list = Json::parse(components);
        // The third argument gives the entry's place in the list, such as "/components/2" for the
        // third one.
        for (size_t i = 0; i < list.size(); ++i)
            builder.ReadComponent(go, list[i], "/components/" + std::to_string(i));
        // Comes after the whole list, so work queued while reading one component finds the others
        // already in place. If a component throws, this is never reached.
        ctx.RunDeferred();
        return go;
    }
    Runtime rt;
    LoadContext ctx{"thing.json"};
};

TEST_F(RenderContent, EveryShippedMaterialAndTextureLoads) {
    int materials = 0, textures = 0;
    for (const std::string& path : Resources::List({".json"})) {
        // rfind with position 0 is a starts-with test, so only the top folder decides how a file
        // is loaded. JSON in other folders is passed over.
        if (path.rfind("Materials/", 0) == 0) {
            auto m = Resources::Load<Material>(path);
            EXPECT_TRUE(m) << path;
            // EXPECT_TRUE does not stop the test, so a null material must be guarded against here.
            // A material without a texture is acceptable.
            if (m && m->mainTexture) {
                EXPECT_GT(m->mainTexture->width, 0) << path;
            }
            ++materials;
        } else if (path.rfind("Textures/", 0) == 0) {
            EXPECT_TRUE(Resources::Load<Texture>(path)) << path;
            ++textures;
        }
    }
    // Without a minimum, an empty listing would run the loop zero times and pass with nothing
    // checked.
    EXPECT_GE(materials, 5);
    EXPECT_GE(textures, 5);
    auto sky = Resources::Load<Material>("Materials/Sky/MAT_skyDefault");
    ASSERT_TRUE(sky);
    EXPECT_EQ(sky->shader, ShaderKind::Sky);
    EXPECT_TRUE(sky->HasProperty("_TopColor"));
    auto additive = Resources::Load<Material>("Materials/Effect/MAT_particleAdditive");
    ASSERT_TRUE(additive);
    EXPECT_TRUE(additive->isAdditive());
    EXPECT_TRUE(additive->mainTexture);
    // A template is not a material.
    EXPECT_FALSE(Resources::TryLoad<Material>("Objects/Stage/OBJ_wall"));
}

TEST_F(RenderContent, ComponentsReadTheirFields) {
    GameObject* go = Read(R"([
        {"type": "MeshFilter", "primitive": "Capsule"},
        {"type": "MeshRenderer", "materials": ["Materials/Basic/MAT_hero"], "castShadows": false},
        {"type": "Camera", "fieldOfView": 40, "clearFlags": "SolidColor", "backgroundColor": "#102030"},
        {"type": "TrailRenderer", "time": 0.3, "startWidth": 0.2, "materials": ["Materials/Effect/MAT_trail"]},
        {"type": "ParticleSystem", "main": {"loop": false, "startLifetimeMax": 1.5, "simulationSpace": "World"},
         "emission": {"rateOverTime": 0, "bursts": [{"time": 0, "count": 12}]},
         "shape": {"shapeType": "Sphere", "radius": 0.5},
         "colorOverLifetime": {"enabled": true, "keys": [{"time": 0, "color": [1, 1, 1, 1]}, {"time": 1, "color": [1, 0, 0, 0]}]},
         "material": "Materials/Effect/MAT_particleAlpha"}
    ])");
    // Compares addresses: the component must use the one shared capsule mesh, not an equal copy.
    EXPECT_EQ(go->GetComponent<MeshFilter>()->sharedMesh(),
              Mesh::Primitive(PrimitiveType::Capsule).get());
    auto* mr = go->GetComponent<MeshRenderer>();
    ASSERT_EQ(mr->materials.size(), 1u);
    EXPECT_FALSE(mr->castShadows);
    auto* cam = go->GetComponent<Camera>();
    EXPECT_FLOAT_EQ(cam->fieldOfView, 40);
    EXPECT_EQ(cam->clearFlags, CameraClearFlags::SolidColor);
    auto* trail = go->GetComponent<TrailRenderer>();
    EXPECT_FLOAT_EQ(trail->time, 0.3f);
    // The JSON above says nothing about blending, so this can only be true if the named material
    // was really loaded.
    EXPECT_TRUE(trail->sharedMaterial()->isAdditive());
    auto* ps = go->GetComponent<ParticleSystem>();
    EXPECT_FALSE(ps->main.loop);
    EXPECT_FLOAT_EQ(ps->main.startLifetimeMax, 1.5f);
    EXPECT_EQ(ps->main.simulationSpace, ParticleSimulationSpace::World);
    ASSERT_EQ(ps->emission.bursts.size(), 1u);
    EXPECT_EQ(ps->emission.bursts[0].count, 12);
    EXPECT_EQ(ps->shape.shapeType, ParticleShapeType::Sphere);
    EXPECT_EQ(ps->colorOverLifetime.keys.size(), 2u);
    ASSERT_TRUE(ps->material);
}

TEST_F(RenderContent, BadValuesAreContentErrors) {
    // The three cases are an unknown enum word, a material path that leads nowhere, and a key that
    // "main" does not have. Unknown keys are errors rather than being ignored.
    EXPECT_THROW(Read(R"([{"type": "Camera", "clearFlags": "Sometimes"}])"), ContentError);
    EXPECT_THROW(Read(R"([{"type": "MeshRenderer", "materials": ["Materials/Basic/MAT_none"]}])"),
                 ContentError);
    EXPECT_THROW(Read(R"([{"type": "ParticleSystem", "main": {"lifetime": 2}}])"), ContentError);
}

TEST_F(RenderContent, MaterialAndTextureFilesAreChecked) {
    // The process id keeps test processes running at the same time out of each other's folder.
    const auto dir = std::filesystem::temp_directory_path() /
                     ("bb_render_content_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "Materials");
    auto write = [&](const char* name, const char* text) {
        // The stream is a temporary, so the file is flushed and closed by the end of this
        // statement and can be loaded straight away.
        std::ofstream(dir / "Materials" / name) << text;
    };
    write("MAT_ok.json", R"({"shader": "unlit", "color": "#FF0000", "floats": {"_Cutoff": 0.5}})");
    write("MAT_badShader.json", R"({"shader": "toon"})");
    // The shader and the colour value are both acceptable here; only the spelling of the key is
    // wrong, so the error must come from the key check.
    write("MAT_typo.json", R"({"shader": "lit", "colour": [1, 0, 0, 1]})");
    write("TEX_bad.json", R"({"generator": "plasma"})");
    write("TEX_flat.json", R"({"generator": "checker", "size": 8, "mipmaps": false})");
    write("TEX_mipmapped.json", R"({"generator": "checker", "size": 8})");
    Resources::SetSearchRoots({dir});
    auto ok = Resources::Load<Material>("Materials/MAT_ok");
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->color(), Color::red());
    EXPECT_FLOAT_EQ(ok->GetFloat("_Cutoff"), 0.5f);
    EXPECT_THROW(Resources::Load<Material>("Materials/MAT_badShader"), ContentError);
    EXPECT_THROW(Resources::Load<Material>("Materials/MAT_typo"), ContentError);
    EXPECT_THROW(Resources::Load<Texture>("Materials/TEX_bad"), ContentError);
    auto flat = Resources::Load<Texture>("Materials/TEX_flat");
    ASSERT_TRUE(flat);
    EXPECT_FALSE(flat->mipmaps);
    // Together with TEX_flat this shows that mipmaps are on unless the file turns them off.
    EXPECT_TRUE(Resources::Load<Texture>("Materials/TEX_mipmapped")->mipmaps);
    // Assets from the temporary folder are dropped before the shipped roots return, so a later
    // test cannot be handed one of them from the cache.
    Resources::UnloadAll();
    Resources::SetSearchRoots({std::filesystem::path(BB_SOURCE_CONTENT_DIR) / "Resources"});
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace engine
