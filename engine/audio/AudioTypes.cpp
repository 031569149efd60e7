/*
 * Connects audio to the content system: LoadClip serves both file extensions, and AudioSource's
 * settings, with Play and Stop, become reachable by name.
 */
#include "engine/audio/AudioTypes.h"

#include "engine/audio/AudioSource.h"
#include "engine/content/Resources.h"
#include "engine/content/TypeRegistry.h"

namespace engine {

namespace {

std::shared_ptr<AudioClip> LoadClip(const ResourceFile& file, std::string& error) {
    ClipLoad load = AudioClip::LoadFile(file.file.string());
    // The caller's error text is written only on failure and left as it was on success.
    if (!load) error = load.error;
    return load.clip;
}

}  // namespace

void RegisterAudioTypes(TypeRegistry& r) {
    Resources::RegisterLoader<AudioClip>({".wav", ".ogg"}, LoadClip);
    // Each name is given apart from its member pointer, so renaming a C++ member leaves the
    // registered name unchanged.
    r.Component<AudioSource>()
        .Field("clip", &AudioSource::clip)
        .Field("volume", &AudioSource::volume)
        .Field("pitch", &AudioSource::pitch)
        .Field("panStereo", &AudioSource::panStereo)
        .Field("loop", &AudioSource::loop)
        .Field("mute", &AudioSource::mute)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Operation("Play", &AudioSource::Play)
        .Operation("Stop", &AudioSource::Stop);
}

}  // namespace engine
