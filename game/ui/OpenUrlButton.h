#pragma once
// A control that opens a web address.
#include "engine/core/Behaviour.h"
#include "game/ads/PlatformKey.h"

namespace bladebolt {

class OpenUrlButton : public engine::Behaviour {
    BB_COMPONENT(OpenUrlButton)
  public:
    PlatformKey perPlatformUrls;

    // Opens the Android entry, on every platform.
    void OnOpenUrlPressed();
};

}  // namespace bladebolt
