// Content a modder or a broken export could hand the game: each must end in a content error
// naming the file and the entry, never in a crash, a hang or a value the game cannot survive.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <fmt/format.h>

#include "engine/content/Content.h"
#include "engine/content/ObjectBuilder.h"
#include "engine/content/Template.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Behaviour.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

enum class Shape { Cone, Sphere };

// A component with a field for each kind of check: numbers with and without a range, a narrow
// integer, a list, an enum and a reference to a template.
class Emitter : public Behaviour {
    BB_COMPONENT(Emitter)
  public:
    int maxParticles = 10;
    float interval = 1;
    // Registered without a range, so only the default bounds apply: 1e300 is refused and -1000000
    // is accepted.
    float spread = 0;
    // The limits come from the type, 0 to 255. Converted without a check, 300 would wrap to 44 and
    // -1 to 255.
    std::uint8_t channel = 0;
    std::vector<int> bursts;
    Shape shape = Shape::Cone;
    Ref<GameObject> spawns;
};

// SetUp calls this for every test, but the registry lives as long as the process, so the flag lets
// the types be registered only once.
void RegisterOnce() {
    static bool done = false;
    if (done) return;
    done = true;
    TypeRegistry& r = TypeRegistry::Instance();
    r.Enum<Shape>("Shape", {{"Cone", Shape::Cone}, {"Sphere", Shape::Sphere}});
    // Both ends of a range are allowed. For the list, the range applies to each element, and an
    // error gives the element's index, as in /bursts/1.
    r.Component<Emitter>()
        .Field("maxParticles", &Emitter::maxParticles, {0, 1000})
        .Field("interval", &Emitter::interval, {0.05, 60})
        .Field("spread", &Emitter::spread)
        .Field("channel", &Emitter::channel)
        .Field("bursts", &Emitter::bursts, {0, 100})
        .Field("shape", &Emitter::shape)
        .Field("spawns", &Emitter::spawns);
}

// Wraps an empty object in `depth` parents, which makes depth + 1 levels: Nested(2) is an object
// in an object in an object.
std::string Nested(int depth) {
    std::string s;
    for (int i = 0; i < depth; ++i) s += R"({"children": [)";
    s += "{}";
    for (int i = 0; i < depth; ++i) s += "]}";
    return s;
}

// `count` empty objects side by side.
std::string Flat(std::size_t count) {
    std::string s;
    for (std::size_t i = 0; i < count; ++i) s += i ? ", {}" : "{}";
    return s;
}

struct BadContentTest : ::testing::Test {
    // Named after the running test, so tests run in parallel processes do not share a folder.
    fs::path dir = fs::temp_directory_path() /
                   ("bb-bad-content-" +
                    std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    void SetUp() override {
        RegisterOnce();
        // Clears what an interrupted earlier run may have left behind.
        fs::remove_all(dir);
        fs::create_directories(dir / "scenes");
        fs::create_directories(dir / "Resources/Objects");
        // Loaded resources are kept for the whole process, so any left from another test are
        // dropped before the content root changes.
        Resources::UnloadAll();
        Content::Configure(dir, {});
    }
    void TearDown() override {
        Resources::UnloadAll();
        fs::remove_all(dir);
    }
    void Write(const std::string& rel, const std::string& text) {
        std::ofstream(dir / rel) << text;
    }
    // The message of the content error that building `scene` raises, or "" when it builds.
    std::string ErrorOf(const std::string& scene) {
        // A runtime of its own for each call, so objects from a scene that failed halfway go away
        // with it. Only ContentError is caught; any other exception fails the test.
        Runtime rt;
        std::vector<GameObject*> roots;
        try {
            Content::BuildScene(rt, scene, roots);
        } catch (const ContentError& e) {
            return e.what();
        }
        return "";
    }
};

TEST_F(BadContentTest, EachBadSceneIsAContentErrorNamingFileAndEntry) {
    // Opens a scene up to the first field of an Emitter. Each case adds its field and closes the
    // four levels again.
    const std::string c = R"({"objects": [{"components": [{"type": "Emitter", )";
    struct Case {
        std::string scene;
        std::string file;  // the file the error names
        std::string expected;
    } cases[] = {
        // Values the game could not survive.
        {c + R"("maxParticles": 5000}]}]})", "bad.json",
         "/objects/0/components/0/maxParticles: 5000 is outside the allowed range 0 to 1000"},
        {c + R"("maxParticles": 2147483647}]}]})", "bad.json",
         "/components/0/maxParticles: 2147483647 is outside"},
        {c + R"("interval": 0}]}]})", "bad.json", "/components/0/interval: 0 is outside"},
        {c + R"("interval": -1}]}]})", "bad.json", "/components/0/interval: -1 is outside"},
        {c + R"("bursts": [5, 101]}]}]})", "bad.json", "/components/0/bursts/1: 101 is outside"},
        {c + R"("bursts": [5, 1000000000]}]}]})", "bad.json",
         "/components/0/bursts/1: 1000000000 is outside"},
        // Every number has the default bounds, even without a range of its own.
        {c + R"("spread": 1e300}]}]})", "bad.json", "/components/0/spread: 1e+300 is outside"},
        {c + R"("channel": -1}]}]})", "bad.json", "/components/0/channel: -1 is outside"},
        {c + R"("channel": 300}]}]})", "bad.json", "/components/0/channel: 300 is outside"},
        {c + R"("maxParticles": 1e19}]}]})", "bad.json", "/components/0/maxParticles: 1e+19"},
        {R"({"objects": [{"position": [1, -9e99, 0]}]})", "bad.json",
         "/objects/0/position/1: -9e+99 is outside"},
        {R"({"objects": [{"position": [1e400, 0, 0]}]})", "bad.json", "invalid JSON"},
        {c + R"("shape": 7}]}]})", "bad.json", "/components/0/shape: expected one of"},
        // Nesting and self-inclusion.
        {R"({"objects": [)" + Nested(5000) + "]}", "bad.json", "nested deeper than 64 levels"},
        {R"({"objects": [{"template": "Objects/OBJ_self"}]})", "OBJ_self.json",
         "/template: the template \"Objects/OBJ_self\" includes itself"},
        {R"({"objects": [{"template": "Objects/OBJ_a"}]})", "OBJ_b.json",
         "/children/0/template: the template \"Objects/OBJ_a\" includes itself"},
        {R"({"objects": [{"template": "Objects/OBJ_spawner"}]})", "OBJ_spawner.json",
         "/components/0/spawns/asset: the template \"Objects/OBJ_spawner\" names itself"},
        {R"({"objects": [{"children": [{"template": "Objects/OBJ_deep"}]}]})", "bad.json",
         "/objects/0/children/0/template: objects nested deeper than 64 levels through"},
        // What a file may expand to: each template of the chain holds two of the one before.
        {R"({"objects": [{"template": "Objects/OBJ_twice20"}]})", "OBJ_twice13.json",
         "/children/1/template: the file makes 16383 objects or more, over the 10000 one file"},
        {R"({"objects": [)" + Flat(ObjectBuilder::kMaxObjects + 1) + "]}", "bad.json",
         "/objects/10000: the file makes 10001 objects or more"},
        // A file the field's loader will not take is itself the fault, not its first user.
        {c + R"("spawns": {"asset": "Objects/OBJ_notATemplate"}}]}]})", "OBJ_notATemplate.json",
         "cannot be read as an object template (\"Objects/OBJ_notATemplate\", which "},
    };
    // Each file holds the one before it twice, so file n makes 2^(n+1) - 1 objects, and number 20
    // would make over two million. Number 12 makes 8191, still within the limit of 10000. In
    // number 13 the second child brings the total to 1 + 8191 + 8191 = 16383, so that is where the
    // error must point.
    for (int i = 1; i <= 20; ++i)
        Write("Resources/Objects/OBJ_twice" + std::to_string(i) + ".json",
              fmt::format(R"({{"children": [{{"template": "Objects/OBJ_twice{0}"}},
                                            {{"template": "Objects/OBJ_twice{0}"}}]}})",
                          i - 1));
    Write("Resources/Objects/OBJ_twice0.json", R"({"components": []})");
    // Valid JSON, but not an object template.
    Write("Resources/Objects/OBJ_notATemplate.json", R"({"colour": 5})");
    Write("Resources/Objects/OBJ_self.json", R"({"template": "Objects/OBJ_self"})");
    // These two include each other. Starting from OBJ_a, the circle closes in OBJ_b, which is
    // therefore the file the error names.
    Write("Resources/Objects/OBJ_a.json", R"({"children": [{"template": "Objects/OBJ_b"}]})");
    Write("Resources/Objects/OBJ_b.json", R"({"children": [{"template": "Objects/OBJ_a"}]})");
    // Names itself through a field and not as a child, which must be refused as well.
    Write("Resources/Objects/OBJ_spawner.json",
          R"({"components": [{"type": "Emitter", "spawns": {"asset": "Objects/OBJ_spawner"}}]})");
    // 64 levels by itself. The scene places it one level down, which makes 65, one over the limit.
    Write("Resources/Objects/OBJ_deep.json", Nested(63));
    for (const Case& k : cases) {
        Write("scenes/bad.json", k.scene);
        // A scene that builds gives an empty string, which fails both checks below.
        const std::string err = ErrorOf("bad");
        // The scene text is cut to 120 characters because some cases are thousands of objects
        // long.
        EXPECT_NE(err.find(k.file), std::string::npos) << k.scene.substr(0, 120) << "\n -> " << err;
        EXPECT_NE(err.find(k.expected), std::string::npos)
            << k.scene.substr(0, 120) << "\n -> " << err;
        // Without this, a later case could be given templates already loaded by an earlier one.
        Resources::UnloadAll();
    }
}

TEST_F(BadContentTest, ValuesAtTheirLimitsStillLoad) {
    // 63 levels here and one parent in the scene come to exactly the 64 allowed.
    Write("Resources/Objects/OBJ_deep.json", Nested(62));
    Write("scenes/good.json", R"({"objects": [{"components": [{"type": "Emitter",
        "maxParticles": 1000, "interval": 0.05, "spread": -1000000, "channel": 255,
        "bursts": [0, 100], "shape": 1}]}, {"children": [{"template": "Objects/OBJ_deep"}]}]})");
    Runtime rt;
    std::vector<GameObject*> roots;
    ASSERT_NO_THROW(Content::BuildScene(rt, "good", roots));
    // Exactly the largest number of objects allowed. It is built into the runtime that already
    // holds the first scene, so the limit has to count per file and not per runtime.
    Write("scenes/large.json", R"({"objects": [)" + Flat(ObjectBuilder::kMaxObjects) + "]}");
    std::vector<GameObject*> many;
    ASSERT_NO_THROW(Content::BuildScene(rt, "large", many));
    EXPECT_EQ(many.size(), ObjectBuilder::kMaxObjects);
    auto* e = roots[0]->GetComponent<Emitter>();
    EXPECT_EQ(e->maxParticles, 1000);
    EXPECT_EQ(e->channel, 255);
    // The scene gives the shape as the number 1, so enums can be read by value as well as by name.
    EXPECT_EQ(e->shape, Shape::Sphere);
    EXPECT_EQ(e->bursts, (std::vector<int>{0, 100}));
}

TEST_F(BadContentTest, ValidatorNeedsTheScenesTheGameNames) {
    Write("scenes/menu.json", R"({"objects": []})");
    // Passes with the one scene present, so the failure below is due to the missing "boot" alone.
    EXPECT_NO_THROW(Content::Validate({"menu"}));
    try {
        Content::Validate({"menu", "boot"});
        FAIL() << "a missing scene the game needs must fail the check";
    } catch (const ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("boot.json"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("no scene \"boot\""), std::string::npos);
    }
}

// The validator walks every resource: a link that leads round in a loop, anywhere below the
// resources, is reported with its path.
TEST_F(BadContentTest, ALoopingLinkAmongTheResourcesIsNamed) {
    Write("scenes/menu.json", R"({"objects": []})");
    fs::create_directories(dir / "Resources/Objects/Deep");
    // A relative target is resolved from the link's own folder, so this link points to itself. It
    // sits two folders down to show that the walk goes below the top level.
    fs::create_symlink("loop.json", dir / "Resources/Objects/Deep/loop.json");
    try {
        Content::Validate({"menu"});
        FAIL() << "a looping link must fail the check";
    } catch (const ContentError& e) {
        EXPECT_EQ(e.file(), (dir / "Resources/Objects/Deep/loop.json").string());
        EXPECT_NE(std::string(e.what()).find("a link that leads round in a loop"),
                  std::string::npos)
            << e.what();
    }
}

TEST_F(BadContentTest, AFileThatIsNoRegularFileIsAContentError) {
    // A folder with a scene's file name: the path exists, yet it must not count as a scene.
    fs::create_directories(dir / "scenes/odd.json");
    EXPECT_FALSE(Content::SceneExists("odd"));
    // Made outside the try block, since only reading the content is expected to throw.
    ResourceFile folder("odd", dir / "scenes/odd.json");
    try {
        folder.json();
        FAIL() << "a folder must not read as content";
    } catch (const ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("is not a regular file"), std::string::npos);
    }
}

}  // namespace
