/*
 * Shows the saved settings on their controls and writes the player's changes back. The music and
 * sound switches go through Apply() to SCR_main::AlterSetting; the other settings are edited in a
 * copy taken from Saved() and handed to Change(). OnEnable fills the controls, and until its
 * delayed call clears ignoreChange the switch handlers put the saved state back instead of
 * changing it.
 */
#include "game/ui/Options.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/Application.h"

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
    // AlterSetting is told which switch to change but not the wanted state, so the comparison
    // above has to come first.
    if (SCR_main* main = SCR_main::Instance().get()) main->AlterSetting(alterSFX);
}

void ShowPercent(Text* label, int percent) {
    if (label) label->SetText(fmt::format("{}%", percent));
}

// Short enough for the value's corner of the control.
std::string_view FrameCapLabel(FrameCap cap) {
    return cap == FrameCap::Uncapped ? "Max" : PlayerSettings::FrameCapName(cap);
}

// What the switch shows is what plays: a touch screen may have the controls on whatever is saved.
bool TouchControlsInUse(const PlayerSettings& s) {
    const SCR_main* main = SCR_main::Instance().get();
    return main ? main->RunningOnMobile() : s.touchControls;
}

// Prefers the settings SCR_main holds and loads them when there is no instance, which matches the
// fallback in Change().
PlayerSettings Saved() {
    return SCR_main::Instance() ? SCR_main::Instance()->settings : PlayerSettings::Load();
}

}  // namespace

void Options::OnEnable() {
    ignoreChange = true;
    ShowSavedSettings();
    // Drops a call left from an earlier opening. Without this, a screen reopened 0.2 s after it
    // first opened would hear changes again 0.1 s later instead of after the full 0.3 s.
    CancelInvoke("SetIngoreChangeToFalse");
    Invoke("SetIngoreChangeToFalse", kDeafSeconds, [this] { SetIngoreChangeToFalse(); });
}

bool Options::CanRecordReplays() {
    return Application::platform() != RuntimePlatform::WebGLPlayer;
}

void Options::ShowSavedSettings() {
    if (musicToggle) musicToggle->SetIsOnWithoutNotify(SCR_main::musOn() == 1);
    if (sfxToggle) sfxToggle->SetIsOnWithoutNotify(SCR_main::fxOn() == 1);
    const PlayerSettings s = Saved();
    if (shakeToggle) shakeToggle->SetIsOnWithoutNotify(s.shake);
    if (hitStopToggle) hitStopToggle->SetIsOnWithoutNotify(s.hitStop);
    if (touchControlsToggle) touchControlsToggle->SetIsOnWithoutNotify(TouchControlsInUse(s));
    if (damageNumbersToggle) damageNumbersToggle->SetIsOnWithoutNotify(s.damageNumbers);
    if (recordReplaysToggle) {
        recordReplaysToggle->SetIsOnWithoutNotify(s.recordReplays);
        if (!CanRecordReplays()) recordReplaysToggle->gameObject()->SetActive(false);
    }
    ShowSteppedValues(s);
}

void Options::ShowSteppedValues(const PlayerSettings& s) {
    ShowPercent(musicVolumeText.get(), s.musicVolume);
    ShowPercent(effectsVolumeText.get(), s.effectsVolume);
    if (frameCapText) frameCapText->SetText(FrameCapLabel(s.frameCap));
}

void Options::OnMusicValueChanged(bool enableMusic) {
    Apply(ignoreChange, enableMusic, SCR_main::musOn(), false, musicToggle.get());
}

void Options::OnSFXValueChanged(bool enableSfx) {
    Apply(ignoreChange, enableSfx, SCR_main::fxOn(), true, sfxToggle.get());
}

// The pointer to member names the setting, so the five handlers that use this share one path for
// the deaf moment, the unchanged value and the save.
void Options::ChangeFlag(bool PlayerSettings::*flag, bool on, Toggle* toggle) {
    PlayerSettings s = Saved();
    if (ignoreChange) {
        if (toggle) toggle->SetIsOnWithoutNotify(s.*flag);
        return;
    }
    if (s.*flag == on) return;
    s.*flag = on;
    Change(s);
}

void Options::OnShakeValueChanged(bool on) {
    ChangeFlag(&PlayerSettings::shake, on, shakeToggle.get());
}

void Options::OnHitStopValueChanged(bool on) {
    ChangeFlag(&PlayerSettings::hitStop, on, hitStopToggle.get());
}

void Options::OnTouchControlsValueChanged(bool on) {
    ChangeFlag(&PlayerSettings::touchControls, on, touchControlsToggle.get());
    // A touch screen keeps its controls whatever is saved: the switch goes back to the truth.
    if (touchControlsToggle) touchControlsToggle->SetIsOnWithoutNotify(TouchControlsInUse(Saved()));
}

void Options::OnDamageNumbersValueChanged(bool on) {
    ChangeFlag(&PlayerSettings::damageNumbers, on, damageNumbersToggle.get());
}

void Options::OnRecordReplaysValueChanged(bool on) {
    ChangeFlag(&PlayerSettings::recordReplays, on, recordReplaysToggle.get());
}

// Unlike the switch handlers, the step and nudge operations do not look at ignoreChange, so they
// work from the moment the screen opens.
void Options::StepMusicVolume() {
    PlayerSettings s = Saved();
    s.musicVolume = PlayerSettings::StepVolume(s.musicVolume);
    Change(s);
}

void Options::StepEffectsVolume() {
    PlayerSettings s = Saved();
    s.effectsVolume = PlayerSettings::StepVolume(s.effectsVolume);
    Change(s);
}

void Options::NudgeVolume(int PlayerSettings::*volume, int notches) {
    PlayerSettings s = Saved();
    // Clamped before the comparison: at 100 a notch up gives 100 again, and at 0 a notch down
    // gives 0, so both return without a save.
    const int nudged = std::clamp(s.*volume + notches * PlayerSettings::kVolumeStep, 0, 100);
    if (nudged == s.*volume) return;
    s.*volume = nudged;
    Change(s);
}

void Options::LowerMusicVolume() {
    NudgeVolume(&PlayerSettings::musicVolume, -1);
}

void Options::RaiseMusicVolume() {
    NudgeVolume(&PlayerSettings::musicVolume, 1);
}

void Options::LowerEffectsVolume() {
    NudgeVolume(&PlayerSettings::effectsVolume, -1);
}

void Options::RaiseEffectsVolume() {
    NudgeVolume(&PlayerSettings::effectsVolume, 1);
}

void Options::StepFrameCap() {
    PlayerSettings s = Saved();
    s.frameCap = PlayerSettings::NextFrameCap(s.frameCap);
    Change(s);
}

// Takes the whole settings object, so callers must edit a copy of Saved() or they would overwrite
// the other settings. Afterwards it refreshes just the volume and frame-cap labels, not the
// switches.
void Options::Change(const PlayerSettings& changed) {
    if (SCR_main* main = SCR_main::Instance().get())
        main->ChangeSettings(changed);
    else
        changed.Save();
    ShowSteppedValues(changed);
}

void Options::Back() {
    if (UIManager* ui = UIManager::Instance().get()) ui->SwitchToMainMenu();
}

}  // namespace bladebolt
