#pragma once
// A screen manager with a small screen table, built in code: every screen an object under one
// canvas, a stand-in for the animated elements, and scene loads that are only recorded.
#include <functional>
#include <string>
#include <vector>

#include "GameContentSupport.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Text.h"
#include "game/ui/UIManager.h"
#include "game/ui/animation/AnimatedElementController.h"

namespace bladebolt::testing {

// Animates until the test says it is done.
class FakeElement final : public AnimatedElementController {
    BB_COMPONENT(FakeElement)
  public:
    int plays = 0;
    void OnEnable() override {}
    void OnDisable() override {}
    void Play() override { ++plays; }
    void Stop() override {}
    void Reset() override { progress = 0; }
    void Finish() { isAnimating = false; }
};

struct ScreenTest : GameTest {
    engine::GameObject* canvas = nullptr;
    UIManager* ui = nullptr;
    SCR_main* main = nullptr;
    std::vector<std::string> loads;  // scenes built, in order

    void SetUp() override {
        GameTest::SetUp();
        // The real content folder: the generated songs, and the templates the game manager loads.
        engine::Content::Configure(BB_SOURCE_CONTENT_DIR, BB_GENERATED_DIR);
        engine::Resources::UnloadAll();
        rt.SetSceneBuilder([this](const std::string& scene, std::vector<engine::GameObject*>&) {
            loads.push_back(scene);
        });
        rt.LoadSceneImmediate("menu");
        loads.clear();
        canvas = rt.CreateStagedObject("Canvas");
        main = canvas->AddComponent<SCR_main>();
        main->stageName = {"menu", "stage1", "stage2"};
        main->stageObjectives = {"Defeat every enemy", "Find the portal"};
        main->useMobileController = false;
        SCR_main::gotoScene() = "menu";
    }
    void TearDown() override {
        engine::Resources::UnloadAll();
        GameTest::TearDown();
    }

    // An interface object of screen `screen` under the canvas, with component T.
    template <class T>
    T* AddScreen(GameScreen screen, const std::string& name) {
        engine::GameObject* go = Child(canvas, name);
        T* c = go->AddComponent<T>();
        for (UIScreen& entry : table)
            if (entry.relatedScreen == screen) entry.relatedGOs.emplace_back(go);
        return c;
    }
    engine::GameObject* Child(engine::GameObject* parent, const std::string& name) {
        engine::GameObject* go = rt.CreateStagedObject(name);
        go->transform()->SetParent(parent->transform(), false);
        return go;
    }
    template <class T>
    T* Add(engine::GameObject* parent, const std::string& name) {
        return Child(parent, name)->AddComponent<T>();
    }

    // One entry per screen, as content would have it.
    std::vector<UIScreen> table = [] {
        std::vector<UIScreen> t;
        for (GameScreen s : {GameScreen::Intro, GameScreen::MainMenu, GameScreen::Options,
                             GameScreen::CharacterSelection, GameScreen::Gameplay,
                             GameScreen::GameOver, GameScreen::GameFinished}) {
            UIScreen e;
            e.relatedScreen = s;
            t.push_back(e);
        }
        t[1].loadScene = true;
        t[1].sceneName = "menu";
        t[4].loadScene = true;  // its scene is the stage's, named at run time
        return t;
    }();

    // Makes the canvas live with the screen manager starting at `start`; `configure` fills the
    // manager's other fields before its creation.
    void GoLive(GameScreen start = GameScreen::MainMenu,
                const std::function<void(UIManager&)>& configure = nullptr) {
        ui = canvas->AddComponent<UIManager>();
        ui->startingScreen = start;
        ui->allScreens = table;
        if (configure) configure(*ui);
        rt.MakeLive({canvas});
    }
};

}  // namespace bladebolt::testing
