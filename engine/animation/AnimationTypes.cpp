/*
 * Describes the animation types to the registry by pairing each content name with a C++ member or
 * enum value. The strings stand apart from the identifiers, so renaming a member leaves its
 * content name unchanged.
 */
#include "engine/animation/AnimationTypes.h"

#include "engine/animation/Animation.h"
#include "engine/content/TypeRegistry.h"

namespace engine {

void RegisterAnimationTypes(TypeRegistry& r) {
    r.Enum<WrapMode>("WrapMode", {{"Once", WrapMode::Once},
                                  {"Loop", WrapMode::Loop},
                                  {"ClampForever", WrapMode::ClampForever}});
    r.Struct<AnimationStateDef>("AnimationStateDef")
        .Field("name", &AnimationStateDef::name)
        .Field("length", &AnimationStateDef::length)
        .Field("wrap", &AnimationStateDef::wrap)
        .Field("speed", &AnimationStateDef::speed);
    // The casts on the operations spell out one exact signature, which is what selects a single
    // function when a member name is overloaded.
    r.Component<Animation>()
        .Field("states", &Animation::states)
        .Field("playAutomatically", &Animation::playAutomatically)
        .Field("defaultState", &Animation::defaultState)
        .Operation("Play", static_cast<void (Animation::*)(std::string_view)>(&Animation::Play))
        .Operation("Stop", static_cast<void (Animation::*)()>(&Animation::Stop))
        .Operation("Rewind", static_cast<void (Animation::*)()>(&Animation::Rewind));
}

}  // namespace engine
