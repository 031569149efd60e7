// The game manager and the sound player made known to content.
#include "game/core/CoreTypes.h"

#include "engine/content/TypeRegistry.h"
#include "game/core/MusicPlayer.h"
#include "game/core/SCR_main.h"
#include "game/core/SCR_sound.h"

namespace bladebolt {

// The quoted names and the member pointers are separate: the compiler checks the pointers, but a
// mistyped or changed string still builds, so a renamed member can keep its old string and content
// that uses it.
void RegisterCoreTypes(engine::TypeRegistry& r) {
    // SCR_main::Awake copies stageName and hideMouseCursor into the run's GameState, so a value
    // written to these fields later does not reach the copies. It also remembers
    // useMobileController as content's choice before ApplyTouchControls overwrites the field.
    // LoadScene loads whatever gotoScene holds, so the scene has to be chosen before the call.
    r.Component<SCR_main>()
        .Field("forceStartingLevel", &SCR_main::forceStartingLevel)
        .Field("forceLevelIndex", &SCR_main::forceLevelIndex)
        .Field("playerSelect", &SCR_main::playerSelect)
        .Field("playerObj1", &SCR_main::playerObj1)
        .Field("playerObj2", &SCR_main::playerObj2)
        .Field("powerBoostEffectObj", &SCR_main::powerBoostEffectObj)
        .Field("stageName", &SCR_main::stageName)
        .Field("levelsToAskReview", &SCR_main::levelsToAskReview)
        .Field("stageObjectives", &SCR_main::stageObjectives)
        .Field("stageSongs", &SCR_main::stageSongs)
        .Field("heroHurtSound", &SCR_main::heroHurtSound)
        .Field("bossWaveSong", &SCR_main::bossWaveSong)
        .Field("victoryStinger", &SCR_main::victoryStinger)
        .Field("defeatStinger", &SCR_main::defeatStinger)
        .Field("revivalStinger", &SCR_main::revivalStinger)
        .Field("stageStartStinger", &SCR_main::stageStartStinger)
        .Field("revivalPowerBoost", &SCR_main::revivalPowerBoost)
        .Field("revivalPowerBoostDuration", &SCR_main::revivalPowerBoostDuration)
        .Field("hasMusic", &SCR_main::hasMusic)
        .Field("pointsOn", &SCR_main::pointsOn)
        .Field("highScoresOn", &SCR_main::highScoresOn)
        .Field("optionsOn", &SCR_main::optionsOn)
        .Field("exitGameOn", &SCR_main::exitGameOn)
        .Field("reticleOn", &SCR_main::reticleOn)
        .Field("hideMouseCursor", &SCR_main::hideMouseCursor)
        .Field("useMobileController", &SCR_main::useMobileController)
        .Field("touchRig", &SCR_main::touchRig)
        .Operation("LoadScene", &SCR_main::LoadScene)
        .Operation("ActivateGameplayController", &SCR_main::ActivateGameplayController)
        .Operation("ShowGameplayController", &SCR_main::ShowGameplayController)
        .Operation("DisactivateGameplayController", &SCR_main::DisactivateGameplayController)
        .Operation("AlterSetting", &SCR_main::AlterSetting)
        .Operation("SaveSelectedCampaign", &SCR_main::SaveSelectedCampaign)
        .Operation("AdvanceAndSaveCampaignProgress", &SCR_main::AdvanceAndSaveCampaignProgress)
        .Operation("ResetCampaign", &SCR_main::ResetCampaign)
        .Operation("ContinueToNextLevel", &SCR_main::ContinueToNextLevel)
        .Operation("RestartLevel", &SCR_main::RestartLevel);
    // Code also calls PlaySound directly, as the footsteps do with their own random generator, so
    // a change to its parameters touches those calls as well as this entry.
    r.Component<SCR_sound>()
        .Field("randomPitch", &SCR_sound::randomPitch)
        .Field("distanceOn", &SCR_sound::distanceOn)
        .Field("audioSrc", &SCR_sound::audioSrc)
        .Operation("PlaySound", &SCR_sound::PlaySound);
    // Only the path comes from content; the audio source and the heavy fight query arrive through
    // Use. A path set here counts as already asked for: PlaySong returns at once for the same
    // path, while Resume plays it.
    r.Component<MusicPlayer>().Field("currentSongPath", &MusicPlayer::currentSongPath);
}

}  // namespace bladebolt
