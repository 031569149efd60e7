#pragma once
// What the effect makers share: rendering a sample function into a buffer, the final shaping, and
// the makers of each family of sounds.
#include <functional>
#include <string>
#include <vector>

#include "tools/gensounds/Sounds.h"

namespace gensounds {

// The master bus limits crowds of sounds, so a single effect may come near full scale; a little
// room is left for the Ogg encoder, whose rebuilt waveform overshoots the original's peaks.
inline constexpr float kEffectPeak = 0.84f;

Buffer Render(float seconds, const std::function<float(float)>& sample);
Sound Finish(std::string name, Buffer b, float fadeIn = 0.002f, float fadeOut = 0.015f);

// Blades, blows, shots and steps.
void AddFightEffects(std::vector<Sound>& out);
// Pick-ups by kind and the boss's entrance.
void AddEventEffects(std::vector<Sound>& out);

}  // namespace gensounds
