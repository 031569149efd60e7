#pragma once
// How a surface is drawn: a shader and its named properties (colours, floats, a main texture).
//
// Shaders: "lit" (directional + point lights, ambient, fog), "unlit", "transparent" (lit, alpha
// blended), "particleAlpha", "particleAdditive" (vertex colour x "_TintColor" x texture) and "sky"
// (a gradient through "_TopColor", "_HorizonColor", "_BottomColor", shaped by "_Exponent").
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/math/Color.h"
#include "engine/render/Texture.h"

namespace engine {

enum class ShaderKind { Lit, Unlit, Transparent, ParticleAlpha, ParticleAdditive, Sky };

std::optional<ShaderKind> ParseShaderKind(std::string_view name);
const char* ShaderKindName(ShaderKind kind);

class Material {
  public:
    static constexpr int kGeometryQueue = 2000;
    static constexpr int kTransparentQueue = 3000;

    Material() = default;
    explicit Material(ShaderKind shader) : shader(shader) {}

    std::string name;
    ShaderKind shader = ShaderKind::Lit;
    std::shared_ptr<Texture> mainTexture;
    // Draw order; -1 takes the shader's (2000 opaque, 3000 for blended shaders). Queues of 2500
    // and above are drawn blended, back to front.
    int renderQueue = -1;
    // Light the surface gives off whatever shines on it (models' emissive colour), added after
    // lighting; black for none.
    Color emission{0.0f, 0.0f, 0.0f, 1.0f};
    // Both sides drawn (thin parts of models: capes, flags); otherwise the back is culled.
    bool doubleSided = false;

    void SetColor(std::string_view property, const Color& c);
    // White when the material has no such colour.
    Color GetColor(std::string_view property) const;
    void SetFloat(std::string_view property, float v);
    float GetFloat(std::string_view property, float fallback = 0.0f) const;
    bool HasProperty(std::string_view property) const;

    // "_Color", the usual main colour.
    Color color() const { return GetColor("_Color"); }
    void SetColor(const Color& c) { SetColor("_Color", c); }
    // The colour the renderer multiplies in: "_TintColor" for particle shaders when present,
    // else "_Color".
    Color tint() const;

    int effectiveQueue() const;
    bool isBlended() const { return effectiveQueue() >= 2500; }
    bool isAdditive() const { return shader == ShaderKind::ParticleAdditive; }

  private:
    std::vector<std::pair<std::string, Color>> colors_;
    std::vector<std::pair<std::string, float>> floats_;
};

}  // namespace engine
