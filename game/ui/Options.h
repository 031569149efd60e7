#pragma once
// The options screen: the music and sound-effect switches, which always show what is saved.
#include "engine/core/Behaviour.h"
#include "engine/ui/Toggle.h"

namespace bladebolt {

class Options : public engine::Behaviour {
    BB_COMPONENT(Options)
  public:
    // Deaf to switch changes for a moment after opening, while the switches are set up.
    static constexpr float kDeafSeconds = 0.3f;

    bool ignoreChange = true;
    engine::Ref<engine::Toggle> musicToggle;
    engine::Ref<engine::Toggle> sfxToggle;

    void OnEnable() override;
    void SetIngoreChangeToFalse() { ignoreChange = false; }
    void OnMusicValueChanged(bool enableMusic);
    void OnSFXValueChanged(bool enableSfx);
    void Back();

  private:
    void ShowSavedSettings();
};

}  // namespace bladebolt
