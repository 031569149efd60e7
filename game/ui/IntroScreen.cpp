#include "game/ui/IntroScreen.h"

#include "game/ui/UIManager.h"

namespace bladebolt {

using namespace engine;

void IntroScreen::OnEnable() {
    StartRoutine("StartLogoRoutine", StartLogoRoutine());
}

void IntroScreen::OnDisable() {
    StopAllRoutines();
}

Routine IntroScreen::StartLogoRoutine() {
    // The logo below this screen gets its own enable handlers only after this one's, and an
    // element cannot start before them; from the next frame on it is ready.
    co_await NextFrame{};
    if (logoController) logoController->SwitchAnimation(true);
    while (logoController && logoController->IsAnimating()) co_await NextFrame{};
    if (UIManager* ui = UIManager::Instance().get()) ui->SwitchToMainMenu();
}

}  // namespace bladebolt
