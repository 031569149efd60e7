#pragma once
// Makes the game's component types known to content.
namespace engine {
class TypeRegistry;
}

namespace bladebolt {
void RegisterGameTypes(engine::TypeRegistry& r);
// Part of RegisterGameTypes.
void RegisterShotCollision(engine::TypeRegistry& r);
// Part of RegisterGameTypes: the ad manager and the remote ad-network settings.
void RegisterAdsTypes(engine::TypeRegistry& r);
void RegisterAnimationTypes(engine::TypeRegistry& r);
}  // namespace bladebolt
