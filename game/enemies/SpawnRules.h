#pragma once
// What the enemy and the pick-up spawners choose the same way: where the markers are, which
// kind comes next and how long until the next one.
#include <string_view>
#include <vector>

#include "engine/math/Vector2.h"

namespace bladebolt {

// The ground positions (x, z) of the objects tagged `tag`, which are then destroyed (at the end
// of the frame, so another spawner reading the same markers this frame still finds them).
void ReadSpawnMarkers(std::string_view tag, std::vector<engine::Vector2>& out);

// Every kind gains its weight, jittered by ±15 %, and the one ahead is chosen and starts over:
// over many picks each kind comes up in proportion to its weight. `gathered` holds what each
// kind has gained so far; fewer than two kinds always give 0.
int PickWeightedKind(const std::vector<int>& weights, std::vector<float>& gathered);

// `interval` give or take 15 %.
float JitteredInterval(float interval);

}  // namespace bladebolt
