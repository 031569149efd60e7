/*
 * Builds game objects from JSON component lists and checks that the fields read are the ones the
 * running physics sees. Read applies each entry of a list to one staged object, and a test either
 * inspects that object as it stands or makes it live and casts a ray at it. Component types are
 * looked up in the shared registry, so they are registered before the first test.
 */
#include <gtest/gtest.h>

#include "engine/content/ObjectBuilder.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMaskField.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace {

class Looker : public Component {
    BB_COMPONENT(Looker)
  public:
    Looker() = default;
    Looker(const Looker& o) : Component(o), mask(o.mask) {}
    LayerMask mask;
};

class PhysicsContentTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        TypeRegistry& r = TypeRegistry::Instance();
        RegisterPhysicsTypes(r);
        r.Component<Looker>().Field("mask", &Looker::mask);
    }

    GameObject* Read(const char* components) {
        GameObject* go = rt.CreateStagedObject("thing");
        ObjectBuilder builder(
            ctx, [this](std::string n) { return rt.CreateStagedObject(std::move(n)); },
            [](const GameObject&, Transform*) -> GameObject* { return nullptr; });
        const Json list = Json::parse(components);
        // The index becomes part of the location handed to the builder: the second entry is
        // "/components/1".
        for (size_t i = 0; i < list.size(); ++i)
            builder.ReadComponent(go, list[i], "/components/" + std::to_string(i));
        return go;
    }

    Runtime rt;
    // The last test looks for this name in the error text.
    LoadContext ctx{"thing.json"};
};

TEST_F(PhysicsContentTest, CollidersAndBodiesReadTheirFieldsBeforeCreation) {
    GameObject* go = Read(R"([
        {"type": "BoxCollider", "isTrigger": false, "center": [0, 1, 0], "size": [2, 2, 2]},
        {"type": "Rigidbody", "isKinematic": true, "useGravity": false}])");
    rt.MakeCurrent();  // the ray asks the running world
    // Staged until here, so every field has been read before the object goes live.
    rt.MakeLive({go});
    auto* box = go->GetComponent<BoxCollider>();
    EXPECT_EQ(box->bounds().center, (Vector3{0, 1, 0}));
    EXPECT_TRUE(go->GetComponent<Rigidbody>()->isKinematic);
    RaycastHit hit;
    // The box spans z from -1 to 1 at height 1, so a ray from z = -5 meets it.
    ASSERT_TRUE(Physics::Raycast({0, 1, -5}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, box);
    EXPECT_EQ(box->attachedRigidbody(), go->GetComponent<Rigidbody>());
}

TEST_F(PhysicsContentTest, LayerMasksAreNumbersOrLayerNames) {
    // The value is spliced in as raw JSON, so a name has to bring its own quotes.
    auto mask = [&](const char* value) {
        std::string j = std::string(R"([{"type": "Looker", "mask": )") + value + "}]";
        return Read(j.c_str())->GetComponent<Looker>()->mask.value;
    };
    EXPECT_EQ(mask("5"), 5);
    // A plain number is taken as the bits themselves, while names turn into shifted bits: Water is
    // 4 and UI is 5, which gives 16 | 32 = 48.
    EXPECT_EQ(mask(R"(["Water", "UI"])"), (1 << 4) | (1 << 5));
    EXPECT_EQ(mask(R"("Ignore Raycast")"), 1 << 2);
    try {
        // One known name beside the unknown one does not rescue the list.
        mask(R"(["Water", "Ghosts"])");
        FAIL() << "an unknown layer must stop the load";
    } catch (const ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("thing.json"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("Ghosts"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace engine
