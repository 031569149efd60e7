#pragma once
// The entrance of the video offer as a moment of its own: the scene behind darkens and the card
// rises into place. It runs on real time, so whatever the game's time scale does the offer comes
// in the same way, and it changes nothing but how the offer looks: its controls work from the
// first frame.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace bladebolt {

class OfferEntrance : public engine::Behaviour {
    BB_COMPONENT(OfferEntrance)
  public:
    engine::Ref<engine::CanvasGroup> shade;  // darkens the scene behind
    engine::Ref<engine::GameObject> card;    // rises from below its place
    float duration = 0.6f;                   // seconds of real time
    float rise = 180;                        // canvas units below its place at the start

    void OnEnable() override;
    void Update() override;

    // 0 when the offer opens, 1 once it stands in place.
    float progress() const;
    // How far below its place the card is at `progress` (with a slight overshoot at the end).
    float DropAt(float progress) const;

  private:
    void Apply();

    float elapsed_ = 0;
};

}  // namespace bladebolt
