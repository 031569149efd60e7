#include "game/automation/Autoplay.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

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
#include "engine/ui/UISystem.h"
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
// How hard the melee hero leans on the stick to circle a target in reach.
constexpr float kCircleTilt = 0.5f;

// Where ahead the bots look for walls, and how far they turn aside from one, in degrees.
constexpr float kSteerSteps[] = {0.4f, 0.9f, 1.5f};
constexpr float kSteerTurns[] = {0, 30, 60, 90, 120, 150};
constexpr float kBodyHalfWidth = 0.6f;
constexpr float kDefaultShotSpeed = 22;
// How far behind the wanted heading the hero's stick aim runs, in seconds.
constexpr float kAimDelay = 0.15f;

Vector2 Ground(const Vector3& v) {
    return {v.x, v.z};
}

Vector2 Rotated(Vector2 v, float degrees) {
    const float r = degrees * Mathf::Deg2Rad;
    const float c = Mathf::Cos(r), s = Mathf::Sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// Low enough to meet the lowest step or dais a body cannot cross, high enough to pass over the
// floor.
constexpr float kProbeHeight = 0.35f;

Vector3 Knee(const SCR_character& c) {
    return c.transform()->position() + Vector3{0, kProbeHeight, 0};
}

// A layer table without "Environment" has no walls to look for, as the characters find too.
int EnvironmentMask() {
    const int layer = LayerMask::NameToLayer("Environment");
    return layer >= 0 ? 1 << layer : 0;
}

// Nothing on the way to `goal` for a body, or a shot fired from the hero's side.
bool LineOpen(const SCR_character& hero, Vector2 goal) {
    const Vector2 delta = goal - Ground(hero.transform()->position());
    const float d = delta.magnitude();
    const Vector2 dir = delta.normalized();
    const Vector2 side = Vector2{dir.y, -dir.x} * kBodyHalfWidth;
    for (float offset : {-1.0f, 0.0f, 1.0f}) {
        Vector3 from = Knee(hero) + Vector3{side.x, 0, side.y} * offset;
        if (Physics::Raycast(from, {dir.x, 0, dir.y}, d, EnvironmentMask())) return false;
    }
    return true;
}

// A wall stops a body outright, so the whole body's width must pass, not just a line: boxes the
// size of the body are tried a few steps along the heading.
bool PathClear(const SCR_character& hero, Vector2 dir) {
    const Vector3 half{kBodyHalfWidth, 0.25f, kBodyHalfWidth};
    for (float step : kSteerSteps) {
        Vector3 at = Knee(hero) + Vector3{dir.x, 0, dir.y} * step;
        if (Physics::CheckBox(at, half, Quaternion::identity(), EnvironmentMask())) return false;
    }
    return true;
}

// A coarse map of where a body fits, made once per stage, and a breadth-first search over it
// toward one goal: the way round walls too long to steer past.
class StageMap {
  public:
    void Build(SCR_stage& stage) {
        built = &stage;
        x0 = SCR_stage::sX()[0];
        z0 = SCR_stage::sZ()[0];
        w = SCR_stage::sX()[1] - x0;
        h = SCR_stage::sZ()[1] - z0;
        const size_t cells = static_cast<size_t>(Mathf::Max(w * h, 0));
        blocked.assign(cells, 0);
        dist.assign(cells, kUnreached);
        queue.assign(cells, 0);
        const Vector3 half{0.5f + kBodyRoom, 0.25f, 0.5f + kBodyRoom};
        for (int z = 0; z < h; ++z)
            for (int x = 0; x < w; ++x)
                blocked[Index(x, z)] = Physics::CheckBox(Centre(x, z), half, Quaternion::identity(),
                                                         EnvironmentMask());
    }
    // A weak reference, so a later stage at the same address is never taken for this one.
    bool BuiltFor(const SCR_stage* stage) const { return built && built.get() == stage; }

    // The heading of the first step from `from` on a shortest way to `to`; zero when none.
    Vector2 Way(Vector2 from, Vector2 to) {
        int gx, gz, hx, hz;
        if (!Cell(to, gx, gz) || !Cell(from, hx, hz)) return {0, 0};
        Search(gx, gz);
        int best = kUnreached;
        Vector2 step{0, 0};
        for (int dz = -1; dz <= 1; ++dz)
            for (int dx = -1; dx <= 1; ++dx) {
                int x = hx + dx, z = hz + dz;
                if (!Inside(x, z) || dist[Index(x, z)] >= best) continue;
                // No cutting a wall's corner on a diagonal.
                if (dx && dz && (blocked[Index(hx + dx, hz)] || blocked[Index(hx, hz + dz)]))
                    continue;
                best = dist[Index(x, z)];
                Vector3 c = Centre(x, z);
                step = Vector2{c.x, c.z} - from;
            }
        return step.normalized();
    }

  private:
    static constexpr int kUnreached = 1 << 30;
    static constexpr float kBodyRoom = 0.3f;

    void Search(int gx, int gz) {
        std::fill(dist.begin(), dist.end(), kUnreached);
        size_t head = 0, tail = 0;
        dist[Index(gx, gz)] = 0;
        queue[tail++] = static_cast<int>(Index(gx, gz));
        while (head < tail) {
            const int i = queue[head++];
            const int x = i % w, z = i / w;
            const int next[4][2] = {{x + 1, z}, {x - 1, z}, {x, z + 1}, {x, z - 1}};
            for (const auto& n : next) {
                if (!Inside(n[0], n[1])) continue;
                const size_t j = Index(n[0], n[1]);
                if (blocked[j] || dist[j] != kUnreached) continue;
                dist[j] = dist[static_cast<size_t>(i)] + 1;
                queue[tail++] = static_cast<int>(j);
            }
        }
    }
    bool Inside(int x, int z) const { return x >= 0 && z >= 0 && x < w && z < h; }
    size_t Index(int x, int z) const { return static_cast<size_t>(z * w + x); }
    Vector3 Centre(int x, int z) const {
        return {static_cast<float>(x0 + x) + 0.5f, kProbeHeight, static_cast<float>(z0 + z) + 0.5f};
    }
    bool Cell(Vector2 p, int& x, int& z) const {
        x = Mathf::Clamp(static_cast<int>(Mathf::Floor(p.x)) - x0, 0, w - 1);
        z = Mathf::Clamp(static_cast<int>(Mathf::Floor(p.y)) - z0, 0, h - 1);
        return w > 0 && h > 0;
    }

    Ref<SCR_stage> built;
    int x0 = 0, z0 = 0, w = 0, h = 0;
    std::vector<uint8_t> blocked;
    std::vector<int> dist;
    std::vector<int> queue;
};

float ShotSpeed() {
    BulletsPool* pool = BulletsPool::Instance().get();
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
    void DeclineVideoOffer() const;
    SCR_character* NearestEnemy(const SCR_character& hero) const;
    Vector2 MeleeMove(const SCR_character& hero, const SCR_character& target, bool& aim) const;
    Vector2 ShooterMove(const SCR_character& hero, const SCR_character& target, bool& aim) const;
    Vector2 PortalMove(const SCR_character& hero) const;
    Vector2 SteerAroundWalls(const SCR_character& hero, Vector2 move) const;
    Vector2 Toward(const SCR_character& hero, Vector2 goal) const;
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
    mutable StageMap stageMap;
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
            if (SCR_stage::curStage() != running) JoinWhenStarted();
            break;
    }
}

// The gameplay screen starts the stage when its countdown ends; the bot joins from then on.
void AutoplayBot::JoinWhenStarted() {
    SCR_stage* current = SCR_stage::curStage().get();
    if (!current || !current->player || !current->startTimer || SCR_stage::stageIsFinished())
        return;
    running = current;
    phase = Phase::Fighting;
    startedAt = Time::time();
    Log::Info("autoplay: {} started with the {} hero", runtime()->sceneName(),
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
    if (SCR_stage::stageIsFinished()) {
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
    Drive(Unstick(*hero, move), aim ? AimAt(*hero, *target) : Vector2{0, 0});
}

void AutoplayBot::EndFight() {
    Release();
    // The outcome flag still holds the last stage's until a defeat is final: a living hero
    // is what tells a victory.
    const SCR_character* hero = SCR_stage::GetPlayer();
    const bool won = GameOver::playerWon() && hero && hero->stunned != Stun::Dead;
    phase = won ? Phase::Won : Phase::Lost;
    Log::Info("autoplay: stage {}, score {}, {} in {:.1f} s", won ? "won" : "lost",
              SCR_main::score(), runtime()->sceneName(), Time::time() - startedAt);
    if (won && quitWhenDone) Application::Quit();
}

// A watched video brings the hero back in the same stage and the fight goes on; a defeat that
// reaches the result screen ends a run of one stage.
void AutoplayBot::WaitAfterDefeat() {
    SCR_character* hero = SCR_stage::GetPlayer();
    if (running && SCR_stage::curStage() == running && hero && !SCR_stage::stageIsFinished() &&
        hero->stunned != Stun::Dead) {
        phase = Phase::Fighting;
        Log::Info("autoplay: revived, fighting on");
        return;
    }
    UIManager* ui = UIManager::Instance().get();
    // A defeat with a video to watch opens the offer before any result screen: a run of one
    // stage answers it as a player who wants the run to end does. A script answers for itself.
    if (quitWhenDone && ui) DeclineVideoOffer();
    const bool atResult = !ui || ui->IsScreenActive(GameScreen::GameOver);
    if (quitWhenDone && atResult) {
        Log::Info("autoplay: the run ends on the result screen");
        Application::Quit();
    }
    if (SCR_stage::curStage() != running) JoinWhenStarted();
}

void AutoplayBot::DeclineVideoOffer() const {
    UISystem* system = runtime()->GetSystem<UISystem>();
    std::string notShown;  // a hidden or covered control is simply not pressed yet
    if (system && system->ClickPath("VideoOffer/NoThanks", notShown))
        Log::Info("autoplay: the video offer declined");
}

SCR_character* AutoplayBot::NearestEnemy(const SCR_character& hero) const {
    SCR_character* nearest = nullptr;
    float best = Mathf::Infinity;
    Vector2 p = Ground(hero.transform()->position());
    // The live list itself: nothing registers or leaves while the bot looks.
    for (const Ref<SCR_enemyAI>& ai : running->currentEnemies) {
        SCR_character* e = ai ? ai->Character() : nullptr;
        if (!e || e->stunned == Stun::Dead) continue;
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
    Vector2 goal = Ground(target.transform()->position());
    if (d > reach * 0.75f) return SteerAroundWalls(hero, Toward(hero, goal));
    // Swinging on the move (the running attacks) keeps the hero out of the line of fire.
    Vector2 toward = delta.normalized();
    return SteerAroundWalls(hero, Vector2{toward.y, -toward.x} * (circleSign * kCircleTilt));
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
    bool clear = LineOpen(hero, Ground(target.transform()->position()));
    aim = d <= range && clear;
    Vector2 around = Vector2{toward.y, -toward.x} * circleSign;
    if (!clear || d > kShooterFar)
        return SteerAroundWalls(hero, Toward(hero, Ground(target.transform()->position())));
    Vector2 move = d < kShooterNear ? around * 0.6f - toward : around;
    // Back toward the middle before a wall corners the hero.
    float margin = kShooterEdgeMargin;
    if (static_cast<float>(SCR_stage::sX()[1]) - p.x < margin) move.x -= 1;
    if (p.x - static_cast<float>(SCR_stage::sX()[0]) < margin) move.x += 1;
    if (static_cast<float>(SCR_stage::sZ()[1]) - p.y < margin) move.y -= 1;
    if (p.y - static_cast<float>(SCR_stage::sZ()[0]) < margin) move.y += 1;
    return SteerAroundWalls(hero, move.normalized());
}

// With every enemy down, an open way out is the only thing left to reach.
Vector2 AutoplayBot::PortalMove(const SCR_character& hero) const {
    GameObject* portal = GameObject::FindWithTag("Portal");
    if (!portal) return {0, 0};
    return SteerAroundWalls(hero, Toward(hero, Ground(portal->transform()->position())));
}

// Straight at the goal while nothing stands between, else along the stage map's way round.
Vector2 AutoplayBot::Toward(const SCR_character& hero, Vector2 goal) const {
    const Vector2 p = Ground(hero.transform()->position());
    const Vector2 dir = (goal - p).normalized();
    if (LineOpen(hero, goal)) return dir;
    if (!stageMap.BuiltFor(running.get())) stageMap.Build(*running);
    const Vector2 way = stageMap.Way(p, goal);
    return way.sqrMagnitude() > 0 ? way : dir;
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
    const Vector2 lead = t > 0 ? (delta + v * t).normalized() : delta.normalized();
    // The stick's aim follows the wanted heading a moment late, so while the bearing swings
    // (both of them on the move) aim ahead of the swing by that delay.
    const Vector2 relative = v - Ground(hero.speed[0]);
    const float swing = (delta.x * relative.y - delta.y * relative.x) / Mathf::Max(c, 1e-4f);
    return Rotated(lead, swing * kAimDelay * Mathf::Rad2Deg);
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
    stuckTime = wantsToMove && !moved && hero.rolling == RollPhase::None && !hero.attacking
                    ? stuckTime + dt
                    : 0;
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
    out["stage"] = running ? runtime()->sceneName() : std::string();
    out["won"] = phase == Phase::Won;
    out["score"] = SCR_main::score();
    SCR_character* hero = running ? SCR_stage::GetPlayer() : nullptr;
    SCR_characterHealth* health = hero ? hero->GetComponent<SCR_characterHealth>() : nullptr;
    out["heroHealth"] = health ? nlohmann::json(health->health) : nlohmann::json(nullptr);
    out["enemies"] = running ? nlohmann::json(running->currentEnemies.size()) : nlohmann::json(0);
}

}  // namespace

void InstallAutoplay(Runtime& rt, const GameOptions& options) {
    GameObject* go = rt.CreateStagedObject(kBotName);
    auto* bot = go->AddComponent<AutoplayBot>();
    bot->quitWhenDone = !options.scripted && !options.stage.empty();
    rt.DontDestroyOnLoad(go);
    rt.MakeLive({go});
}

void DumpAutoplayState(nlohmann::json& state) {
    GameObject* go = GameObject::Find(kBotName);
    AutoplayBot* bot = go ? go->GetComponent<AutoplayBot>() : nullptr;
    if (bot) bot->Dump(state["autoplay"]);
}

}  // namespace bladebolt
