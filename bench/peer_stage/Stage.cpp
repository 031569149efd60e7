/*
 * Fills a runtime with the benchmark's scene. Walls, enemy spawn points and projectile launches
 * all draw from the one generator in the shared context, so adding, dropping or reordering a draw
 * changes everything drawn after it. Walls come before enemies because each spawn point is tested
 * against the recorded footprints. The hero's transform is left in the context for the enemy
 * scripts to read while stepping.
 */
#include "Stage.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "StageScripts.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

using engine::BoxCollider;
using engine::GameObject;
using engine::Runtime;
using engine::Vector3;

namespace peer {

namespace {

constexpr int kWallCount = 40;
constexpr float kWallHeight = 2.0f;
constexpr float kWallThickness = 0.5f;
constexpr float kSpawnClearance = 0.6f;
constexpr float kProjectileHeight = 0.5f;

// Fields are filled before the component is attached, as scene content does, so the collision
// world registers each collider once, already in its final shape.
void AddBox(GameObject* go, const Vector3& center, const Vector3& size, bool trigger) {
    auto box = std::make_unique<BoxCollider>();
    box->center = center;
    box->size = size;
    box->isTrigger = trigger;
    go->AttachComponent(std::move(box));
}

void AddKinematicBody(GameObject* go) {
    auto body = std::make_unique<engine::Rigidbody>();
    body->isKinematic = true;
    go->AttachComponent(std::move(body));
}

GameObject* CreateOnLayer(Runtime& rt, std::string name, int layer, const Vector3& position) {
    GameObject* go = rt.CreateObject(std::move(name));
    go->SetLayer(layer);
    go->transform()->SetPosition(position);
    return go;
}

void BuildGround(Runtime& rt) {
    // Centred half a unit down with a height of 1, so the top face lies at y = 0, where the hero
    // and enemies stand.
    GameObject* ground = CreateOnLayer(rt, "Ground", kGroundLayer, {0, -0.5f, 0});
    AddBox(ground, {}, {40, 1, 40}, false);
}

void BuildWalls(Runtime& rt, StageContext& stage) {
    stage.walls.reserve(kWallCount);
    for (int i = 0; i < kWallCount; ++i) {
        // Range takes a low end and a span, not two ends: centres fall in -18..18 and lengths in
        // 1..4. The four draws per wall are separate statements, which fixes their order.
        const float cx = stage.random.Range(-18, 36);
        const float cz = stage.random.Range(-18, 36);
        const float len = stage.random.Range(1, 3);
        const bool alongZ = stage.random.Next() >= 0.5;
        const float sx = alongZ ? kWallThickness : len;
        const float sz = alongZ ? len : kWallThickness;
        GameObject* wall = CreateOnLayer(rt, "Wall", kWallLayer, {cx, kWallHeight / 2, cz});
        AddBox(wall, {}, {sx, kWallHeight, sz}, false);
        // Footprints hold half sizes: a wall of length 3 along z is stored with hx 0.25 and hz
        // 1.5.
        stage.walls.push_back({cx, cz, sx / 2, sz / 2});
    }
}

// "Within 0.6 of a footprint" is the footprint grown by 0.6 on each side (corners included),
// as the reference stage tests it; a rounded test spawns some enemies elsewhere.
bool NearAWall(const StageContext& stage, float x, float z) {
    for (const Footprint& w : stage.walls)
        if (std::fabs(x - w.cx) < w.hx + kSpawnClearance &&
            std::fabs(z - w.cz) < w.hz + kSpawnClearance)
            return true;
    return false;
}

void BuildHero(Runtime& rt, StageContext& stage) {
    GameObject* hero = CreateOnLayer(rt, "Hero", kHeroLayer, {10, 0, 0});
    AddKinematicBody(hero);
    AddBox(hero, {0, 0.5f, 0}, Vector3::one() * 0.8f, false);
    GameObject* hurtbox = CreateOnLayer(rt, "Hurtbox", kHurtboxLayer, {10, 0, 0});
    hurtbox->transform()->SetParent(hero->transform(), false);
    // Centres the child on the hero, whatever offset it had from being created at x = 10; from
    // then on it follows its parent.
    hurtbox->transform()->SetLocalPosition({});
    AddBox(hurtbox, {0, 0.5f, 0}, Vector3::one(), true);
    hero->AddComponent<HeroScript>(&stage);
    stage.hero = hero->transform();
}

void BuildEnemies(Runtime& rt, StageContext& stage, int count) {
    for (int i = 0; i < count; ++i) {
        float x, z;
        // Draws again until the point is clear of every wall. Each rejected try uses up two shared
        // draws, so the wall layout also affects all later positions.
        do {
            x = stage.random.Range(-19, 38);
            z = stage.random.Range(-19, 38);
        } while (NearAWall(stage, x, z));
        GameObject* enemy = CreateOnLayer(rt, "Enemy", kEnemyLayer, {x, 0, z});
        AddKinematicBody(enemy);
        AddBox(enemy, {0, 0.5f, 0}, Vector3::one() * 0.8f, false);
        // Each enemy gets its own seed, so its patrol choices do not disturb the shared sequence.
        enemy->AddComponent<EnemyScript>(&stage, static_cast<uint32_t>(1000 + i));
    }
}

// Trigger volumes meet walls only when they are on a body, so each projectile has a kinematic one.
void BuildProjectiles(Runtime& rt, StageContext& stage, int count) {
    for (int i = 0; i < count; ++i) {
        GameObject* shot =
            CreateOnLayer(rt, "Projectile", kProjectileLayer, {0, kProjectileHeight, 0});
        AddKinematicBody(shot);
        AddBox(shot, {}, Vector3::one() * 0.2f, true);
        // Starting ages are spread over the two-second life: with 200 projectiles they run 0,
        // 0.01, 0.02 up to 1.99, so they do not all expire on one step.
        auto* script = shot->AddComponent<ProjectileScript>(&stage, 2.0 * i / count);
        script->Launch();
    }
}

}  // namespace

void BuildStage(Runtime& rt, StageContext& stage, const StageSize& size) {
    rt.CreateObject("LogicClockStart")->AddComponent<LogicClock>(&stage, true);
    BuildGround(rt);
    BuildWalls(rt, stage);
    BuildHero(rt, stage);
    BuildEnemies(rt, stage, size.enemies);
    BuildProjectiles(rt, stage, size.projectiles);
    rt.CreateObject("LogicClockEnd")->AddComponent<LogicClock>(&stage, false);
}

}  // namespace peer
