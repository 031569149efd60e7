#pragma once
// Lays a menu's controls out by the window's shape: a column in the middle on 16:9 and 4:3, a
// row near the bottom on phones held sideways, with the main action at the top of the column and
// at the right of the row. Hidden controls take no place, so no gap shows where one stood and a
// lone control stands in the middle. A `rowAspect` of 0 keeps them in a row at every shape.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vector2.h"

namespace bladebolt {

class MenuLayout : public engine::Behaviour {
    BB_COMPONENT(MenuLayout)
  public:
    // Main action first; each a child of this object with a RectTransform.
    std::vector<engine::Ref<engine::GameObject>> controls;
    engine::Vector2 columnSize{380, 80};
    engine::Vector2 rowSize{300, 80};
    float gap = 22;
    float columnCentre = 0.40f;  // share of the height the column is centred on
    float rowBottom = 0.10f;     // share of the height the row's anchor sits at
    float rowLift = 40;          // the row's centre above that anchor
    float rowAspect = 2.0f;      // width over height from which the controls form a row

    void OnEnable() override;
    void LateUpdate() override;

    bool inRow() const { return inRow_; }

  private:
    void Arrange(float aspect);

    float arrangedAspect_ = -1;
    unsigned arrangedShown_ = ~0u;  // one bit per control: shown when arranged
    bool inRow_ = false;
};

}  // namespace bladebolt
