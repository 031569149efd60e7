#pragma once
// Shows its object through whatever hides it: every renderer (meshes, models) under it is drawn
// again, in one flat colour, where something nearer covers it, so a hero behind a pillar or a big
// foe still shows as a silhouette. The silhouette goes before the object's own drawing, so the
// object's own parts never cover each other with it.
#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"

namespace engine {

class SeeThrough final : public Behaviour {
    BB_COMPONENT(SeeThrough)
  public:
    Color color{1, 1, 1, 0.5f};

    void OnEnable() override { Mark(color); }
    void OnDisable() override { Mark({0, 0, 0, 0}); }
    // Again once everything under the object has been made (parts built when they wake).
    void Start() override { Mark(color); }

  private:
    void Mark(const Color& c);
};

}  // namespace engine
