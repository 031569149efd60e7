#include "game/core/GameState.h"

#include "engine/content/Template.h"
#include "engine/core/Runtime.h"
#include "engine/render/Material.h"

namespace bladebolt {

namespace {

// The game's share of the runtime: it lives and dies with the runtime, so each run (and each
// test's runtime) starts from the record's initial values.
class GameStateSystem final : public engine::RuntimeSystem {
  public:
    GameState state;
};

}  // namespace

GameState& GameState::Current() {
    return Of(*engine::Runtime::Current());
}

GameState& GameState::Of(engine::Runtime& runtime) {
    return runtime.GetOrAddSystem<GameStateSystem>().state;
}

}  // namespace bladebolt
