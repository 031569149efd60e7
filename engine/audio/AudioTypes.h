#pragma once
// Makes the audio types known to content: the AudioSource component and clip assets (.wav, .ogg).
namespace engine {

class TypeRegistry;

void RegisterAudioTypes(TypeRegistry& r);

}  // namespace engine
