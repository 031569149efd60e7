#pragma once
// Makes the ads folder's components known to content: the ad manager, the remote ad-network
// settings and the demonstration component.
namespace engine {
class TypeRegistry;
}

namespace bladebolt {
// Named apart from the engine's RegisterAdTypes, which argument-dependent look-up would also find.
void RegisterAdsTypes(engine::TypeRegistry& r);
}  // namespace bladebolt
