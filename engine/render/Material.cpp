/*
 * Stores a material's colours and floats as name-value lists searched from the front, and works
 * out the tint and draw queue from them and the shader. The setters overwrite an existing entry or
 * append a new one, so a name occurs at most once per list. Reading an absent property yields a
 * default instead of failing.
 */
#include "engine/render/Material.h"

#include <array>

namespace engine {

namespace {
// Indexed by the value of ShaderKind, so the order has to follow the enum: parsing casts the index
// back and ShaderKindName looks it up directly.
constexpr std::array<const char*, 6> kShaderNames = {
    "lit", "unlit", "transparent", "particleAlpha", "particleAdditive", "sky"};

// The pointer leads into the vector itself, so it holds only until the next append.
template <class V>
V* FindProperty(std::vector<std::pair<std::string, V>>& props, std::string_view name) {
    for (auto& [key, value] : props)
        if (key == name) return &value;
    return nullptr;
}
template <class V>
const V* FindProperty(const std::vector<std::pair<std::string, V>>& props, std::string_view name) {
    for (const auto& [key, value] : props)
        if (key == name) return &value;
    return nullptr;
}
}  // namespace

std::optional<ShaderKind> ParseShaderKind(std::string_view name) {
    for (size_t i = 0; i < kShaderNames.size(); ++i)
        if (name == kShaderNames[i]) return static_cast<ShaderKind>(i);
    return std::nullopt;
}

const char* ShaderKindName(ShaderKind kind) {
    return kShaderNames[static_cast<size_t>(kind)];
}

void Material::SetColor(std::string_view property, const Color& c) {
    if (Color* slot = FindProperty(colors_, property))
        *slot = c;
    else
        colors_.emplace_back(std::string(property), c);
}

Color Material::GetColor(std::string_view property) const {
    const Color* c = FindProperty(colors_, property);
    return c ? *c : Color::white();
}

void Material::SetFloat(std::string_view property, float v) {
    if (float* slot = FindProperty(floats_, property))
        *slot = v;
    else
        floats_.emplace_back(std::string(property), v);
}

float Material::GetFloat(std::string_view property, float fallback) const {
    const float* f = FindProperty(floats_, property);
    return f ? *f : fallback;
}

bool Material::HasProperty(std::string_view property) const {
    // The texture lives outside both lists, so it needs its own test and counts only while one is
    // set.
    return FindProperty(colors_, property) || FindProperty(floats_, property) ||
           (property == "_MainTex" && mainTexture);
}

Color Material::tint() const {
    const bool particle =
        shader == ShaderKind::ParticleAlpha || shader == ShaderKind::ParticleAdditive;
    // A particle material without "_TintColor" falls through to "_Color", and from there to white.
    if (particle)
        if (const Color* c = FindProperty(colors_, "_TintColor")) return *c;
    return color();
}

int Material::effectiveQueue() const {
    // Zero and above override the shader's queue, so a Lit material set to 2600 counts as blended.
    if (renderQueue >= 0) return renderQueue;
    switch (shader) {
        case ShaderKind::Lit:
        case ShaderKind::Unlit:
            return kGeometryQueue;
        case ShaderKind::Sky:
            return 1000;
        default:
            return kTransparentQueue;
    }
}

}  // namespace engine
