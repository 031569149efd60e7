// The five saved settings of the game manager.
#include <algorithm>

#include "engine/content/PlayerPrefs.h"
#include "engine/core/Log.h"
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

// A saved campaign names stages of this content: 1 up to the last index (0 is the menu, and past
// the end no stage loads), its hero -1, 0 or 1. Anything else, hand-edited or saved by other
// content, would leave Continue with no stage to play: a new campaign begins instead.
void CheckSavedCampaign() {
    const int stages = static_cast<int>(SCR_main::sName().size());
    if (stages < 2) return;  // no campaign to play in this content at all
    const auto stage = [stages](int i) { return i >= 1 && i < stages; };
    const int melee = SCR_main::meleeCampaingLevelIndex();
    const int ranged = SCR_main::rangeCampaingLevelIndex();
    const int hero = SCR_main::isCampaignMeleeCharacter();
    if (stage(melee) && stage(ranged) && hero >= -1 && hero <= 1) return;
    engine::Log::Warning(
        "the saved campaign (MC {}, RC {}, MR {}) names no stage from 1 to {}: a new campaign "
        "begins",
        melee, ranged, hero, stages - 1);
    SCR_main::meleeCampaingLevelIndex() = 1;
    SCR_main::rangeCampaingLevelIndex() = 1;
    SCR_main::isCampaignMeleeCharacter() = -1;
}

}  // namespace

void SCR_main::LoadData() {
    // A device that saved before but lacks a sound key had it switched off.
    ReadSettings(0);
    CheckSavedCampaign();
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
