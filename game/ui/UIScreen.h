#pragma once
// One entry of the screen table: the interface objects of a screen, and the scene and song that
// come with it.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/ui/GameScreen.h"

namespace bladebolt {

struct UIScreen {
    GameScreen relatedScreen = GameScreen::None;
    bool updateMusic = false;
    std::string clipName;  // resource path of the song
    std::vector<engine::Ref<engine::GameObject>> relatedGOs;
    bool loadScene = false;
    std::string sceneName;  // the gameplay entry's is set at run time

    // Shows this entry's objects when `currentScreen` is its screen and hides them otherwise;
    // true when it is its screen.
    bool SwitcScreen(GameScreen currentScreen) const;
};

}  // namespace bladebolt
