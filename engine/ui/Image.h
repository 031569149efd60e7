#pragma once
// A coloured rectangle: plain, textured, or a generated shape (rounded rectangle, circle, star,
// arrow). Filled images show only part of themselves (health bars, timers).
#include <memory>

#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiShapes.h"

namespace engine {

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical };

class Image final : public Graphic {
    BB_COMPONENT(Image)
  public:
    Image() = default;
    Image(const Image& o) = default;

    std::shared_ptr<Texture> texture;  // wins over `shape` when set
    ImageShape shape = ImageShape::None;
    float cornerRadius = 12;  // rounded rectangles, in canvas units
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    // Horizontal: 0 fills from the left, 1 from the right. Vertical: 0 bottom, 1 top.
    int fillOrigin = 0;
    float fillAmount = 1;
    bool preserveAspect = false;

    void Populate(UiMeshBuilder& mesh) override;
};

}  // namespace engine
