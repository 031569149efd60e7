#pragma once
// Where a game plugs into a program built on the engine. The program calls these at fixed points
// of its run; the game answers through its own plug-in object and never needs to know the program.
#include <nlohmann/json_fwd.hpp>

namespace engine {

class Runtime;
class TypeRegistry;

class GamePlugin {
  public:
    virtual ~GamePlugin() = default;
    // The game's component types, next to the engine's (content validation needs them too).
    virtual void RegisterTypes(TypeRegistry& registry) = 0;
    // After the engine's content check: throws engine::ContentError when the content lacks what
    // the game needs (a scene it names).
    virtual void ValidateContent() {}
    // After the engine's systems exist and before the first scene loads: the game's services.
    virtual void OnStartup(Runtime& /*rt*/) {}
    // Adds the game's members to the state dump (already holding the engine's). A member is there
    // once the part of the game behind it exists, and null when it does not apply right now.
    virtual void DumpState(nlohmann::json& /*state*/) {}
    // Asked once the frames have stopped: other than 0 when the game could not do what it was
    // asked to (an unknown stage), and the program ends with that code.
    virtual int ExitCode() const { return 0; }
    // Whether the player's own settings ask for every run to leave a replay file. Read once the
    // preference store is open.
    virtual bool RecordsReplays() const { return false; }
    // Before the systems are torn down.
    virtual void OnShutdown(Runtime& /*rt*/) {}
};

}  // namespace engine
