#pragma once
// What every drawn component shares: its materials, shadow flags and world-space bounds.
// Disabling the component hides it.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Bounds.h"
#include "engine/render/Material.h"
#include "engine/render/RegisteredList.h"

namespace engine {

class Renderer : public Component {
  public:
    Renderer() = default;
    Renderer(const Renderer& o);

    // Shared materials; the first one draws the mesh.
    std::vector<std::shared_ptr<Material>> materials;
    bool castShadows = true;
    bool receiveShadows = true;
    // Drawn in this colour where something nearer hides it (alpha 0: not at all); SeeThrough
    // sets it.
    Color seenThrough{0, 0, 0, 0};

    std::shared_ptr<Material> sharedMaterial() const;
    void SetSharedMaterial(std::shared_ptr<Material> m);
    // This renderer's own copy of the first material, made on first access so that changing it
    // leaves the other users of the shared material alone.
    std::shared_ptr<Material> material();

    virtual Bounds bounds() const = 0;

  private:
    bool ownsInstance_ = false;

  private:
    template <class>
    friend class RegisteredList;
    ListSlot listSlot_;  // in the render system's list while enabled
};

}  // namespace engine
