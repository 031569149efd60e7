/*
 * Reads spawn points out of tagged scene objects and makes the jittered choices of kind and delay,
 * with the running totals kept in the caller's vector between picks.
 */
#include "game/enemies/SpawnRules.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/math/Random.h"

namespace bladebolt {

using namespace engine;

void ReadSpawnMarkers(std::string_view tag, std::vector<Vector2>& out) {
    out.clear();
    for (GameObject* marker : GameObject::FindGameObjectsWithTag(tag)) {
        const Vector3 p = marker->transform()->position();
        out.push_back({p.x, p.z});
        marker->runtime()->Destroy(marker);
    }
}

int PickWeightedKind(const std::vector<int>& weights, std::vector<float>& gathered) {
    if (gathered.size() < 2) return 0;
    int kind = 0;
    float best = -1;
    const size_t kinds = std::min(weights.size(), gathered.size());
    for (size_t i = 0; i < kinds; ++i) {
        // Without the jitter, weights 3 and 1 pick kinds 0, 0, 0, 1: the totals run 3/1, 3/2, 3/3
        // (a tie keeps the earlier kind), then 3/4.
        gathered[i] += static_cast<float>(weights[i]) * Random::Range(0.85f, 1.15f);
        if (gathered[i] > best) {
            best = gathered[i];
            kind = static_cast<int>(i);
        }
    }
    gathered[static_cast<size_t>(kind)] = 0;
    return kind;
}

float JitteredInterval(float interval) {
    return interval * Random::Range(0.85f, 1.15f);
}

}  // namespace bladebolt
