/*
 * Sets the objects both ways on each call, so an object listed in two entries ends up as the later
 * call leaves it.
 */
#include "game/ui/UIScreen.h"

namespace bladebolt {

bool UIScreen::SwitcScreen(GameScreen currentScreen) const {
    const bool shown = currentScreen == relatedScreen;
    for (const engine::Ref<engine::GameObject>& go : relatedGOs)
        if (go) go->SetActive(shown);
    return shown;
}

}  // namespace bladebolt
