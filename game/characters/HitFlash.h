#pragma once
// A character lit white for a moment when a hit counts, so every blow reads on screen. It runs on
// real time, so the flash shows through a hit-stop. The renderers' own colours come back after.
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace bladebolt {

class HitFlash {
  public:
    static constexpr float kSeconds = 0.08f;

    HitFlash() = default;
    // A copy is a character of its own: it finds its own materials.
    HitFlash(const HitFlash&) {}
    HitFlash& operator=(const HitFlash&) { return *this; }

    void Start(const std::vector<engine::Ref<engine::Renderer>>& mesh);
    void Tick(float unscaledDeltaTime);
    bool active() const { return remaining_ > 0; }

  private:
    void Show(float whiteness);

    std::vector<std::pair<std::shared_ptr<engine::Material>, engine::Color>> lit_;
    bool prepared_ = false;
    float remaining_ = 0;
};

}  // namespace bladebolt
