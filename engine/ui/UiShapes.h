#pragma once
// Small procedurally drawn shape textures (white with coverage in alpha), made once on first
// use and kept by the UISystem. A rounded rectangle is the circle drawn as nine slices.
#include <memory>

#include "engine/render/Texture.h"

namespace engine {

enum class ImageShape { None, RoundedRect, Circle, Star, Arrow };

class UiShapes {
  public:
    // nullptr for ImageShape::None (plain white).
    const Texture* Get(ImageShape shape);
    // A circle's rim, kRingWidth of its radius wide: drawn as nine slices it outlines a rounded
    // rectangle (the keyboard focus).
    const Texture* Ring();
    static constexpr float kRingWidth = 0.2f;

  private:
    std::unique_ptr<Texture> textures_[5];
    std::unique_ptr<Texture> ring_;
};

}  // namespace engine
