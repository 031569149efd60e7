#pragma once
// Pictures made at load time from a small description, so the reticle, particles and trails have
// real textures without image files. Soft shapes keep their RGB everywhere and carry the shape in
// alpha, so tinting and linear filtering never show dark fringes.
//
// generator  picture
//   circle   a disc of `color` (anti-aliased edge) on `background`
//   ring     a ring of `color`, `width` thick (fraction of the radius)
//   softDot  `color` fading out from the centre; `hardness` > 1 keeps the core solid longer
//   vignette `color` toward the edges and corners, clear within `width` of the centre
//   gradient `background` at the bottom row to `color` at the top
//   streak   a soft line along u (brightest on v = 0.5), fading out over the last of u: trails
//            map u from head (0) to tail (1)
//   noise    value noise between `background` and `color`, `frequency` cells across, `seed`
//   checker  `cells` x `cells` squares of `color` and `background`
#include <memory>
#include <string>

#include "engine/math/Color.h"
#include "engine/render/Texture.h"

namespace engine {

struct TextureDescription {
    std::string name;
    std::string generator = "softDot";
    int size = 64;
    Color color = Color::white();
    Color background{1.0f, 1.0f, 1.0f, 0.0f};
    float width = 0.15f;
    float hardness = 1.0f;
    float frequency = 8.0f;
    int cells = 8;
    int seed = 1;
    bool repeat = false;
    bool filterLinear = true;
    bool mipmaps = true;
};

// nullptr (and `error` set) for an unknown generator or a size outside 1..1024.
std::shared_ptr<Texture> GenerateTexture(const TextureDescription& desc, std::string& error);

}  // namespace engine
