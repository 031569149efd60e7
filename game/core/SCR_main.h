#pragma once
// The game manager: lives for the whole run, holds the game-wide state every other component
// reads, prepares the touch controls, loads the saved settings and leaves the first scene.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/content/Template.h"
#include "engine/core/Behaviour.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Material.h"
#include "engine/ui/touch/TouchControls.h"
#include "game/core/GameState.h"
#include "game/core/PlayerSettings.h"

namespace bladebolt {

class SCR_sound;

class SCR_main : public engine::Behaviour {
    BB_COMPONENT(SCR_main)
  public:
    using SoundArray = std::vector<SCR_sound*>;

    // Content.
    bool forceStartingLevel = false;
    int forceLevelIndex = 0;
    bool playerSelect = true;  // true: melee hero
    engine::Ref<engine::GameObject> playerObj1;
    engine::Ref<engine::GameObject> playerObj2;
    engine::Ref<engine::GameObject> powerBoostEffectObj;
    std::vector<std::string> stageName;
    std::vector<int> levelsToAskReview;
    std::vector<std::string> stageObjectives;
    // The song of each stage, by index like `stageName`; empty: the gameplay screen's song.
    std::vector<std::string> stageSongs;
    // The song that takes over when a boss wave comes on (empty: the stage's goes on).
    std::string bossWaveSong;
    // Short pieces played over the song (empty: none).
    std::string victoryStinger, defeatStinger, revivalStinger, stageStartStinger;
    // What the hero cries out when a hit hurts without felling it.
    std::vector<std::shared_ptr<engine::AudioClip>> heroHurtSound;
    int revivalPowerBoost = 0;
    float revivalPowerBoostDuration = 0;
    bool hasMusic = true;
    bool pointsOn = true;
    bool highScoresOn = true;
    bool optionsOn = true;
    bool exitGameOn = true;
    bool reticleOn = true;
    bool hideMouseCursor = true;
    bool useMobileController = true;
    engine::Ref<engine::TouchControls> touchRig;

    // The player's settings beyond the sound switches (read at wake-up).
    PlayerSettings settings;

    // The game-wide state, kept in the run's record.
    static engine::Ref<SCR_main>& Instance() { return State().Instance; }
    static std::vector<std::string>& sName() { return State().sName; }
    static std::shared_ptr<engine::Template>& healthBarObj() { return State().healthBarObj; }
    static engine::Ref<SCR_sound>& soundObj() { return State().soundObj; }
    static std::array<std::shared_ptr<engine::Material>, 2>& particleMat() {
        return State().particleMat;
    }
    static constexpr float screenMult = 0;
    static constexpr float counterMult = 0.1f;
    static int& score() { return State().score; }
    static int& totalScore() { return State().totalScore; }
    static int& level() { return State().level; }
    static int& fxOn() { return State().fxOn; }
    static engine::Vector2& soundCentre() { return State().soundCentre; }
    static bool& hCursor() { return State().hCursor; }
    static int& musOn() { return State().musOn; }
    static int& meleeCampaingLevelIndex() { return State().meleeCampaingLevelIndex; }
    static int& rangeCampaingLevelIndex() { return State().rangeCampaingLevelIndex; }
    static int& isCampaignMeleeCharacter() { return State().isCampaignMeleeCharacter; }
    static std::string& gotoScene() { return State().gotoScene; }

    void Awake() override;

    void LoadScene();
    // Degrees of the direction from startPos to targetPos: 0 along the first axis, 90 along the
    // second.
    static float GetAngle(const engine::Vector2& startPos, const engine::Vector2& targetPos);
    static void DestroyObj(engine::GameObject* objToDestroy);
    bool RunningOnMobile() const { return useMobileController; }

    void ActivateGameplayController();
    void ShowGameplayController(bool showIt);
    void DisactivateGameplayController();
    void SetControllerMode(bool meleeMode, bool skipAnim);

    // Saved settings.
    static void LoadData();
    static void ResetData();
    static void SaveAll();

    // Settings toggles and the campaign.
    void AlterSetting(bool alterSFX);
    // Whether the review prompt opens now: `promptWanted` unless the player has answered it, and
    // the stage just won is one of the listed ones.
    bool NeedsToShowReviewPopUp(bool promptWanted);
    void SaveSelectedCampaign(bool isMeleeCampaign);
    void AdvanceAndSaveCampaignProgress();
    void ResetCampaign();
    void ContinueToNextLevel();
    bool IsLastLevel() const;
    void RestartLevel();
    std::string GetLevelObjective() const;
    // The theme of stage `index`, or null when it has none of its own.
    const std::string* StageSong(int index) const;

    // Positional sound.
    static SCR_sound* CreateSound(engine::Transform* parentTrans,
                                  const std::shared_ptr<engine::AudioClip>& fxClip,
                                  bool randomPitch, bool distanceOn);
    static float GetSoundDistanceMultiplier(const engine::Vector3& soundOrigin);
    // Empty when `fxClips` is empty: the callers' "no sounds" case.
    static SoundArray SetupSoundArray(
        engine::Transform* parentTrans,
        const std::vector<std::shared_ptr<engine::AudioClip>>& fxClips, bool randomPitch,
        bool distanceOn);
    static void PlayRandomSound(const SoundArray& sound);
    // The interface's click sounds follow the effects switch too.
    static void ApplyEffectsSwitch();
    // Saves `settings` and puts every one into effect at once.
    void ChangeSettings(const PlayerSettings& changed);
    // The feel of the fight when a game manager runs it; a bare stage (tests, tools) has none.
    static bool ShakeOn() { return Instance() && Instance()->settings.shake; }
    static bool HitStopOn() { return Instance() && Instance()->settings.hitStop; }
    static float EffectsGain() { return Instance() ? Instance()->settings.EffectsGain() : 1.0f; }

  private:
    static GameState::Main& State() { return GameState::Current().main; }
    bool TouchControlsUsable() const { return useMobileController && touchRig; }
    void PrepareTouchRig();
    void ApplySettings();
    // Touch controls on a desktop are the player's choice; on a phone they always show.
    void ApplyTouchControls();
    bool contentMobileController_ = false;
    // Clears whatever the rig held from before it was hidden, then shows it.
    void ResetAndShowTouchRig();
};

}  // namespace bladebolt
