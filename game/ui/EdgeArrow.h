#pragma once
// Points the way to an open portal or gate that is off the screen: an arrow at the screen's edge,
// on the line from the middle of the screen towards it. Hidden while the way out is in view or
// none is open.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "game/stage/SCR_portal.h"

namespace bladebolt {

class EdgeArrow : public engine::Behaviour {
    BB_COMPONENT(EdgeArrow)
  public:
    engine::Ref<engine::GameObject> arrow;  // a child of this full-screen object, pointing right
    float inset = 0.07f;                    // share of the screen kept between arrow and edge
    float topInset = 0.2f;                  // clear of the HUD band at the top

    void OnEnable() override;
    void LateUpdate() override;

    // Where on the screen (0..1 both ways) the arrow stands for a way out at viewport point `v`
    // (z < 0: behind the camera), and whether it shows at all.
    bool PlaceFor(engine::Vector3 v, engine::Vector2& at, float& degrees) const;
    bool shown() const { return shown_; }

  private:
    const SCR_portal* OpenWayOut();
    void Show(bool shown);

    static constexpr int kLookEvery = 15;
    std::vector<SCR_portal*> found_;  // reused at each look
    engine::Ref<SCR_portal> wayOut_;
    int framesSinceLook_ = kLookEvery;
    bool shown_ = false;
};

}  // namespace bladebolt
