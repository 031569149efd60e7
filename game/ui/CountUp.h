#pragma once
// Counts the number a label ends with up from 0 when the label is shown ("Level score: 1250"
// reads 0, 310, ... 1250), finishing within `duration`, so a total lands while its panel comes in.
#include <array>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/ui/Text.h"

namespace bladebolt {

class CountUp : public engine::Behaviour {
    BB_COMPONENT(CountUp)
  public:
    engine::Ref<engine::Text> label;
    float duration = 0.35f;  // seconds of game time

    void OnEnable() override;
    void Update() override;

    // The number shown `seconds` into counting up to `target`.
    int ShownAt(int target, float seconds) const;

  private:
    void Begin();  // at the first frame shown
    void Show(int value);

    std::string prefix_;  // the label's text before its number
    int target_ = 0;
    float seconds_ = 0;
    bool starting_ = false;
    bool counting_ = false;
    std::string shown_;  // reused each frame
};

}  // namespace bladebolt
