// Models from binary glTF: what the reader makes of a small fixture, skinning, clips played from
// Animation states, and the faults content validation reports.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <stb_image_write.h>

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/AnimationTypes.h"
#include "engine/content/ContentError.h"
#include "engine/content/ObjectBuilder.h"
#include "engine/content/Resources.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/render/GltfReader.h"
#include "engine/render/ModelRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTypes.h"
#include "tests/support/GlbFixture.h"

namespace engine {
namespace {

// Reads small binary glTF files built in memory and checks the model, its poses and the errors
// that come back. The early tests call ReadGlb directly and work out skinned vertices on the CPU.
// Scene goes further: Animation states advance as the runtime steps, the ModelRenderer turns them
// into weighted clip samples, and the joint matrices made from those move the vertices.
// ModelContent writes files to a temporary folder and loads them by resource path, so bad content
// must surface as a ContentError.
std::shared_ptr<Model> Read(const testing_glb::GlbSpec& spec = {}) {
    const std::string bytes = testing_glb::MakeGlb(spec);
    std::string error;
    auto m = ReadGlb(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(),
                     "Models/MDL_fixture", error);
    // An ASSERT cannot be used in a function that returns a value, so a failed read is reported
    // here and still returns null. Callers that go on to use the model check it themselves.
    EXPECT_TRUE(m) << error;
    return m;
}

void ExpectNear(const Vector3& got, const Vector3& want, float tolerance = 1e-4f) {
    EXPECT_NEAR(got.x, want.x, tolerance);
    EXPECT_NEAR(got.y, want.y, tolerance);
    EXPECT_NEAR(got.z, want.z, tolerance);
}

// Where the vertex shader puts a vertex: its joints' matrices blended by its weights.
Vector3 Skinned(const Mesh& mesh, size_t i, const Matrix4x4* joints) {
    Vector3 p;
    const Vector4& w = mesh.weights[i];
    // All four slots are read, even those of weight 0, so every joint index must lie within the
    // array. The result is a true blend only if the weights sum to one.
    for (int k = 0; k < 4; ++k)
        p += joints[mesh.joints[i][size_t(k)]].MultiplyPoint3x4(mesh.vertices[i]) * w[k];
    return p;
}

TEST(Model, FixtureGivesMirroredMeshSkinAndClip) {
    auto m = Read();
    ASSERT_TRUE(m);
    ASSERT_EQ(m->nodes.size(), 3u);  // Root, Body, Bone1: parents first
    EXPECT_EQ(m->nodes[0].name, "Root");
    ASSERT_EQ(m->draws.size(), 1u);
    EXPECT_EQ(m->draws[0].skin, 0);
    const Mesh& mesh = m->meshOf(m->draws[0]);
    ASSERT_EQ(mesh.vertices.size(), 6u);
    ExpectNear(mesh.vertices[0], {-1, 0, 0});  // X mirrored
    ExpectNear(mesh.vertices[3], {-1, 1, 0});
    // glTF counts v from the top, so the file's 0 becomes 1 here.
    EXPECT_FLOAT_EQ(mesh.uv[0].y, 1.0f);  // v counts from the bottom
    ASSERT_EQ(mesh.uv2.size(), 6u);
    // Vertex 2 is shared equally by two joints, and the skinning test relies on it for its blended
    // case.
    EXPECT_FLOAT_EQ(mesh.weights[2].x, 0.5f);
    EXPECT_FLOAT_EQ(mesh.weights[2].y, 0.5f);
    EXPECT_EQ(mesh.joints[2][1], 1);
    // Each triangle faces where its normal points under the engine's winding rule.
    for (size_t t = 0; t < mesh.indices.size(); t += 3) {
        const Vector3 a = mesh.vertices[mesh.indices[t]], b = mesh.vertices[mesh.indices[t + 1]],
                      c = mesh.vertices[mesh.indices[t + 2]];
        // Mirroring one axis reverses the sign of a cross product. A triangle whose cross product
        // agreed with its normal in the file therefore needs the minus here, with its indices in
        // the same order.
        EXPECT_GT(Vector3::Dot(-Vector3::Cross(b - a, c - a), mesh.normals[mesh.indices[t]]), 0.0f);
    }
    ASSERT_EQ(m->skins.size(), 1u);
    EXPECT_EQ(m->skins[0].joints.size(), 2u);
    const ModelClip* clip = m->FindClip("swing");
    ASSERT_TRUE(clip);
    EXPECT_FLOAT_EQ(clip->start, 0.0f);
    EXPECT_FLOAT_EQ(clip->end, 1.0f);
    ASSERT_EQ(clip->channels.size(), 1u);
    EXPECT_EQ(clip->channels[0].path, ChannelPath::Rotation);
    EXPECT_EQ(m->teamMaterial, 0);
    // The parentheses keep the commas inside the braces from being taken as separate macro
    // arguments.
    EXPECT_EQ(m->materials[0]->color(), (Color{0.2f, 0.4f, 0.8f, 1.0f}));
    // The largest x is 0 because mirroring has moved the model to the negative side.
    ExpectNear(m->bounds.max(), {0, 1.5f, 1});
}

TEST(Model, SkinnedVerticesLandWhereTheJointMatricesPutThem) {
    auto m = Read();
    ASSERT_TRUE(m);
    const Mesh& mesh = m->meshOf(m->draws[0]);
    const ModelClip* clip = m->FindClip("swing");
    // The bone turns about +z in the file, so about -z once mirrored: (1, 0) of the file's x-y
    // goes to (0, 1) at the end, (0.707, 0.707) half way.
    struct Case {
        float time;
        size_t vertex;
        Vector3 want;
    };
    // The bone turns about (0, 1). Vertex 3 starts one unit to its left, at (-1, 1), and ends one
    // unit above it, at (0, 2). Vertex 2 rests at (0, 0.5): the root leaves it there, the bone
    // alone would take it to (-0.5, 1), and half of each gives (-0.25, 0.75).
    const Case cases[] = {
        {0.0f, 3, {-1, 1, 0}},                // bind pose
        {0.5f, 3, {-0.70711f, 1.70711f, 0}},  // on the bone alone
        {1.0f, 3, {0, 2, 0}},
        {1.0f, 0, {-1, 0, 0}},          // on the root, which stays
        {1.0f, 2, {-0.25f, 0.75f, 0}},  // half and half
    };
    ModelPose pose;
    pose.Bind(*m);
    // One matrix for each of the fixture skin's two joints. JointMatrices is given no size, so the
    // array has to be large enough.
    Matrix4x4 joints[2];
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "time " << c.time << " vertex " << c.vertex);
        const ClipSample s{clip, c.time, 1};
        // The order matters: Sample sets the nodes' own poses, UpdateGlobals carries them down
        // from parent to child, and JointMatrices reads the result.
        pose.Sample(&s, 1);
        pose.UpdateGlobals();
        pose.JointMatrices(0, joints);
        ExpectNear(Skinned(mesh, c.vertex, joints), c.want);
    }
}

TEST(Model, EveryCutOrFlippedByteIsRefusedWithAMessageOrStillReads) {
    const std::string good = testing_glb::MakeGlb();
    auto read = [](const std::string& bytes, std::string& error) {
        return ReadGlb(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), "Cut", error);
    };
    // Runs from the empty file to one byte short of the whole, and none of these may be accepted.
    for (size_t n = 0; n < good.size(); ++n) {
        std::string error;
        EXPECT_FALSE(read(good.substr(0, n), error)) << n;
        EXPECT_FALSE(error.empty()) << n;
    }
    for (size_t i = 0; i < good.size(); ++i) {
        std::string bytes = good;
        // XOR with a value other than zero always changes the byte. The file may still be
        // readable, for instance when the byte belongs to a coordinate, so a message is demanded
        // only when reading fails.
        bytes[i] = char(bytes[i] ^ 0x5A);
        std::string error;
        if (!read(bytes, error)) {
            EXPECT_FALSE(error.empty()) << i;
        }
    }
}

// One figure whose Animation drives its ModelRenderer. The pointers are borrowed from rt, which
// owns what they point to.
struct Scene {
    Runtime rt;
    RenderSystem* render;
    Animation* anim;
    ModelRenderer* model;
    explicit Scene(std::vector<AnimationStateDef> states) {
        rt.AddSystem(std::make_unique<AnimationSystem>());
        render = &rt.GetOrAddSystem<RenderSystem>();
        render->SetDrawListsWanted(true);
        GameObject* go = rt.CreateObject("Figure");
        anim = go->AddComponent<Animation>();
        // The states must be in place before Play(), which is called without a name and so has to
        // find one among them.
        anim->states = std::move(states);
        model = go->AddComponent<ModelRenderer>();
        model->SetModel(Read());
        anim->Play();
    }
    Vector3 Vertex(size_t i) {
        // Brings the joint matrices up to date with the current samples. Without it the matrices
        // read next would not match the step just taken.
        model->PrepareDraws();
        uint32_t count = 0;
        const Matrix4x4* joints = model->drawJoints(0, count);
        return Skinned(model->model->meshOf(model->model->draws[0]), i, joints);
    }
};

TEST(ModelRenderer, StretchedClipEndsExactlyAtTheStatesEnd) {
    // The clip lasts 1 s and the state 2.5 s, so the clip has to play at 0.4 of its own speed.
    Scene s({{"swing", 2.5f, WrapMode::Once, 1}});
    const float dt = 1.0f / 60.0f;
    int frames = 0;
    s.rt.Step(dt);
    // With the step above this makes 75 steps, or 1.25 s, half of the state. A single step turns
    // the bone by about 0.01 radians, so the wider tolerance below forgives being one frame off.
    for (; frames < 75 - 1; ++frames) s.rt.Step(dt);
    // Half the state is half the clip.
    ExpectNear(s.Vertex(3), {-0.70711f, 1.70711f, 0}, 2e-2f);
    // The limit on frames turns a state that never ends into a failed check instead of an endless
    // loop.
    while (s.anim->IsPlaying("swing") && frames < 400) {
        s.rt.Step(dt);
        ++frames;
    }
    // Counts the step taken before the loops, so the end should come at about 150 steps, give or
    // take one.
    EXPECT_NEAR(float(frames + 1) * dt, 2.5f, dt + 1e-4f);
    // Once over, the state holds its last key exactly.
    ExpectNear(s.Vertex(3), {0, 2, 0}, 1e-5f);
    s.rt.Step(dt);
    ExpectNear(s.Vertex(3), {0, 2, 0}, 1e-5f);
}

TEST(ModelRenderer, CrossFadeWeightsSumToOne) {
    Scene s({{"swing", 1, WrapMode::Loop, 1}, {"still", 1, WrapMode::Loop, 1}});
    // This is the renderer's own fade, used when the Animation switches state at once, as Play
    // does below. It lasts 6 frames, so the 10 steps that follow run past its end.
    s.model->crossFade = 0.1f;
    const float dt = 1.0f / 60.0f;
    for (int i = 0; i < 10; ++i) s.rt.Step(dt);
    auto total = [&] {
        float w = 0;
        for (const ClipSample& c : s.model->samples()) w += c.weight;
        return w;
    };
    EXPECT_NEAR(total(), 1.0f, 1e-6f);
    s.anim->Play("still");
    float oldShare = 1.0f;
    for (int i = 0; i < 10; ++i) {
        s.rt.Step(dt);
        SCOPED_TRACE(i);
        EXPECT_NEAR(total(), 1.0f, 1e-6f);
        float share = 0;  // of the clip fading out
        // The samples of "still" carry no clip, so whatever has one belongs to the "swing" that is
        // fading out.
        for (const ClipSample& c : s.model->samples())
            if (c.clip) share += c.weight;
        // The share may stay level but must not rise, or the old pose would flicker back during
        // the fade.
        EXPECT_LE(share, oldShare);
        oldShare = share;
    }
    EXPECT_FLOAT_EQ(oldShare, 0.0f);  // 0.1 s later the fade is over
    // The game's own cross-fades blend as the Animation says, still summing to one.
    s.anim->CrossFade("swing", 0.3f);
    for (int i = 0; i < 5; ++i) {
        s.rt.Step(dt);
        EXPECT_NEAR(total(), 1.0f, 1e-6f);
    }
    // Five steps are about 0.08 s of a 0.3 s fade, so both sides must still be present.
    EXPECT_GE(s.model->samples().size(), 2u);
}

// Gives each test an empty content folder in place of the game's own, and puts the usual search
// root back afterwards.
class ModelContent : public ::testing::Test {
  protected:
    void SetUp() override {
        // The component names in the JSON below can be looked up only once their types are
        // registered.
        RegisterRenderTypes(TypeRegistry::Instance());
        RegisterAnimationTypes(TypeRegistry::Instance());
        // The process id keeps test programs running at the same time out of each other's folders.
        dir = std::filesystem::temp_directory_path() /
              ("bb_model_content_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "Models");
        std::filesystem::create_directories(dir / "Textures");
        // Resources already loaded would otherwise still answer for the same path after the search
        // root has changed.
        Resources::UnloadAll();
        Resources::SetSearchRoots({dir});
    }
    void TearDown() override {
        Resources::UnloadAll();
        Resources::SetSearchRoots({std::filesystem::path(BB_SOURCE_CONTENT_DIR) / "Resources"});
        std::filesystem::remove_all(dir);
    }
    void Write(const std::string& name, const std::string& bytes) {
        // The stream is a temporary, so the file is closed by the end of the statement and
        // complete before anything loads it. Binary mode keeps the bytes as they are.
        std::ofstream(dir / name, std::ios::binary) << bytes;
    }
    // What loading the components says, or "" when they load.
    std::string ReadError(const char* components) {
        Runtime rt;
        LoadContext ctx{"thing.json"};
        try {
            GameObject* go = rt.CreateStagedObject("thing");
            // The first callback makes the objects the builder asks for. The second finds nothing,
            // as these components refer to no other object.
            ObjectBuilder builder(
                ctx, [&](std::string n) { return rt.CreateStagedObject(std::move(n)); },
                [](const GameObject&, Transform*) -> GameObject* { return nullptr; });
            const Json list = Json::parse(components);
            for (size_t i = 0; i < list.size(); ++i)
                builder.ReadComponent(go, list[i], "/components/" + std::to_string(i));
            // Deferred work waits until the whole list has been read. It runs inside the try so
            // that its errors are returned like the others.
            ctx.RunDeferred();
        } catch (const ContentError& e) {
            // Other kinds of exception are not caught, so they fail the test instead of passing
            // for a content error.
            return e.what();
        }
        return "";
    }
    std::filesystem::path dir;
};

TEST_F(ModelContent, BadModelsAndMissingClipsAreContentErrorsNamingTheFile) {
    const std::string good = testing_glb::MakeGlb();
    testing_glb::GlbSpec five;
    five.influences = 5;
    testing_glb::GlbSpec big;
    // One joint over the limit, the smallest skin that has to be refused.
    big.joints = kMaxSkinJoints + 1;
    struct Case {
        const char* file;
        std::string bytes;
        const char* says;
    };
    const Case cases[] = {
        {"MDL_truncated", good.substr(0, good.size() / 2), "truncated"},
        {"MDL_text", "{\"asset\": {\"version\": \"2.0\"}}", "not a binary glTF file"},
        {"MDL_five", testing_glb::MakeGlb(five), "more than 4 joints a vertex"},
        {"MDL_big", testing_glb::MakeGlb(big), "more than the 48"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Write(std::string("Models/") + c.file + ".glb", c.bytes);
        const std::string error = ReadError(
            (std::string(R"([{"type": "ModelRenderer", "model": "Models/)") + c.file + "\"}]")
                .c_str());
        // The message must name the file as well as the fault, or whoever edits the content could
        // not tell which model to mend.
        EXPECT_NE(error.find(std::string(c.file) + ".glb"), std::string::npos) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
    EXPECT_NE(ReadError(R"([{"type": "ModelRenderer", "model": "Models/MDL_absent"}])")
                  .find("MDL_absent"),
              std::string::npos);
    Write("Models/MDL_ok.glb", good);
    // The good case: "swing" exists in the model, and a state length of 0.5 s against a clip of 1
    // s is no error.
    EXPECT_EQ(ReadError(R"([{"type": "Animation", "states": [{"name": "swing", "length": 0.5}]},
                            {"type": "ModelRenderer", "model": "Models/MDL_ok", "crossFade": 0.2}])"),
              "");
    // "swing" has a clip and "jump" has none, so the message must name the model and the state
    // that lacks one.
    const std::string missing =
        ReadError(R"([{"type": "Animation", "states": [{"name": "swing"}, {"name": "jump"}]},
                                             {"type": "ModelRenderer", "model": "Models/MDL_ok"}])");
    EXPECT_NE(missing.find("MDL_ok.glb"), std::string::npos) << missing;
    EXPECT_NE(missing.find("\"jump\""), std::string::npos) << missing;
}

TEST_F(ModelContent, PngTexturesAreMipmappedRepeatingAndStoredBottomRowFirst) {
    // Two rows: red on top, blue below.
    const uint8_t pixels[] = {255, 0, 0, 255, 255, 0, 0, 255, 0, 0, 255, 255, 0, 0, 255, 255};
    // The last argument is the length of a row in bytes: 2 pixels of 4 bytes each.
    ASSERT_TRUE(
        stbi_write_png((dir / "Textures" / "floor.png").string().c_str(), 2, 2, 4, pixels, 8));
    auto t = Resources::Load<Texture>("Textures/floor");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->width, 2);
    // Byte 2 is the blue of the first pixel. The second row starts at byte 8, after 2 pixels of 4
    // bytes, so index 8 is its red.
    EXPECT_EQ(t->pixels[2], 255);  // the bottom row first: blue
    EXPECT_EQ(t->pixels[8], 255);  // then red
    EXPECT_TRUE(t->mipmaps && t->trilinear && t->repeat);
    // The file opens with the PNG signature but has no image after it, so it has to fail in
    // decoding with a ContentError.
    Write("Textures/broken.png", "\x89PNG\r\n\x1a\nnot really");
    EXPECT_THROW(Resources::Load<Texture>("Textures/broken"), ContentError);
}

TEST_F(ModelContent, APictureDescriptionClampsItsPictureAndNamesWhatIsWrong) {
    const uint8_t pixels[] = {255, 0, 0, 255, 255, 0, 0, 255, 0, 0, 255, 255, 0, 0, 255, 255};
    ASSERT_TRUE(
        stbi_write_png((dir / "Textures" / "card.png").string().c_str(), 2, 2, 4, pixels, 8));
    // The description may share the picture's name: the picture itself is the PNG file.
    Write("Textures/card.json", R"({"picture": "Textures/card", "repeat": false})");
    // Names only mipmaps, so repeat keeps its default, while trilinear goes off along with the
    // mipmaps it would blend.
    Write("Textures/flat.json", R"({"picture": "Textures/card", "mipmaps": false})");
    auto card = Resources::Load<Texture>("Textures/card");
    ASSERT_TRUE(card);
    EXPECT_EQ(card->width, 2);
    EXPECT_EQ(card->pixels[2], 255);
    EXPECT_FALSE(card->repeat);
    EXPECT_TRUE(card->mipmaps);
    auto flat = Resources::Load<Texture>("Textures/flat");
    ASSERT_TRUE(flat);
    EXPECT_TRUE(flat->repeat);
    EXPECT_FALSE(flat->mipmaps || flat->trilinear);

    // Three different faults: a picture that does not exist, a key the description does not know,
    // and a picture that cannot be decoded.
    Write("Textures/lost.json", R"({"picture": "Textures/absent", "repeat": false})");
    Write("Textures/odd.json", R"({"picture": "Textures/card", "wrap": "clamp"})");
    Write("Textures/bad.json", R"({"picture": "Textures/broken"})");
    Write("Textures/broken.png", "\x89PNG\r\n\x1a\nnot really");
    for (const char* path : {"Textures/lost", "Textures/odd", "Textures/bad"}) {
        try {
            Resources::Load<Texture>(path);
            // Reached only if the load did not throw. The failure is not fatal, so the remaining
            // paths are still tried.
            ADD_FAILURE() << path << " loaded";
        } catch (const ContentError& e) {
            // Cuts off the 9 characters of "Textures/", leaving "lost", "odd" or "bad". For "bad"
            // the message must therefore name the description, even though the fault lies in the
            // picture it points to.
            EXPECT_NE(std::string(e.what()).find(std::string(path).substr(9)), std::string::npos)
                << e.what();
        }
    }
}

}  // namespace
}  // namespace engine
