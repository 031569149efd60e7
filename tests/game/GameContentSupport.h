#pragma once
// Tests that load the game's real content: every module's types registered once, the source
// content folder and the build's generated sounds.
#include "GameTestSupport.h"
#include "engine/animation/AnimationTypes.h"
#include "engine/audio/AudioTypes.h"
#include "engine/content/Content.h"
#include "engine/content/Resources.h"
#include "engine/content/Template.h"
#include "engine/content/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UiTypes.h"
#include "game/GameTypes.h"
#include "game/core/SCR_main.h"
#include "game/stage/SCR_stage.h"
#if __has_include("engine/physics/PhysicsTypes.h")
#include "engine/physics/PhysicsTypes.h"
#define BB_GAME_TEST_PHYSICS_TYPES 1
#endif

namespace bladebolt::testing {

inline void RegisterEverything() {
    static bool done = false;
    if (done) return;
    done = true;
    engine::TypeRegistry& r = engine::TypeRegistry::Instance();
    using namespace engine;
    RegisterAnimationTypes(r);
    RegisterAudioTypes(r);
    RegisterRenderTypes(r);
    RegisterUiTypes(r);
#ifdef BB_GAME_TEST_PHYSICS_TYPES
    RegisterPhysicsTypes(r);
#else
    // Until the collision module registers its own, the fields our content sets.
    r.Component<BoxCollider>()
        .Field("isTrigger", &BoxCollider::isTrigger)
        .Field("center", &BoxCollider::center)
        .Field("size", &BoxCollider::size);
    r.Component<Rigidbody>()
        .Field("isKinematic", &Rigidbody::isKinematic)
        .Field("useGravity", &Rigidbody::useGravity);
#endif
    RegisterGameTypes(r);
}

struct GameContentTest : GameTest {
    void SetUp() override {
        GameTest::SetUp();
        RegisterEverything();
        engine::Content::Configure(BB_SOURCE_CONTENT_DIR, BB_GENERATED_DIR);
        engine::Resources::UnloadAll();
    }
    // The game manager with `heroTemplate` as the chosen hero enters stage1; returns the running
    // stage (null if it did not start) after its first frames.
    SCR_stage* EnterStage1(const std::string& heroTemplate) {
        engine::Content::Attach(rt);
        engine::GameObject* go = rt.CreateStagedObject("Main");
        auto* main = go->AddComponent<SCR_main>();
        auto hero = engine::Resources::Load<engine::Template>(heroTemplate);
        if (!hero) return nullptr;
        main->playerObj1 = hero->root();
        main->useMobileController = false;
        SCR_main::gotoScene() = "stage1";
        rt.MakeLive({go});
        for (int i = 0; i < 3; ++i) rt.Step(1 / 60.f);
        return SCR_stage::curStage.get();
    }
    void TearDown() override {
        ResetGameStatics();
        engine::Resources::UnloadAll();
        GameTest::TearDown();
    }
};

}  // namespace bladebolt::testing
