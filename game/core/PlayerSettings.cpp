/*
 * Carries the player's settings between the preference store and a plain struct, and turns them
 * into a frame rate, the next value after a click or a label. Load and Save share one set of keys,
 * so a new setting needs a line in both. SCR_main loads a copy at start and saves a changed one
 * before applying it.
 */
#include "game/core/PlayerSettings.h"

#include <algorithm>

#include "engine/content/PlayerPrefs.h"

namespace bladebolt {

using engine::PlayerPrefs;

namespace {

// Renaming a key orphans the value saved under it, and the setting falls back to its default.
constexpr const char* kShake = "shake";
constexpr const char* kHitStop = "hitStop";
constexpr const char* kMusicVolume = "musicVolume";
constexpr const char* kEffectsVolume = "effectsVolume";
constexpr const char* kFrameCap = "frameCap";
constexpr const char* kTouchControls = "touchControls";
constexpr const char* kRecordReplays = "recordReplays";
constexpr const char* kDamageNumbers = "damageNumbers";

// A missing key gives the default; a stored 7 reads as true, -3 as false.
bool ReadFlag(const char* key, bool defaultValue) {
    return std::clamp(PlayerPrefs::GetInt(key, defaultValue ? 1 : 0), 0, 1) == 1;
}

int ReadPercent(const char* key) {
    return std::clamp(PlayerPrefs::GetInt(key, 100), 0, 100);
}

}  // namespace

PlayerSettings PlayerSettings::Load() {
    PlayerSettings s;
    s.shake = ReadFlag(kShake, s.shake);
    s.hitStop = ReadFlag(kHitStop, s.hitStop);
    s.musicVolume = ReadPercent(kMusicVolume);
    s.effectsVolume = ReadPercent(kEffectsVolume);
    // The bound 2 is the last FrameCap value, so a new one must raise it or it loads as Uncapped.
    s.frameCap = static_cast<FrameCap>(
        std::clamp(PlayerPrefs::GetInt(kFrameCap, static_cast<int>(s.frameCap)), 0, 2));
    s.touchControls = ReadFlag(kTouchControls, s.touchControls);
    s.recordReplays = ReadFlag(kRecordReplays, s.recordReplays);
    s.damageNumbers = ReadFlag(kDamageNumbers, s.damageNumbers);
    return s;
}

void PlayerSettings::Save() const {
    PlayerPrefs::SetInt(kShake, shake ? 1 : 0);
    PlayerPrefs::SetInt(kHitStop, hitStop ? 1 : 0);
    PlayerPrefs::SetInt(kMusicVolume, musicVolume);
    PlayerPrefs::SetInt(kEffectsVolume, effectsVolume);
    PlayerPrefs::SetInt(kFrameCap, static_cast<int>(frameCap));
    PlayerPrefs::SetInt(kTouchControls, touchControls ? 1 : 0);
    PlayerPrefs::SetInt(kRecordReplays, recordReplays ? 1 : 0);
    PlayerPrefs::SetInt(kDamageNumbers, damageNumbers ? 1 : 0);
    PlayerPrefs::Save();
}

int PlayerSettings::TargetFrameRate() const {
    switch (frameCap) {
        case FrameCap::Fps30:
            return 30;
        case FrameCap::Fps60:
            return 60;
        case FrameCap::Uncapped:
            break;
    }
    return -1;
}

// The cap keeps odd values in range: 95 gives 100, and the next click gives 0.
int PlayerSettings::StepVolume(int percent) {
    return percent >= 100 ? 0 : std::min(100, percent + kVolumeStep);
}

// Cycles 30, 60, uncapped and back to 30.
FrameCap PlayerSettings::NextFrameCap(FrameCap cap) {
    switch (cap) {
        case FrameCap::Fps30:
            return FrameCap::Fps60;
        case FrameCap::Fps60:
            return FrameCap::Uncapped;
        case FrameCap::Uncapped:
            break;
    }
    return FrameCap::Fps30;
}

std::string_view PlayerSettings::FrameCapName(FrameCap cap) {
    switch (cap) {
        case FrameCap::Fps30:
            return "30";
        case FrameCap::Fps60:
            return "60";
        case FrameCap::Uncapped:
            break;
    }
    return "uncapped";
}

}  // namespace bladebolt
