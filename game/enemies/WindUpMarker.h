#pragma once
// The warning an enemy gives while it winds up an attack: a ring on the ground under it that
// tightens and brightens as the blow nears, so a player can see it coming and roll away.
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"

namespace bladebolt {

class WindUpMarker {
  public:
    static constexpr const char* kTemplate = "Objects/Effects/OBJ_windUpMarker";

    WindUpMarker() = default;
    // A copy belongs to another enemy: it makes its own ring.
    WindUpMarker(const WindUpMarker&) {}
    WindUpMarker& operator=(const WindUpMarker&) { return *this; }

    // `progress` runs from 0 at the start of the wind-up to 1 at the blow.
    void Show(engine::Transform* owner, float progress);
    void Hide();
    bool shown() const { return marker_ && marker_->activeSelf(); }

  private:
    bool Make(engine::Transform* owner);

    engine::Ref<engine::GameObject> marker_;
    std::shared_ptr<engine::Material> material_;
    bool tried_ = false;
};

}  // namespace bladebolt
