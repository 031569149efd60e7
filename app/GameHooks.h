#pragma once
// Where the game plugs into the application. The game provides CreateGameHooks(); until it
// exists the application links a version that does nothing, so the engine runs on its own.
#include <memory>

#include <nlohmann/json_fwd.hpp>

#include "app/AppOptions.h"

namespace engine {
class Runtime;
class TypeRegistry;
}  // namespace engine

namespace bladebolt {

class GameHooks {
  public:
    virtual ~GameHooks() = default;
    // The game's component types, next to the engine's (content validation needs them too).
    virtual void RegisterTypes(engine::TypeRegistry& /*registry*/) {}
    // After the engine's content check: throws engine::ContentError when the content lacks what
    // the game needs (a scene it names).
    virtual void ValidateContent() {}
    // After the engine's systems exist and before the first scene loads: read the options meant
    // for the game, add the game's services.
    virtual void OnStartup(engine::Runtime& /*rt*/, const AppOptions& /*options*/) {}
    // Adds the game's members to the state dump (already holding the engine's). A member is there
    // once the part of the game behind it exists, and null when it does not apply right now.
    virtual void DumpState(nlohmann::json& /*state*/) {}
    // Asked once the frames have stopped: other than 0 when the game could not do what the
    // command line asked (an unknown stage), and the program ends with that code.
    virtual int ExitCode() const { return 0; }
    // Before the systems are torn down.
    virtual void OnShutdown(engine::Runtime& /*rt*/) {}
};

std::unique_ptr<GameHooks> CreateGameHooks();

}  // namespace bladebolt
