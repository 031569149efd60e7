#pragma once
// The screen manager. Only the calls the stage makes exist so far: offering the rewarded video
// answers "not watched" at once, and the result screen is not switched to yet.
#include <functional>

#include "engine/core/Behaviour.h"
#include "game/ui/Gameplay.h"

namespace bladebolt {

class UIManager : public engine::Behaviour {
    BB_COMPONENT(UIManager)
  public:
    static inline engine::Ref<UIManager> Instance;

    engine::Ref<Gameplay> gameplay;

    void Awake() override {
        if (!Instance) Instance = this;
    }
    // Calls `offerCallback` once: true when the player watched the video to the end.
    void OfferVideoAd(const std::function<void(bool)>& offerCallback) {
        if (offerCallback) offerCallback(false);
    }
    void SwitchToGameOver() {}
};

}  // namespace bladebolt
