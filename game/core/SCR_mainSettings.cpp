// The five saved settings of the game manager.
#include <algorithm>

#include "engine/content/PlayerPrefs.h"
#include "game/core/SCR_main.h"

namespace bladebolt {

using engine::PlayerPrefs;

namespace {

// A switch is on or off: a hand-edited 7 would otherwise count on to 8, 9 and never turn off.
int ReadSwitch(const char* key, int defaultValue) {
    return std::clamp(PlayerPrefs::GetInt(key, defaultValue), 0, 1);
}

void ReadSettings(int soundDefault) {
    SCR_main::fxOn() = ReadSwitch("fxOn", soundDefault);
    SCR_main::musOn() = ReadSwitch("musOn", soundDefault);
    SCR_main::meleeCampaingLevelIndex() = PlayerPrefs::GetInt("MC", 1);
    SCR_main::rangeCampaingLevelIndex() = PlayerPrefs::GetInt("RC", 1);
    SCR_main::isCampaignMeleeCharacter() = PlayerPrefs::GetInt("MR", -1);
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
    PlayerPrefs::SetInt("fxOn", fxOn());
    PlayerPrefs::SetInt("musOn", musOn());
    PlayerPrefs::SetInt("MC", meleeCampaingLevelIndex());
    PlayerPrefs::SetInt("RC", rangeCampaingLevelIndex());
    PlayerPrefs::SetInt("MR", isCampaignMeleeCharacter());
    PlayerPrefs::Save();
}

}  // namespace bladebolt
