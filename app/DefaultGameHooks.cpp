// Linked while the game does not provide hooks of its own: its component types are still made
// known, so content that uses them loads and validates.
#include "app/GameHooks.h"

#if BB_HAVE_GAME_TYPES
#include "game/GameTypes.h"
#endif

namespace bladebolt {
namespace {

class DefaultGameHooks final : public GameHooks {
  public:
    void RegisterTypes([[maybe_unused]] engine::TypeRegistry& registry) override {
#if BB_HAVE_GAME_TYPES
        RegisterGameTypes(registry);
#endif
    }
};

}  // namespace

std::unique_ptr<GameHooks> CreateGameHooks() {
    return std::make_unique<DefaultGameHooks>();
}

}  // namespace bladebolt
