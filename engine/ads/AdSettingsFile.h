#pragma once
// The content's services file (content/services.json) tells how the simulated network fills:
//   {"ads": {"network": "Boltvert Ads", "fillRate": 1, "loadLatency": [0.5, 1.5],
//            "retrySeconds": 5, "videoSeconds": 5, "interstitialCloseDelay": 2}, ...}
// Members left out keep their defaults.
#include <string>

#include "engine/ads/AdTypes.h"

namespace engine {

// Empty on success (a missing "ads" member included); otherwise the fault, naming the file.
std::string LoadAdServiceSettings(const std::string& file, AdServiceSettings& out);

}  // namespace engine
