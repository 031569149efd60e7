#pragma once
// The music of the run: the song a screen or a stage asks for, a boss song fading in over it, the
// short stingers that dip it, all at the player's music volume and ducked under a heavy fight.
// One for the run, beside the screen manager; the stage, the spawners and the game manager ask it
// for songs without knowing the screens.
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "game/core/GameState.h"

namespace bladebolt {

class MusicPlayer : public engine::Behaviour {
    BB_COMPONENT(MusicPlayer)
  public:
    static engine::Ref<MusicPlayer>& Instance() { return GameState::Current().musicPlayer; }

    // Whether the fight is heavy enough to duck the music; asked every frame. The screen manager,
    // which knows the stage, gives it.
    using HeavyFightQuery = bool (*)();

    std::string currentSongPath;  // the last song asked for, also while music is off

    // The content's music source, beside which the fading and stinger sources are added.
    void Use(const engine::Ref<engine::AudioSource>& source, HeavyFightQuery heavyFight);
    // The source the current song plays in; it changes at every crossfade.
    engine::AudioSource* source() const { return source_.get(); }

    void Awake() override;
    void Start() override;
    // Ducks the music a little under heavy action, runs the crossfade and the stinger's dip.
    void Update() override;

    // The music at the player's volume, ducked or not.
    void ApplyVolume();
    // The song of a screen switch: remembered, and played from its start when music is on.
    void SwitchSong(const std::string& clipPath);
    void Play(const std::string& clipPath);
    void Resume();
    // Changes the song outside a screen switch (a boss wave), honouring the music switch: the
    // new song fades in over the old one.
    void PlaySong(const std::string& clipPath);
    // A short piece over the song (victory, defeat, revival, stage start), which dips under it.
    void PlayStinger(const std::string& clipPath);
    void Stop();

  private:
    // The second song source and the stinger source, beside the content's music source.
    void AddSources();
    void CrossfadeTo(const std::string& clipPath);
    void EndCrossfade();
    // Dips under a stinger, fades between songs; true when a volume changed.
    bool UpdateStinger(float dt);
    bool UpdateCrossfade(float dt);
    bool UpdateDuck(float dt);

    engine::Ref<engine::AudioSource> source_;
    HeavyFightQuery heavyFight_ = nullptr;
    // The song in the source, by the resource path it was loaded from.
    std::string playingSongPath_;
    float musicDuck_ = 1;
    // The song fading out while the next one fades in `source_`; the two sources swap roles at
    // every crossfade. Stingers have a source of their own.
    engine::Ref<engine::AudioSource> fadingSource_;
    engine::Ref<engine::AudioSource> stingerSource_;
    float crossfade_ = 1;    // 0..1 of the way from the fading song to the new one
    float stingerLeft_ = 0;  // seconds of stinger still to play
    float stingerDuck_ = 1;
    float contentVolume_ = -1;  // the source's own volume, read at the first change
};

}  // namespace bladebolt
