/*
 * Turns scenes and object templates written as JSON into live objects and checks the result. The
 * registry ties JSON names to the members of Walker and Step; a scene goes from text through that
 * registry to components, whose references are then pointed at objects. The tests also cover
 * changes made to a placed template, copies made at run time and the file and pointer named in
 * errors. Registry, loaded resources and content folder are shared by the process, so the fixture
 * resets the last two for each test and fills the registry once.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/content/Content.h"
#include "engine/content/Template.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Behaviour.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

enum class Mode { Walk, Run };

// Sits in a list and holds a reference itself, so references have to be resolved inside nested
// values too.
struct Step {
    float length = 0;
    Ref<GameObject> marker;
};

class Walker : public Behaviour {
    BB_COMPONENT(Walker)
  public:
    int count = 0;
    float speed = 0;
    std::string label;
    Vector3 offset;
    Color tint;
    Mode mode = Mode::Walk;
    std::vector<Step> steps;
    // A reference in JSON names an object, and the field's type picks what is taken from it: its
    // Transform here, its Walker for the next field.
    Ref<Transform> muzzle;
    Ref<Walker> buddy;
    Ref<GameObject> prefab;
    // Not registered as a field, so content cannot set it; it shows whether Ping ran and with what
    // argument.
    int calls = 0;
    void Ping(int n) { calls += n; }
};

void RegisterOnce() {
    // The registry outlives the single test, so a second run of the registrations is skipped.
    static bool done = false;
    if (done) return;
    done = true;
    TypeRegistry& r = TypeRegistry::Instance();
    r.Enum<Mode>("Mode", {{"Walk", Mode::Walk}, {"Run", Mode::Run}});
    r.Struct<Step>("Step").Field("length", &Step::length).Field("marker", &Step::marker);
    r.Component<Walker>()
        .Field("count", &Walker::count)
        .Field("speed", &Walker::speed)
        .Field("label", &Walker::label)
        .Field("offset", &Walker::offset)
        .Field("tint", &Walker::tint)
        .Field("mode", &Walker::mode)
        .Field("steps", &Walker::steps)
        .Field("muzzle", &Walker::muzzle)
        .Field("buddy", &Walker::buddy)
        .Field("prefab", &Walker::prefab)
        .Operation("Ping", &Walker::Ping);
}

struct ContentTest : ::testing::Test {
    fs::path dir =
        fs::temp_directory_path() /
        ("bb-content-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    void SetUp() override {
        RegisterOnce();
        // Clears what an interrupted run may have left under the same name.
        fs::remove_all(dir);
        fs::create_directories(dir / "scenes");
        fs::create_directories(dir / "Resources/Objects");
        // Templates stay loaded between tests, and two tests may write different text to the same
        // resource path.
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
    // Gives the message of the content error, or an empty string if the scene builds. Other
    // exceptions pass through and fail the test.
    std::string ErrorOf(const std::string& scene) {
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

// Paths in a template start at its root: Arm/Muzzle goes down by child names, and "." is the root
// itself, so buddy points at the Walker that holds it.
const char* kTemplate = R"({
  "name": "Grunt", "tag": "Enemy",
  "components": [{"type": "Walker", "count": 2, "muzzle": {"ref": "Arm/Muzzle"},
                  "buddy": {"ref": "."}}],
  "children": [{"name": "Arm", "children": [{"name": "Muzzle", "position": [0, 1, 0.5]}]}]
})";

TEST_F(ContentTest, SceneFieldsReferencesAndTemplatesLoad) {
    Write("Resources/Objects/OBJ_grunt.json", kTemplate);
    // Hero refers to Marker, which comes later in the list, so references can be resolved only
    // once the objects of the file exist. Placed takes the template and replaces its name,
    // position and count; the tag and the rest of the Walker stay.
    Write("scenes/one.json", R"({"objects": [
      {"name": "Hero", "position": [1, 0, 2], "rotation": [0, 90, 0],
       "components": [{"type": "Walker", "count": 3, "speed": 1.5, "label": "hi",
                       "offset": [1, 2, 3], "tint": "#FF000080", "mode": "Run",
                       "steps": [{"length": 2, "marker": {"ref": "Marker"}}],
                       "buddy": {"ref": "Marker"}, "prefab": {"asset": "Objects/OBJ_grunt"}}]},
      {"name": "Marker", "tag": "SpawnPointEnemy",
       "components": [{"type": "Walker", "enabled": false}]},
      {"template": "Objects/OBJ_grunt", "name": "Placed", "position": [5, 0, 5],
       "components": [{"type": "Walker", "count": 9}]}
    ]})");
    Runtime rt;
    // Must come before the load, so that the runtime can find the scene "one" in the content
    // folder.
    Content::Attach(rt);
    rt.LoadSceneImmediate("one");
    GameObject* hero = rt.Find("Hero");
    ASSERT_NE(hero, nullptr);
    auto* w = hero->GetComponent<Walker>();
    EXPECT_EQ(w->count, 3);
    EXPECT_FLOAT_EQ(w->speed, 1.5f);
    EXPECT_EQ(w->label, "hi");
    EXPECT_EQ(w->offset, (Vector3{1, 2, 3}));
    // The last two digits are alpha: 0x80 is 128 of 255, about 0.502, hence the tolerance.
    EXPECT_NEAR(w->tint.a, 0.5f, 0.01f);
    EXPECT_EQ(w->mode, Mode::Run);
    ASSERT_EQ(w->steps.size(), 1u);
    GameObject* marker = rt.FindWithTag("SpawnPointEnemy");
    EXPECT_EQ(w->steps[0].marker.get(), marker);
    EXPECT_EQ(w->buddy.get(), marker->GetComponent<Walker>());
    EXPECT_FALSE(marker->GetComponent<Walker>()->enabled());
    // A turn of 90 degrees about y takes forward from +z to +x.
    EXPECT_EQ(hero->transform()->forward(), (Vector3{1, 0, 0}));
    ASSERT_TRUE(w->prefab);
    // The field holds the template's object, which stays out of the running scene and serves as
    // the source for Instantiate below.
    EXPECT_FALSE(w->prefab->isLive());

    GameObject* placed = rt.Find("Placed");
    ASSERT_NE(placed, nullptr);
    // The entry's Walker changes the one from the template and adds no second: the same component
    // has the new count 9 and the template's muzzle.
    EXPECT_EQ(placed->GetComponent<Walker>()->count, 9);
    EXPECT_EQ(placed->tag(), "Enemy");
    // References inside the placed copy point into the copy, not the template.
    EXPECT_EQ(placed->GetComponent<Walker>()->muzzle.get(),
              placed->transform()->Find("Arm/Muzzle"));

    GameObject* clone = rt.Instantiate(*w->prefab, {0, 0, 0}, Quaternion::identity());
    auto* cw = clone->GetComponent<Walker>();
    EXPECT_EQ(cw->muzzle.get(), clone->transform()->Find("Arm/Muzzle"));
    // Copying has to aim references inside the object at the copy; otherwise the clone's buddy
    // would still be the template's Walker.
    EXPECT_EQ(cw->buddy.get(), cw);
    TypeRegistry::Instance().CallOperation(*cw, "Ping", OperationArg{OperationArg::Kind::Int, 4});
    EXPECT_EQ(cw->calls, 4);
}

TEST_F(ContentTest, ErrorsNameTheFileAndPointer) {
    // The pointer leads to the faulty entry itself, down to the misspelt key. The last text is no
    // JSON at all, so it has no entry to point at and only the file is named.
    struct Case {
        const char* scene;
        const char* expected;
    } cases[] = {
        {R"({"objects": [{"components": [{"type": "Nope"}]}]})",
         "/objects/0/components/0/type: unknown component type \"Nope\""},
        {R"({"objects": [{"components": [{"type": "Walker", "cnt": 1}]}]})",
         "/objects/0/components/0/cnt: unknown field \"cnt\" of Walker"},
        {R"({"objects": [{"components": [{"type": "Walker", "count": "x"}]}]})",
         "/objects/0/components/0/count: expected an integer"},
        {R"({"objects": [{"components": [{"type": "Walker", "mode": "Fly"}]}]})",
         "/objects/0/components/0/mode: expected one of \"Walk\", \"Run\""},
        {R"({"objects": [{"components": [{"type": "Walker", "buddy": {"ref": "Ghost"}}]}]})",
         "/objects/0/components/0/buddy/ref: no object \"Ghost\" in this file"},
        {R"({"objects": [{"template": "Objects/Missing"}]})",
         "/objects/0/template: no object template \"Objects/Missing\""},
        {R"({"objects": [{"children": [{"nmae": "x"}]}]})",
         "/objects/0/children/0/nmae: unknown key \"nmae\" of an object"},
        {R"({"objects": [ {"name": ]})", "invalid JSON"},
    };
    for (const Case& c : cases) {
        Write("scenes/bad.json", c.scene);
        std::string err = ErrorOf("bad");
        EXPECT_NE(err.find("bad.json"), std::string::npos) << err;
        EXPECT_NE(err.find(c.expected), std::string::npos) << c.scene << "\n -> " << err;
    }
}

TEST_F(ContentTest, ValidatorReportsABrokenTemplate) {
    // This scene is valid and does not use the broken template, so the error can appear only if
    // Validate checks templates that no scene mentions.
    Write("scenes/ok.json", R"({"objects": []})");
    Write("Resources/Objects/OBJ_bad.json",
          R"({"components": [{"type": "Walker", "speed": true}]})");
    try {
        Content::Validate();
        FAIL() << "expected a content error";
    } catch (const ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("OBJ_bad.json"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("/components/0/speed"), std::string::npos);
    }
}

TEST_F(ContentTest, ResourcePathsCannotLeaveTheContentFolder) {
    // The file exists just above the Resources folder and would be a valid template. A null result
    // therefore means that the path was refused, not that nothing was there.
    Write("secret.json", R"({"components": []})");
    EXPECT_EQ(Resources::TryLoad<Template>("../secret"), nullptr);
    // Joining an absolute path with std::filesystem drops the folder in front of it, so this is a
    // second way out besides "..".
    EXPECT_EQ(Resources::TryLoad<Template>("/etc/passwd"), nullptr);
}

}  // namespace
