#include "app/Autoplay.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

#include "engine/content/Resources.h"
#include "engine/content/Template.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "game/characters/SCR_character.h"
#include "game/characters/SCR_characterHealth.h"
#include "game/characters/SCR_characterMelee.h"
#include "game/characters/SCR_characterRanged.h"
#include "game/core/SCR_main.h"
#include "game/enemies/SCR_enemyAI.h"
#include "game/stage/SCR_stage.h"
#include "game/ui/GameOver.h"

namespace bladebolt {

using namespace engine;

namespace {

constexpr const char* kBotName = "Autoplay";
// The countdown a player would watch before the stage starts.
constexpr float kCountdownSeconds = 0.5f;
// A hero that wants to move but gets nowhere for this long walks sideways for a moment.
constexpr float kStuckSeconds = 0.3f;
constexpr float kSidestepSeconds = 0.5f;
// The ranged hero keeps its targets between these ground distances.
constexpr float kShooterNear = 3.5f;
constexpr float kShooterFar = 6.5f;
constexpr float kShooterEdgeMargin = 4.0f;

Vector2 Ground(const Vector3& v) {
    return {v.x, v.z};
}

class AutoplayBot : public Behaviour {
    BB_COMPONENT(AutoplayBot)
  public:
    std::string stage = "stage1";
    bool melee = true;
    // A run of its own (no script to read the result) ends once the stage is won.
    bool quitWhenWon = false;

    void Update() override;
    void Dump(nlohmann::json& out) const;

  private:
    enum class Phase { Entering, Starting, Fighting, Won, Lost };
    static const char* PhaseName(Phase p);

    void Enter();
    void StartWhenReady();
    void Fight();
    void ResumeAfterRevival();
    SCR_character* NearestEnemy(const SCR_character& hero) const;
    Vector2 MeleeMove(const SCR_character& hero, const SCR_character& target, bool& aim) const;
    Vector2 ShooterMove(const SCR_character& hero, const SCR_character& target, bool& aim) const;
    Vector2 Unstick(const SCR_character& hero, Vector2 move);
    void Drive(Vector2 move, Vector2 aim);
    void Release();

    Phase phase = Phase::Entering;
    float countdown = kCountdownSeconds;
    float startedAt = 0;
    Ref<SCR_stage> running;
    Vector2 lastPosition{0, 0};
    float stuckTime = 0;
    float sidestepTime = 0;
    float circleSign = 1;  // which way the shooter circles; turned round when it gets stuck
};

const char* AutoplayBot::PhaseName(Phase p) {
    switch (p) {
        case Phase::Entering:
            return "entering";
        case Phase::Starting:
            return "starting";
        case Phase::Fighting:
            return "fighting";
        case Phase::Won:
            return "won";
        case Phase::Lost:
            return "lost";
    }
    return "";
}

void AutoplayBot::Update() {
    switch (phase) {
        case Phase::Entering:
            Enter();
            break;
        case Phase::Starting:
            StartWhenReady();
            break;
        case Phase::Fighting:
            Fight();
            break;
        case Phase::Lost:
            ResumeAfterRevival();
            break;
        default:
            break;
    }
}

// Through the game manager, as a menu would: one from the boot scene, or one of our own.
void AutoplayBot::Enter() {
    phase = Phase::Starting;
    SCR_main::gotoScene = stage;
    if (SCR_main* main = SCR_main::Instance.get()) {
        main->playerSelect = melee;
        main->LoadScene();
        return;
    }
    auto meleeHero = Resources::Load<Template>("Objects/Heroes/OBJ_heroMelee");
    auto rangedHero = Resources::Load<Template>("Objects/Heroes/OBJ_heroRanged");
    Runtime& rt = *Runtime::Current();
    GameObject* go = rt.CreateStagedObject("GameManager");
    auto* main = go->AddComponent<SCR_main>();
    main->playerObj1 = meleeHero ? meleeHero->root() : nullptr;
    main->playerObj2 = rangedHero ? rangedHero->root() : nullptr;
    main->playerSelect = melee;
    main->useMobileController = false;
    rt.MakeLive({go});
}

void AutoplayBot::StartWhenReady() {
    SCR_stage* current = SCR_stage::curStage.get();
    if (!current || !current->player || Runtime::Current()->sceneName() != stage) return;
    countdown -= Time::deltaTime();
    if (countdown > 0) return;
    running = current;
    current->StartStage();
    phase = Phase::Fighting;
    startedAt = Time::time();
    Log::Info("autoplay: {} started with the {} hero", stage, melee ? "melee" : "ranged");
}

void AutoplayBot::Fight() {
    SCR_character* hero = SCR_stage::GetPlayer();
    if (!running || !hero) {
        Release();
        phase = Phase::Lost;
        Log::Info("autoplay: the stage went away");
        return;
    }
    if (SCR_stage::stageIsFinished) {
        Release();
        phase = GameOver::playerWon ? Phase::Won : Phase::Lost;
        Log::Info("autoplay: stage {}, score {}, {} in {:.1f} s",
                  GameOver::playerWon ? "won" : "lost", SCR_main::score, stage,
                  Time::time() - startedAt);
        if (phase == Phase::Won && quitWhenWon) Application::Quit();
        return;
    }
    SCR_character* target = NearestEnemy(*hero);
    if (!target) {
        Drive({0, 0}, {0, 0});
        return;
    }
    bool aim = false;
    Vector2 move = hero->melee ? MeleeMove(*hero, *target, aim) : ShooterMove(*hero, *target, aim);
    Vector2 toTarget =
        (Ground(target->transform()->position()) - Ground(hero->transform()->position()))
            .normalized();
    Drive(Unstick(*hero, move), aim ? toTarget : Vector2{0, 0});
}

// A watched video brings the hero back in the same stage: the fight goes on.
void AutoplayBot::ResumeAfterRevival() {
    SCR_character* hero = SCR_stage::GetPlayer();
    if (!running || SCR_stage::curStage != running || !hero || SCR_stage::stageIsFinished ||
        hero->stunned > 1)
        return;
    phase = Phase::Fighting;
    Log::Info("autoplay: revived, fighting on");
}

SCR_character* AutoplayBot::NearestEnemy(const SCR_character& hero) const {
    SCR_character* nearest = nullptr;
    float best = Mathf::Infinity;
    Vector2 p = Ground(hero.transform()->position());
    // The live list itself: nothing registers or leaves while the bot looks.
    for (const Ref<SCR_enemyAI>& ai : running->currentEnemies) {
        SCR_character* e = ai ? ai->Character() : nullptr;
        if (!e || e->stunned > 1) continue;
        float d = Vector2::Distance(p, Ground(e->transform()->position()));
        if (d < best) {
            best = d;
            nearest = e;
        }
    }
    return nearest;
}

// Walks up to the target and swings from where the blade reaches it.
Vector2 AutoplayBot::MeleeMove(const SCR_character& hero, const SCR_character& target,
                               bool& aim) const {
    Vector2 delta = Ground(target.transform()->position()) - Ground(hero.transform()->position());
    float width = 0;
    if (BoxCollider* box = target.MyCollider())
        width = box->size.x * target.transform()->localScale().x;
    float range = hero.characterMelee ? hero.characterMelee->attackRange : 1;
    float reach = range + width;
    float d = delta.magnitude();
    aim = d <= reach;
    return d > reach * 0.75f ? delta.normalized() : Vector2{0, 0};
}

// Keeps its distance and shoots on the move: running shots never root the hero, so it circles
// its target, backs off when pressed and steers back from the stage's edge.
Vector2 AutoplayBot::ShooterMove(const SCR_character& hero, const SCR_character& target,
                                 bool& aim) const {
    Vector2 p = Ground(hero.transform()->position());
    Vector2 delta = Ground(target.transform()->position()) - p;
    float d = delta.magnitude();
    float range = hero.characterRanged ? hero.characterRanged->attackRange : kShooterFar;
    aim = d <= range;
    Vector2 toward = delta.normalized();
    if (d > kShooterFar) return toward;
    Vector2 around = Vector2{toward.y, -toward.x} * circleSign;
    Vector2 move = d < kShooterNear ? around * 0.6f - toward : around;
    // Back toward the middle before a wall corners the hero.
    float margin = kShooterEdgeMargin;
    if (static_cast<float>(SCR_stage::sX[1]) - p.x < margin) move.x -= 1;
    if (p.x - static_cast<float>(SCR_stage::sX[0]) < margin) move.x += 1;
    if (static_cast<float>(SCR_stage::sZ[1]) - p.y < margin) move.y -= 1;
    if (p.y - static_cast<float>(SCR_stage::sZ[0]) < margin) move.y += 1;
    return move.normalized();
}

// Walls and pillars stop a body outright; walking sideways for a moment gets around them.
Vector2 AutoplayBot::Unstick(const SCR_character& hero, Vector2 move) {
    Vector2 p = Ground(hero.transform()->position());
    float dt = Time::deltaTime();
    bool wantsToMove = move.sqrMagnitude() > 0;
    bool moved = Vector2::Distance(p, lastPosition) > 0.5f * hero.runSpeed * dt;
    lastPosition = p;
    if (sidestepTime > 0) {
        sidestepTime -= dt;
        return {move.y, -move.x};
    }
    stuckTime = wantsToMove && !moved && hero.rolling == 0 && !hero.attacking ? stuckTime + dt : 0;
    if (stuckTime >= kStuckSeconds) {
        stuckTime = 0;
        sidestepTime = kSidestepSeconds;
        circleSign = -circleSign;
    }
    return move;
}

void AutoplayBot::Drive(Vector2 move, Vector2 aim) {
    InputSystem* input = InputSystem::Current();
    if (!input) return;
    input->SetScriptAxis("Horizontal", move.x);
    input->SetScriptAxis("Vertical", move.y);
    input->SetScriptAxis("R-Analog X", aim.x);
    input->SetScriptAxis("R-Analog Y", aim.y);
}

void AutoplayBot::Release() {
    InputSystem* input = InputSystem::Current();
    if (!input) return;
    for (const char* axis : {"Horizontal", "Vertical", "R-Analog X", "R-Analog Y"})
        input->ReleaseScriptAxis(axis);
}

void AutoplayBot::Dump(nlohmann::json& out) const {
    out["phase"] = PhaseName(phase);
    out["stage"] = stage;
    out["won"] = phase == Phase::Won;
    out["score"] = SCR_main::score;
    SCR_character* hero = running ? SCR_stage::GetPlayer() : nullptr;
    SCR_characterHealth* health = hero ? hero->GetComponent<SCR_characterHealth>() : nullptr;
    out["heroHealth"] = health ? nlohmann::json(health->health) : nlohmann::json(nullptr);
    out["enemies"] = running ? nlohmann::json(running->currentEnemies.size()) : nlohmann::json(0);
}

}  // namespace

void InstallAutoplay(Runtime& rt, const AppOptions& options) {
    GameObject* go = rt.CreateStagedObject(kBotName);
    auto* bot = go->AddComponent<AutoplayBot>();
    if (!options.stage.empty()) bot->stage = options.stage;
    bot->melee = options.hero != "ranged";
    bot->quitWhenWon = options.scriptFile.empty();
    rt.DontDestroyOnLoad(go);
    rt.MakeLive({go});
    Log::Info("autoplay: playing {} with the {} hero", bot->stage, bot->melee ? "melee" : "ranged");
}

void DumpAutoplayState(nlohmann::json& state) {
    GameObject* go = GameObject::Find(kBotName);
    AutoplayBot* bot = go ? go->GetComponent<AutoplayBot>() : nullptr;
    if (bot) bot->Dump(state["autoplay"]);
}

}  // namespace bladebolt
