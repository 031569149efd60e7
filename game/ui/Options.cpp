#include "game/ui/Options.h"

#include "game/core/SCR_main.h"
#include "game/ui/UIManager.h"

namespace bladebolt {

using namespace engine;

namespace {

// Toggles one saved switch when the player asked for the other state than the saved one; a
// switch the screen is deaf to goes back to what is saved.
void Apply(bool ignoreChange, bool wanted, int saved, bool alterSFX, Toggle* toggle) {
    const bool savedOn = saved == 1;
    if (ignoreChange) {
        if (toggle) toggle->SetIsOnWithoutNotify(savedOn);
        return;
    }
    if (wanted == savedOn) return;
    if (SCR_main* main = SCR_main::Instance.get()) main->AlterSetting(alterSFX);
}

}  // namespace

void Options::OnEnable() {
    ignoreChange = true;
    ShowSavedSettings();
    CancelInvoke("SetIngoreChangeToFalse");
    Invoke("SetIngoreChangeToFalse", kDeafSeconds, [this] { SetIngoreChangeToFalse(); });
}

void Options::ShowSavedSettings() {
    if (musicToggle) musicToggle->SetIsOnWithoutNotify(SCR_main::musOn == 1);
    if (sfxToggle) sfxToggle->SetIsOnWithoutNotify(SCR_main::fxOn == 1);
}

void Options::OnMusicValueChanged(bool enableMusic) {
    Apply(ignoreChange, enableMusic, SCR_main::musOn, false, musicToggle.get());
}

void Options::OnSFXValueChanged(bool enableSfx) {
    Apply(ignoreChange, enableSfx, SCR_main::fxOn, true, sfxToggle.get());
}

void Options::Back() {
    if (UIManager* ui = UIManager::Instance.get()) ui->SwitchToMainMenu();
}

}  // namespace bladebolt
