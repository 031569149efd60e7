#pragma once
// Everything the game keeps for the whole run, in one record owned by the runtime it plays on.
//
// The components reach their share through short static accessors under the names players of
// the code know (`SCR_main::score()`, `SCR_stage::paused()`, `BulletsPool::Instance()`), so a
// call site reads as it always has while the storage lives here. A new runtime starts a new run
// with the initial values below, so nothing keeps a list of what to put back.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {
class Behaviour;
class Material;
class Runtime;
class Template;
}  // namespace engine

namespace bladebolt {

class AdMediationManager;
class BulletsPool;
class DynamicAdNetworksId;
class MusicPlayer;
class SCR_main;
class SCR_sound;
class SCR_stage;
class UIManager;

struct GameState {
    // The game manager's: shared templates, scores, the stage index, sound switches, campaign.
    struct Main {
        engine::Ref<SCR_main> Instance;
        std::vector<std::string> sName;
        std::shared_ptr<engine::Template> healthBarObj;
        engine::Ref<SCR_sound> soundObj;
        std::array<std::shared_ptr<engine::Material>, 2> particleMat;
        int score = 0;
        int totalScore = 0;
        int level = 0;
        int fxOn = 1;
        engine::Vector2 soundCentre{0, 0};
        bool hCursor = false;
        int musOn = 1;
        int meleeCampaingLevelIndex = 0;
        int rangeCampaingLevelIndex = 0;
        int isCampaignMeleeCharacter = -1;
        std::string gotoScene = "menu";
    };
    // The running stage's.
    struct Stage {
        engine::Ref<SCR_stage> curStage;
        std::array<int, 2> sX{0, 0};
        std::array<int, 2> sZ{0, 0};
        bool pauseAllowed = false;
        bool paused = false;
        bool stageIsFinished = false;
    };
    // The spawners'.
    struct Spawning {
        bool spawnOn = false;
        int collectableTotal = 0;
        std::vector<int> spawnPointOccupied;
    };

    // The counted hits of the last frames, newest last, for the numbers that pop from them: a
    // ring the health component writes and the HUD reads, so neither knows the other.
    struct Hits {
        struct Hit {
            engine::Vector3 at;
            int amount = 0;
            bool onHero = false;
        };
        static constexpr unsigned kKept = 16;
        std::array<Hit, kKept> ring{};
        unsigned written = 0;  // hits ever written; the newest is ring[(written - 1) % kKept]
        void Add(const engine::Vector3& at, int amount, bool onHero) {
            ring[written % kKept] = {at, amount, onHero};
            ++written;
        }
    };

    Main main;
    Stage stage;
    Hits hits;
    Spawning spawning;
    engine::Ref<BulletsPool> bulletsPool;
    engine::Ref<UIManager> uiManager;
    engine::Ref<MusicPlayer> musicPlayer;
    engine::Ref<engine::Behaviour> stageScreens;  // the StageScreens of the run
    engine::Ref<AdMediationManager> adMediationManager;
    engine::Ref<DynamicAdNetworksId> adNetworksSettings;
    bool playerWon = false;           // the stage that just ended was won
    bool useTouchController = false;  // input comes from the on-screen controls

    // The record of the runtime whose frame is running.
    static GameState& Current();
    // The record of `runtime`, running or not.
    static GameState& Of(engine::Runtime& runtime);
};

}  // namespace bladebolt
