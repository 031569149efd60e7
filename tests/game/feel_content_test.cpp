// The feel of the fight on the real first stage, played by a simple bot: with hit-stop and shake
// switched off, the run is the plain game frame by frame; switched on, they act on the same fight.
// Enemies warn of every blow while they wind it up.
#include <gtest/gtest.h>

#include <vector>

#include "GameContentSupport.h"
#include "engine/input/InputSystem.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "game/camera/SCR_camStage.h"
#include "game/characters/SCR_character.h"
#include "game/characters/SCR_characterHealth.h"
#include "game/enemies/SCR_enemyAI.h"

using namespace engine;

namespace bladebolt {
namespace {

constexpr int kFrames = 60 * 25;

struct Frame {
    float x, z, timer, timeScale;
    int health, enemies, score;
    bool kick;
    bool operator==(const Frame&) const = default;
};

struct Trace {
    std::vector<Frame> frames;
    bool telegraphSeen = false;
    bool telegraphOutsideWindUp = false;
};

struct FeelContentTest : testing::GameContentTest {
    // Plays stage 1 with the melee hero from a fixed seed, with the feel switched on or off, in a
    // runtime of its own so that nothing of an earlier run carries over.
    Trace Play(bool feel) {
        Resources::UnloadAll();
        PlayerSettings s;
        s.hitStop = feel;
        s.shake = feel;
        s.Save();
        Random::InitState(11);
        Runtime own;
        own.MakeCurrent();
        Content::Attach(own);
        auto& input = own.GetOrAddSystem<InputSystem>();
        EXPECT_EQ(input.LoadInputMap(BB_SOURCE_CONTENT_DIR "/input.json"), "");
        GameObject* go = own.CreateStagedObject("Main");
        auto* main = go->AddComponent<SCR_main>();
        main->playerObj1 = Resources::Load<Template>("Objects/Heroes/OBJ_heroMelee")->root();
        main->useMobileController = false;
        SCR_main::gotoScene() = "stage1";
        own.MakeLive({go});
        for (int i = 0; i < 3; ++i) own.Step(1 / 60.f);
        Trace run;
        SCR_stage* stage = SCR_stage::curStage().get();
        if (!stage) return run;
        stage->StartStage();
        SCR_character* hero = SCR_stage::GetPlayer();
        for (int f = 0; f < kFrames && !SCR_stage::stageIsFinished(); ++f) {
            Steer(input, *hero);
            hero->Health()->health = hero->Health()->healthMax;  // the bot never dies
            own.Step(1 / 60.f);
            Record(run, *stage, *hero);
        }
        return run;
    }

    static void Steer(InputSystem& input, const SCR_character& hero) {
        Vector3 p = hero.transform()->position();
        const SCR_character* nearest = nullptr;
        float best = Mathf::Infinity;
        for (const auto& ai : SCR_stage::curStage()->GetAllSpawnedEnemies())
            if (ai && ai->Character()->stunned != Stun::Dead) {
                float d = Vector3::Distance(ai->transform()->position(), p);
                if (d < best) best = d, nearest = ai->Character();
            }
        Vector3 to = nearest ? nearest->transform()->position() - p : Vector3::zero();
        to.y = 0;
        Vector3 aim = to.normalized();
        Vector3 move = best > 1.2f ? aim : Vector3::zero();
        input.SetScriptAxis("Horizontal", move.x);
        input.SetScriptAxis("Vertical", move.z);
        input.SetScriptAxis("R-Analog X", nearest ? aim.x : 0);
        input.SetScriptAxis("R-Analog Y", nearest ? aim.z : 0);
    }

    static void Record(Trace& run, const SCR_stage& stage, const SCR_character& hero) {
        Vector3 p = hero.transform()->position();
        run.frames.push_back({p.x, p.z, stage.timer, Time::timeScale(), hero.Health()->health,
                              static_cast<int>(stage.currentEnemies.size()), SCR_main::score(),
                              stage.cam && stage.cam->kicking()});
        for (const auto& ai : stage.currentEnemies) {
            if (!ai) continue;
            const bool windUp = ai->currentAction() == EnemyAction::WindUp && ai->isAlerted();
            run.telegraphSeen |= ai->telegraphing();
            run.telegraphOutsideWindUp |= ai->telegraphing() && !windUp;
        }
    }
};

TEST_F(FeelContentTest, SwitchedOffTheRunIsThePlainGameFrameByFrame) {
    const Trace off = Play(false);
    const Trace again = Play(false);
    const Trace on = Play(true);
    ASSERT_GT(off.frames.size(), 600u);
    ASSERT_EQ(off.frames.size(), again.frames.size());
    for (size_t i = 0; i < off.frames.size(); ++i) {
        ASSERT_EQ(off.frames[i], again.frames[i]) << "frame " << i;
        ASSERT_EQ(off.frames[i].timeScale, 1) << "frame " << i;
        ASSERT_FALSE(off.frames[i].kick) << "frame " << i;
    }
    EXPECT_GT(off.frames.back().score, 0) << "the bot must have landed blows";

    // The same fight with the feel on does freeze and kick, and ends no differently in kind.
    int frozen = 0, kicked = 0;
    for (const Frame& f : on.frames) frozen += f.timeScale == 0, kicked += f.kick;
    EXPECT_GT(frozen, 0);
    EXPECT_GT(kicked, 0);
    EXPECT_EQ(on.frames.back().timeScale, 1);

    EXPECT_TRUE(off.telegraphSeen);
    EXPECT_FALSE(off.telegraphOutsideWindUp);
}

}  // namespace
}  // namespace bladebolt
