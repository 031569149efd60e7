#include "game/core/SCR_main.h"

// The resource header needs the full JSON type to build its file records.
#include <nlohmann/json.hpp>

#include "engine/content/PlayerPrefs.h"
#include "engine/content/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/math/Mathf.h"
#include "game/core/MusicPlayer.h"
#include "game/core/SCR_sound.h"

namespace bladebolt {

using namespace engine;

void SCR_main::Awake() {
    Instance() = this;

    healthBarObj() = Resources::Load<Template>("Objects/Gui/OBJ_healthBar");
    if (healthBarObj() && !healthBarObj()->root()) healthBarObj().reset();
    soundObj() = nullptr;
    if (auto soundTemplate = Resources::Load<Template>("Objects/Control/OBJ_sound"))
        if (soundTemplate->root()) soundObj() = soundTemplate->root()->GetComponent<SCR_sound>();
    particleMat() = {Resources::Load<Material>("Materials/Effect/MAT_particleAlpha"),
                     Resources::Load<Material>("Materials/Effect/MAT_particleAdditive")};

    // Content never edits the list after start-up, so the copy stays the same as the original.
    sName() = stageName;
    hCursor() = hideMouseCursor;

    runtime()->DontDestroyOnLoad(gameObject());
    Time::SetTargetFrameRate(60);

    // "fxOn" alone tells a device that has saved before from a first start.
    if (PlayerPrefs::HasKey("fxOn")) {
        LoadData();
    } else {
        ResetData();
        SaveAll();
    }
    settings = PlayerSettings::Load();
    contentMobileController_ = useMobileController;
    if (touchRig) PrepareTouchRig();
    ApplySettings();

    LoadScene();
}

void SCR_main::ChangeSettings(const PlayerSettings& changed) {
    settings = changed;
    settings.Save();
    ApplySettings();
}

void SCR_main::ApplySettings() {
    Time::SetTargetFrameRate(settings.TargetFrameRate());
    ApplyEffectsSwitch();
    ApplyTouchControls();
    if (MusicPlayer::Instance()) MusicPlayer::Instance()->ApplyVolume();
}

void SCR_main::ApplyTouchControls() {
    useMobileController = contentMobileController_ || (settings.touchControls && touchRig);
    GameState::Current().useTouchController = useMobileController;
    // Named axes and buttons then come from the rig alone, so keys cannot leak into touch play.
    if (InputSystem* input = InputSystem::Current()) input->SetUseVirtualInput(useMobileController);
}

void SCR_main::LoadScene() {
    Time::SetTimeScale(1);
    runtime()->LoadScene(gotoScene());
}

float SCR_main::GetAngle(const Vector2& startPos, const Vector2& targetPos) {
    return Mathf::Atan2(targetPos.y - startPos.y, targetPos.x - startPos.x) * 57.29578f;
}

void SCR_main::DestroyObj(GameObject* objToDestroy) {
    if (objToDestroy) objToDestroy->runtime()->Destroy(objToDestroy);
}

void SCR_main::PrepareTouchRig() {
    // The rig starts prepared and hidden; the stage shows it before its first frame.
    touchRig->gameObject()->SetActive(false);
    if (!touchRig->enabled()) touchRig->SetEnabled(true);
    touchRig->Initialize();
    touchRig->HideControls(false);
    touchRig->MakeActive();
}

void SCR_main::ResetAndShowTouchRig() {
    touchRig->ResetAllSwitches(true);
    touchRig->ResetAxes();
    touchRig->ResetState();
    touchRig->ShowControls(true);
}

void SCR_main::ActivateGameplayController() {
    if (!TouchControlsUsable()) return;
    touchRig->gameObject()->SetActive(true);
    touchRig->MakeActive();
    ResetAndShowTouchRig();
}

void SCR_main::ShowGameplayController(bool showIt) {
    if (!TouchControlsUsable()) return;
    if (showIt)
        ResetAndShowTouchRig();
    else
        touchRig->HideControls(false);
}

void SCR_main::DisactivateGameplayController() {
    if (!TouchControlsUsable()) return;
    touchRig->gameObject()->SetActive(false);
}

void SCR_main::SetControllerMode(bool, bool) {}

}  // namespace bladebolt
