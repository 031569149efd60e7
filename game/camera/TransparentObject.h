#pragma once
// An obstacle that turns see-through while it stands between the camera and the hero.
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"

namespace engine {
class Material;
class Renderer;
}  // namespace engine

namespace bladebolt {

class TransparentObject : public engine::Behaviour {
    BB_COMPONENT(TransparentObject)
  public:
    engine::Color transparentColor{1, 1, 1, 0.3f};

    void Start() override;
    void SetTransparent();
    void SetNormal();

  private:
    void SetColor(const engine::Color& newColor);

    engine::Ref<engine::Renderer> rend;
    engine::Color initialColor{0, 0, 0, 0};
    std::vector<std::shared_ptr<engine::Material>> mats;
};

}  // namespace bladebolt
