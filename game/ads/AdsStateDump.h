#pragma once
// The advertising members of the state dump: "ads" {initialized, videoReady, offer (the video
// offer panel is shown), showing, banner {shown, size, position}}.
#include <nlohmann/json_fwd.hpp>

namespace bladebolt {

void DumpAdsState(nlohmann::json& state);

}  // namespace bladebolt
