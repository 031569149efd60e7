#pragma once
// Makes the game's component types known to content.
namespace engine {
class TypeRegistry;
}

namespace bladebolt {
void RegisterGameTypes(engine::TypeRegistry& r);
// Part of RegisterGameTypes: the ad manager and the remote ad-network settings.
void RegisterAdsTypes(engine::TypeRegistry& r);
// Part of RegisterGameTypes: the screens (named apart from the engine's RegisterUiTypes).
void RegisterScreenTypes(engine::TypeRegistry& r);
// The animated interface elements (named apart from the engine's own RegisterAnimationTypes,
// which argument-dependent look-up would otherwise also find).
void RegisterAnimatedElementTypes(engine::TypeRegistry& r);
}  // namespace bladebolt
