#pragma once
// Small numbers that pop from every counted hit and drift up as they fade: white over enemies,
// red over the hero. A player setting turns them off. The labels are a fixed set the content
// provides, reused in turn, so a busy fight builds nothing.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/ui/Text.h"

namespace bladebolt {

class DamageNumbers : public engine::Behaviour {
    BB_COMPONENT(DamageNumbers)
  public:
    std::vector<engine::Ref<engine::Text>> labels;  // children of this full-screen object
    engine::Color enemyColor{1, 1, 1, 1};
    engine::Color heroColor{0.878f, 0.255f, 0.227f, 1};  // crimson #E0413A
    float life = 0.8f;                                   // seconds of game time a number shows
    float rise = 70;                                     // canvas units it drifts up over its life

    void OnEnable() override;
    void LateUpdate() override;

    int showing() const;

  private:
    struct Pop {
        float age = -1;  // < 0: free
        engine::Vector3 at;
        engine::Color color;
    };
    void Show(const engine::Vector3& at, int amount, bool onHero);
    void Place(size_t i);

    std::vector<Pop> pops_;
    size_t next_ = 0;
    unsigned read_ = 0;  // hits of the run's ring already shown
};

}  // namespace bladebolt
