// Linked while the game does not provide hooks of its own: its component types are still made
// known, so content that uses them loads and validates, and --autoplay lets it play itself.
#include "app/GameHooks.h"

#if BB_HAVE_GAME_TYPES
#include "game/GameTypes.h"
#endif
#if BB_HAVE_AUTOPLAY
#include "app/Autoplay.h"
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
    void OnStartup([[maybe_unused]] engine::Runtime& rt,
                   [[maybe_unused]] const AppOptions& options) override {
#if BB_HAVE_AUTOPLAY
        if (options.autoplay) InstallAutoplay(rt, options);
#endif
    }
    void DumpState([[maybe_unused]] nlohmann::json& state) override {
#if BB_HAVE_AUTOPLAY
        DumpAutoplayState(state);
#endif
    }
};

}  // namespace

std::unique_ptr<GameHooks> CreateGameHooks() {
    return std::make_unique<DefaultGameHooks>();
}

}  // namespace bladebolt
