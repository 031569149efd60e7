#pragma once
// The options screen: the music and sound-effect switches, the feel of the fight (screen shake,
// hit-stop), the two volumes, the frame-rate cap, the on-screen controls and replay recording.
// Every control shows what is saved, and every change is saved at once.
#include "engine/core/Behaviour.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/core/PlayerSettings.h"

namespace bladebolt {

class Options : public engine::Behaviour {
    BB_COMPONENT(Options)
  public:
    // Deaf to switch changes for a moment after opening, while the switches are set up.
    static constexpr float kDeafSeconds = 0.3f;

    bool ignoreChange = true;
    engine::Ref<engine::Toggle> musicToggle;
    engine::Ref<engine::Toggle> sfxToggle;
    engine::Ref<engine::Toggle> shakeToggle;
    engine::Ref<engine::Toggle> hitStopToggle;
    engine::Ref<engine::Toggle> touchControlsToggle;
    engine::Ref<engine::Toggle> recordReplaysToggle;
    engine::Ref<engine::Toggle> damageNumbersToggle;
    engine::Ref<engine::Text> musicVolumeText;
    engine::Ref<engine::Text> effectsVolumeText;
    engine::Ref<engine::Text> frameCapText;

    void OnEnable() override;
    void SetIngoreChangeToFalse() { ignoreChange = false; }
    void OnMusicValueChanged(bool enableMusic);
    void OnSFXValueChanged(bool enableSfx);
    void OnShakeValueChanged(bool on);
    void OnHitStopValueChanged(bool on);
    void OnTouchControlsValueChanged(bool on);
    void OnRecordReplaysValueChanged(bool on);
    void OnDamageNumbersValueChanged(bool on);
    // A click on a slider steps it by one notch, from full back to silent.
    void StepMusicVolume();
    void StepEffectsVolume();
    // The - and + controls of a volume: one notch down or up, stopping at silent and at full.
    void LowerMusicVolume();
    void RaiseMusicVolume();
    void LowerEffectsVolume();
    void RaiseEffectsVolume();
    void StepFrameCap();
    void Back();

    // Where replays can be recorded (not in a browser, which keeps no files of its own).
    static bool CanRecordReplays();

  private:
    void ShowSavedSettings();
    void ShowSteppedValues(const PlayerSettings& s);
    // Changes one of the player's settings when the screen hears changes; a switch it is deaf
    // to goes back to what is saved.
    void ChangeFlag(bool PlayerSettings::*flag, bool on, engine::Toggle* toggle);
    void Change(const PlayerSettings& changed);
    void NudgeVolume(int PlayerSettings::*volume, int notches);
};

}  // namespace bladebolt
