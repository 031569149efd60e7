#pragma once
// Settings shared by a whole subtree of interface elements: alpha multiplies down the tree, and
// a group that is not interactable (or does not block raycasts) switches that off below it.
#include "engine/core/Component.h"

namespace engine {

class CanvasGroup final : public Component {
    BB_COMPONENT(CanvasGroup)
  public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};

}  // namespace engine
