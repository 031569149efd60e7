// The five saved settings of the game manager.
#include "engine/content/PlayerPrefs.h"
#include "game/core/SCR_main.h"

namespace bladebolt {

using engine::PlayerPrefs;

namespace {

void ReadSettings(int soundDefault) {
    SCR_main::fxOn = PlayerPrefs::GetInt("fxOn", soundDefault);
    SCR_main::musOn = PlayerPrefs::GetInt("musOn", soundDefault);
    SCR_main::meleeCampaingLevelIndex = PlayerPrefs::GetInt("MC", 1);
    SCR_main::rangeCampaingLevelIndex = PlayerPrefs::GetInt("RC", 1);
    SCR_main::isCampaignMeleeCharacter = PlayerPrefs::GetInt("MR", -1);
}

}  // namespace

void SCR_main::LoadData() {
    // A device that saved before but lacks a sound key had it switched off.
    ReadSettings(0);
}

void SCR_main::ResetData() {
    ReadSettings(1);
}

void SCR_main::SaveAll() {
    PlayerPrefs::SetInt("fxOn", fxOn);
    PlayerPrefs::SetInt("musOn", musOn);
    PlayerPrefs::SetInt("MC", meleeCampaingLevelIndex);
    PlayerPrefs::SetInt("RC", rangeCampaingLevelIndex);
    PlayerPrefs::SetInt("MR", isCampaignMeleeCharacter);
    PlayerPrefs::Save();
}

}  // namespace bladebolt
