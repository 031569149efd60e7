#pragma once
// A light. The first enabled directional light lights the scene (blob shadows are drawn only while
// there is one); point lights add their colour within their range. Each camera uses the eight
// point lights in view nearest to it, for every draw (opaque draws are instanced batches).
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/render/RegisteredList.h"

namespace engine {

class RenderSystem;

enum class LightType { Directional, Point };

class Light final : public Component {
    BB_COMPONENT(Light)
  public:
    Light() = default;
    Light(const Light& o)
        : Component(o), type(o.type), color(o.color), intensity(o.intensity), range(o.range) {}

    LightType type = LightType::Directional;
    Color color = Color::white();
    float intensity = 1.0f;
    float range = 10.0f;  // point lights fade to nothing at this distance

    void OnEnable() override;
    void OnDisable() override;

  private:
    RenderSystem* system_ = nullptr;

  private:
    template <class>
    friend class RegisteredList;
    ListSlot listSlot_;  // in the render system's list while enabled
};

}  // namespace engine
