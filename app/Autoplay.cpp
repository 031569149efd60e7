#include "app/Autoplay.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"
#include "game/characters/SCR_character.h"
#include "game/characters/SCR_characterHealth.h"
#include "game/characters/SCR_characterMelee.h"
#include "game/characters/SCR_characterRanged.h"
#include "game/core/SCR_main.h"
#include "game/enemies/BulletsPool.h"
#include "game/enemies/SCR_enemyAI.h"
#include "game/enemies/SCR_projectile.h"
#include "game/stage/SCR_stage.h"
#include "game/ui/GameOver.h"
#include "game/ui/UIManager.h"

namespace bladebolt {

using namespace engine;

namespace {

constexpr const char* kBotName = "Autoplay";
// A hero that wants to move but gets nowhere for this long walks sideways for a moment.
constexpr float kStuckSeconds = 0.3f;
constexpr float kSidestepSeconds = 0.5f;
// The ranged hero keeps its targets between these ground distances.
constexpr float kShooterNear = 3.5f;
constexpr float kShooterFar = 6.5f;
constexpr float kShooterEdgeMargin = 4.0f;

// Where ahead the bots look for walls, and how far they turn aside from one, in degrees.
constexpr float kSteerSteps[] = {0.4f, 0.9f, 1.5f};
constexpr float kSteerTurns[] = {0, 30, 60, 90, 120, 150};
constexpr float kBodyHalfWidth = 0.6f;
constexpr float kDefaultShotSpeed = 22;

Vector2 Ground(const Vector3& v) {
    return {v.x, v.z};
}

Vector2 Rotated(Vector2 v, float degrees) {
    const float r = degrees * Mathf::Deg2Rad;
    const float c = Mathf::Cos(r), s = Mathf::Sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// Rays about the body's middle meet walls and pillars but pass over the floor.
Vector3 Chest(const SCR_character& c) {
    return c.transform()->position() + Vector3{0, 0.9f, 0};
}

int EnvironmentMask() {
    return 1 << LayerMask::NameToLayer("Environment");
}

// A wall stops a body outright, so the whole body's width must pass, not just a line: boxes the
// size of the body are tried a few steps along the heading.
bool PathClear(const SCR_character& hero, Vector2 dir) {
    const Vector3 half{kBodyHalfWidth, 0.4f, kBodyHalfWidth};
    for (float step : kSteerSteps) {
        Vector3 at = Chest(hero) + Vector3{dir.x, 0, dir.y} * step;
        if (Physics::CheckBox(at, half, Quaternion::identity(), EnvironmentMask())) return false;
    }
    return true;
}

float ShotSpeed() {
    BulletsPool* pool = BulletsPool::Instance.get();
    const SCR_projectile* shot = pool ? pool->projectileTemplate.get() : nullptr;
    return shot && shot->speed > 0 ? shot->speed : kDefaultShotSpeed;
}

class AutoplayBot : public Behaviour {
    BB_COMPONENT(AutoplayBot)
  public:
    // A run of one stage with no script to read the result ends with the stage, won or lost.
    bool quitWhenDone = false;

    void Update() override;
    void Dump(nlohmann::json& out) const;

  private:
    // Waiting: no stage is running (menus, countdown, result screens); the others are about the
    // stage the bot fights or last fought.
    enum class Phase { Waiting, Fighting, Won, Lost };
    static const char* PhaseName(Phase p);

    void JoinWhenStarted();
    void Fight();
    void EndFight();
    void WaitAfterDefeat();
    SCR_character* NearestEnemy(const SCR_character& hero) const;
    Vector2 MeleeMove(const SCR_character& hero, const SCR_character& target, bool& aim) const;
    Vector2 ShooterMove(const SCR_character& hero, const SCR_character& target, bool& aim) const;
    Vector2 PortalMove(const SCR_character& hero) const;
    Vector2 SteerAroundWalls(const SCR_character& hero, Vector2 move) const;
    static Vector2 AimAt(const SCR_character& hero, const SCR_character& target);
    Vector2 Unstick(const SCR_character& hero, Vector2 move);
    void Drive(Vector2 move, Vector2 aim);
    void Release();

    Phase phase = Phase::Waiting;
    float startedAt = 0;
    Ref<SCR_stage> running;
    Vector2 lastPosition{0, 0};
    float stuckTime = 0;
    float sidestepTime = 0;
    float circleSign = 1;  // which way the shooter circles; turned round when it gets stuck
};

const char* AutoplayBot::PhaseName(Phase p) {
    switch (p) {
        case Phase::Waiting:
            return "waiting";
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
        case Phase::Waiting:
            JoinWhenStarted();
            break;
        case Phase::Fighting:
            Fight();
            break;
        case Phase::Lost:
            WaitAfterDefeat();
            break;
        case Phase::Won:
            // The next stage of a campaign, once its countdown has started it.
            if (SCR_stage::curStage != running) JoinWhenStarted();
            break;
    }
}

// The gameplay screen starts the stage when its countdown ends; the bot joins from then on.
void AutoplayBot::JoinWhenStarted() {
    SCR_stage* current = SCR_stage::curStage.get();
    if (!current || !current->player || !current->startTimer || SCR_stage::stageIsFinished) return;
    running = current;
    phase = Phase::Fighting;
    startedAt = Time::time();
    Log::Info("autoplay: {} started with the {} hero", Runtime::Current()->sceneName(),
              current->player->melee ? "melee" : "ranged");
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
        EndFight();
        return;
    }
    SCR_character* target = NearestEnemy(*hero);
    if (!target) {
        Drive(Unstick(*hero, PortalMove(*hero)), {0, 0});
        return;
    }
    bool aim = false;
    Vector2 move = hero->melee ? MeleeMove(*hero, *target, aim) : ShooterMove(*hero, *target, aim);
    Vector2 dbgMove = Unstick(*hero, move);
    if (getenv("BB_DBG"))
        Log::Info("dbg move {} {} -> {} {} aim {}", move.x, move.y, dbgMove.x, dbgMove.y, aim);
    Drive(dbgMove, aim ? AimAt(*hero, *target) : Vector2{0, 0});
}

void AutoplayBot::EndFight() {
    Release();
    // The outcome flag still holds the last stage's until a defeat is final: a living hero
    // is what tells a victory.
    const SCR_character* hero = SCR_stage::GetPlayer();
    const bool won = GameOver::playerWon && hero && hero->stunned <= 1;
    phase = won ? Phase::Won : Phase::Lost;
    Log::Info("autoplay: stage {}, score {}, {} in {:.1f} s", won ? "won" : "lost", SCR_main::score,
              Runtime::Current()->sceneName(), Time::time() - startedAt);
    if (won && quitWhenDone) Application::Quit();
}

// A watched video brings the hero back in the same stage and the fight goes on; a defeat that
// reaches the result screen ends a run of one stage.
void AutoplayBot::WaitAfterDefeat() {
    SCR_character* hero = SCR_stage::GetPlayer();
    if (running && SCR_stage::curStage == running && hero && !SCR_stage::stageIsFinished &&
        hero->stunned <= 1) {
        phase = Phase::Fighting;
        Log::Info("autoplay: revived, fighting on");
        return;
    }
    UIManager* ui = UIManager::Instance.get();
    const bool atResult = !ui || ui->IsScreenActive(GameScreen::GameOver);
    if (quitWhenDone && atResult) Application::Quit();
    if (SCR_stage::curStage != running) JoinWhenStarted();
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
    return d > reach * 0.75f ? SteerAroundWalls(hero, delta.normalized()) : Vector2{0, 0};
}

// Keeps its distance and shoots on the move: running shots never root the hero, so it circles
// its target, backs off when pressed and steers back from the stage's edge.
Vector2 AutoplayBot::ShooterMove(const SCR_character& hero, const SCR_character& target,
                                 bool& aim) const {
    Vector2 p = Ground(hero.transform()->position());
    Vector2 delta = Ground(target.transform()->position()) - p;
    float d = delta.magnitude();
    float range = hero.characterRanged ? hero.characterRanged->attackRange : kShooterFar;
    Vector2 toward = delta.normalized();
    // A wall in the line of fire stops every shot: walk round it instead of shooting at it.
    bool clear = !Physics::Raycast(Chest(hero), {toward.x, 0, toward.y}, d, EnvironmentMask());
    aim = d <= range && clear;
    Vector2 around = Vector2{toward.y, -toward.x} * circleSign;
    // Closing in while stepping sideways opens a line past the obstacle.
    if (!clear) return SteerAroundWalls(hero, (around + toward * 0.5f).normalized());
    if (d > kShooterFar) return SteerAroundWalls(hero, toward);
    Vector2 move = d < kShooterNear ? around * 0.6f - toward : around;
    // Back toward the middle before a wall corners the hero.
    float margin = kShooterEdgeMargin;
    if (static_cast<float>(SCR_stage::sX[1]) - p.x < margin) move.x -= 1;
    if (p.x - static_cast<float>(SCR_stage::sX[0]) < margin) move.x += 1;
    if (static_cast<float>(SCR_stage::sZ[1]) - p.y < margin) move.y -= 1;
    if (p.y - static_cast<float>(SCR_stage::sZ[0]) < margin) move.y += 1;
    return SteerAroundWalls(hero, move.normalized());
}

// With every enemy down, an open way out is the only thing left to reach.
Vector2 AutoplayBot::PortalMove(const SCR_character& hero) const {
    GameObject* portal = GameObject::FindWithTag("Portal");
    if (!portal) return {0, 0};
    Vector2 delta = Ground(portal->transform()->position()) - Ground(hero.transform()->position());
    return SteerAroundWalls(hero, delta.normalized());
}

// Turns the wanted heading aside, by as little as will do, when a wall stands just ahead; the
// side the shooter circles to is tried first, so both bots keep turning the same way round.
Vector2 AutoplayBot::SteerAroundWalls(const SCR_character& hero, Vector2 move) const {
    if (move.sqrMagnitude() < 1e-4f) return move;
    for (float turn : kSteerTurns) {
        for (float side : {circleSign, -circleSign}) {
            Vector2 dir = Rotated(move, turn * side);
            if (PathClear(hero, dir)) return dir;
            if (turn == 0) break;
        }
    }
    return move;
}

// Shots fly straight at a fixed speed, so the ranged hero aims where a moving target will be
// when the shot gets there; blades need no lead.
Vector2 AutoplayBot::AimAt(const SCR_character& hero, const SCR_character& target) {
    Vector2 delta = Ground(target.transform()->position()) - Ground(hero.transform()->position());
    if (hero.melee) return delta.normalized();
    const Vector2 v = Ground(target.speed[0]);
    const float s = ShotSpeed();
    // Smallest t > 0 with |delta + v t| = s t.
    const float a = Vector2::Dot(v, v) - s * s;
    const float b = 2 * Vector2::Dot(delta, v);
    const float c = Vector2::Dot(delta, delta);
    const float disc = b * b - 4 * a * c;
    if (a >= 0 || disc < 0) return delta.normalized();
    const float t = (-b - Mathf::Sqrt(disc)) / (2 * a);
    return t > 0 ? (delta + v * t).normalized() : delta.normalized();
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
    out["stage"] = running ? Runtime::Current()->sceneName() : std::string();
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
    bot->quitWhenDone = options.scriptFile.empty() && !options.stage.empty();
    rt.DontDestroyOnLoad(go);
    rt.MakeLive({go});
}

void DumpAutoplayState(nlohmann::json& state) {
    GameObject* go = GameObject::Find(kBotName);
    AutoplayBot* bot = go ? go->GetComponent<AutoplayBot>() : nullptr;
    if (bot) bot->Dump(state["autoplay"]);
}

}  // namespace bladebolt
