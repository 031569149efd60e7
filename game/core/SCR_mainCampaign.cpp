// The sound switches and the campaign: which hero plays, which stage comes next, and whether the
// review prompt is due after a victory.
#include "engine/core/Log.h"
#include "game/core/MusicPlayer.h"
#include "game/core/SCR_main.h"
// The one include against the folders' order (core below ui): the campaign is played by
// switching screens, so continuing and restarting a stage ask the screen manager for the
// gameplay screen. Nothing else in core knows the screens.
#include "game/ui/UIManager.h"

namespace bladebolt {

namespace {

const char* TrueFalse(bool b) {
    return b ? "True" : "False";
}

int NextSwitchValue(int v) {
    return v + 1 == 2 ? 0 : v + 1;
}

}  // namespace

void SCR_main::AlterSetting(bool alterSFX) {
    if (alterSFX) {
        fxOn() = NextSwitchValue(fxOn());
        ApplyEffectsSwitch();
    } else {
        // Asked before the toggle: the music follows the switch it leaves.
        if (MusicPlayer* music = MusicPlayer::Instance().get()) {
            if (musOn() == 0) music->Resume();
            if (musOn() == 1) music->Stop();
        }
        musOn() = NextSwitchValue(musOn());
    }
    SaveAll();
}

bool SCR_main::NeedsToShowReviewPopUp(bool promptWanted) {
    engine::Log::Info("ReviewPopUpNeeded:{0} currentLevel:{1} won:{2}", TrueFalse(promptWanted),
                      level(), TrueFalse(GameState::Current().playerWon));
    if (!promptWanted || !GameState::Current().playerWon) return false;
    for (int askAt : levelsToAskReview) {
        engine::Log::Info("{0} vs {1}", level(), askAt);
        if (askAt == level()) return true;
    }
    return false;
}

void SCR_main::SaveSelectedCampaign(bool isMeleeCampaign) {
    ResetCampaign();
    isCampaignMeleeCharacter() = isMeleeCampaign ? 1 : 0;
    SaveAll();
}

void SCR_main::AdvanceAndSaveCampaignProgress() {
    // Only the running hero's index moves. It reaches the device at once: a player who quits
    // after a win keeps the stage. Saved past the last stage, the next continue finds the game
    // complete.
    if (isCampaignMeleeCharacter() == 1)
        ++meleeCampaingLevelIndex();
    else
        ++rangeCampaingLevelIndex();
    SaveAll();
}

void SCR_main::ResetCampaign() {
    isCampaignMeleeCharacter() = -1;
    meleeCampaingLevelIndex() = 1;
    rangeCampaingLevelIndex() = 1;
    SaveAll();
}

void SCR_main::ContinueToNextLevel() {
    if (forceStartingLevel) {
        level() = forceLevelIndex;
        forceStartingLevel = false;
    } else {
        level() =
            isCampaignMeleeCharacter() == 1 ? meleeCampaingLevelIndex() : rangeCampaingLevelIndex();
    }
    if (level() < 0 || level() >= static_cast<int>(sName().size())) {
        gotoScene() = "game complete";
        return;
    }
    gotoScene() = sName()[static_cast<size_t>(level())];
    if (UIManager* ui = UIManager::Instance().get()) {
        ui->SetSceneNameForScreen(GameScreen::Gameplay, gotoScene());
        ui->SwitchToGameplay(false);
    }
}

bool SCR_main::IsLastLevel() const {
    return level() >= static_cast<int>(sName().size()) - 1;
}

void SCR_main::RestartLevel() {
    if (level() < 0 || level() >= static_cast<int>(sName().size())) {
        gotoScene() = "game complete";
        return;
    }
    gotoScene() = sName()[static_cast<size_t>(level())];
    if (UIManager* ui = UIManager::Instance().get()) ui->SwitchToGameplay(false);
}

const std::string* SCR_main::StageSong(int index) const {
    if (index < 0 || index >= static_cast<int>(stageSongs.size())) return nullptr;
    const std::string& song = stageSongs[static_cast<size_t>(index)];
    return song.empty() ? nullptr : &song;
}

std::string SCR_main::GetLevelObjective() const {
    int i = level() - 1;
    if (i < 0 || i >= static_cast<int>(stageObjectives.size())) return {};
    return stageObjectives[static_cast<size_t>(i)];
}

}  // namespace bladebolt
