#pragma once
// The player's own settings beyond the two sound switches, kept under keys of their own in the
// preference store. Every value is clamped on load, so a hand-edited store cannot break the game.
#include <string_view>

namespace bladebolt {

enum class FrameCap { Fps30 = 0, Fps60 = 1, Uncapped = 2 };

struct PlayerSettings {
    static constexpr int kVolumeStep = 10;

    bool shake = true;
    bool hitStop = true;
    int musicVolume = 100;    // percent, on top of the music switch
    int effectsVolume = 100;  // percent, on top of the effects switch
    FrameCap frameCap = FrameCap::Fps60;
    bool touchControls = false;  // the on-screen controls on desktop too
    bool recordReplays = false;  // every run from the next start on leaves a replay file
    bool damageNumbers = true;   // the numbers that pop from every counted hit

    static PlayerSettings Load();
    // Writes every value and saves the store at once.
    void Save() const;

    // Frames per second the loop paces to; -1 lets vsync (or nothing) decide.
    int TargetFrameRate() const;
    float MusicGain() const { return static_cast<float>(musicVolume) / 100.0f; }
    float EffectsGain() const { return static_cast<float>(effectsVolume) / 100.0f; }

    // A click on a volume slider: one step up, from full back to silent.
    static int StepVolume(int percent);
    static FrameCap NextFrameCap(FrameCap cap);
    static std::string_view FrameCapName(FrameCap cap);
};

}  // namespace bladebolt
