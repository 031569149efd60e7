#pragma once
// Tests that load the game's real content: the source content folder and the build's generated
// sounds (the types are registered by every game test's set-up).
#include "GameTestSupport.h"
#include "engine/content/Content.h"
#include "engine/content/Resources.h"
#include "engine/content/Template.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/SCR_main.h"
#include "game/stage/SCR_stage.h"

namespace bladebolt::testing {

struct GameContentTest : GameTest {
    void SetUp() override {
        GameTest::SetUp();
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
        return SCR_stage::curStage().get();
    }
    void TearDown() override {
        engine::Resources::UnloadAll();
        GameTest::TearDown();
    }
};

}  // namespace bladebolt::testing
