// Collision costs: a busy fixed step, ray casts against a static level, and an enemy wave.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <new>
#include <random>
#include <vector>

// The replacement pair below is matched; GCC cannot see that through inlining at -O2.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include "engine/core/Behaviour.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

using namespace engine;

// Heap blocks taken while counting: C++ new, and Bullet's own allocator hooked below.
namespace {
// Shared by operator new and CountingAlloc, so C++ and Bullet blocks add up in one figure.
// AllocationCounter sets it to zero when a measurement begins.
long gAllocations = 0;
bool gCounting = false;
}  // namespace

// A request for zero bytes becomes one byte, because malloc(0) may return null while operator new
// must return a usable pointer or throw. The default array form of new ends up here too.
void* operator new(std::size_t n) {
    if (gCounting) ++gAllocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
// The compiler may choose this sized form when it knows the object's size. It must release the
// block in the same way as the unsized form, since both receive memory from the malloc above.
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

// Bullet's allocation hook (LinearMath), declared here so the benchmark needs no Bullet headers.
using btAllocFunc = void*(std::size_t);
using btFreeFunc = void(void*);
// Declared at global scope on purpose: inside the unnamed namespace it would name a different
// function and would not link to Bullet's.
void btAlignedAllocSetCustom(btAllocFunc* allocFunc, btFreeFunc* freeFunc);

namespace {

// Returns null when memory runs out, where operator new throws, because the hook passes on
// malloc's own result.
void* CountingAlloc(std::size_t n) {
    if (gCounting) ++gAllocations;
    return std::malloc(n);
}

// The constructor of the global object below runs during static initialisation, before main starts
// a benchmark. Blocks the benchmarks make Bullet take therefore come from CountingAlloc and go
// back through the matching std::free.
struct HookBullet {
    HookBullet() { btAlignedAllocSetCustom(&CountingAlloc, &std::free); }
} hookBullet;

constexpr float kStep = 0.02f;
constexpr int kEnemyLayer = 10;
constexpr int kProjectileLayer = 11;
constexpr int kEnvironmentLayer = 8;

class HitCounter : public Component {
    BB_COMPONENT(HitCounter)
  public:
    HitCounter() = default;
    // Passes on only the base part, so a copy starts with both counts at zero instead of
    // inheriting the original's.
    HitCounter(const HitCounter& o) : Component(o) {}
    void OnTriggerEnter(Collider*) override { ++enters; }
    void OnTriggerStay(Collider*) override { ++stays; }
    long enters = 0, stays = 0;
};

// Builds one object with a box collider. With body set it also gets a kinematic Rigidbody, which
// the walkers then move by writing its transform; without it the object has a collider alone.
GameObject* Box(Runtime& rt, const char* name, const Vector3& p, const Vector3& size, int layer,
                bool trigger, bool body) {
    GameObject* go = rt.CreateObject(name);
    go->SetLayer(layer);
    go->transform()->SetPosition(p);
    auto* b = go->AddComponent<BoxCollider>();
    b->size = size;
    b->SetIsTrigger(trigger);
    if (body) go->AddComponent<Rigidbody>()->isKinematic = true;
    return go;
}

// Walks straight and turns back at the edge of a square arena.
struct Walker {
    Transform* t;
    Vector3 velocity;
    // The step is taken even when it crosses the edge, and only the velocity is turned for the
    // next one. With half 40 and speed 15 a step is 0.3: from x 39.9 it goes to 40.2, the sign
    // flips, and the next step returns to 39.9. The start must lie within the arena, or at most
    // one step outside: further out, the sign would flip on every step and the walker would never
    // get back.
    void Move(float half) {
        Vector3 p = t->position() + velocity * kStep;
        if (p.x < -half || p.x > half) velocity.x = -velocity.x;
        if (p.z < -half || p.z > half) velocity.z = -velocity.z;
        t->SetPosition(p);
    }
};

// The braces fix the order of evaluation, so x is drawn before z and a given seed yields the same
// points from this function.
Vector3 RandomGround(std::mt19937& rng, float half) {
    std::uniform_real_distribution<float> u(-half, half);
    return {u(rng), 0, u(rng)};
}

// Picks an angle and scales its sine and cosine, so the result lies in the ground plane and its
// length is the speed. A speed of 1 gives a unit direction for the rays.
Vector3 RandomHeading(std::mt19937& rng, float speed) {
    std::uniform_real_distribution<float> a(0, 2 * Mathf::PI);
    float r = a(rng);
    return {Mathf::Sin(r) * speed, 0, Mathf::Cos(r) * speed};
}

// Counts heap blocks taken inside the timed loop and reports them per iteration.
struct AllocationCounter {
    explicit AllocationCounter(benchmark::State& s) : state(s) {
        gAllocations = 0;
        gCounting = true;
    }
    // Counting stops first, because adding an entry to the counters can itself take heap blocks.
    // The total is divided by the number of iterations when the result is reported.
    ~AllocationCounter() {
        gCounting = false;
        state.counters["allocs/iter"] = benchmark::Counter(static_cast<double>(gAllocations),
                                                           benchmark::Counter::kAvgIterations);
    }
    benchmark::State& state;
};

// 300 moving kinematic bodies, 500 trigger volumes, 1,000 ray casts per step.
void BM_BusyFixedStep(benchmark::State& state) {
    Runtime rt;
    rt.MakeCurrent();
    std::mt19937 rng(7);
    const float half = 60;
    std::vector<Walker> walkers;
    for (int i = 0; i < 300; ++i) {
        GameObject* go =
            Box(rt, "body", RandomGround(rng, half), {1, 2, 1}, kEnemyLayer, false, true);
        walkers.push_back({go->transform(), RandomHeading(rng, 5)});
    }
    HitCounter* counter = nullptr;
    for (int i = 0; i < 500; ++i) {
        GameObject* go = Box(rt, "zone", RandomGround(rng, half), {3, 3, 3}, 0, true, false);
        // Only the first zone gets a HitCounter; the pointer doubles as the flag that one has been
        // placed.
        if (!counter) counter = go->AddComponent<HitCounter>();
    }
    PhysicsWorld& world = rt.GetOrAddSystem<PhysicsWorld>();
    std::vector<Vector3> origins, directions;
    for (int i = 0; i < 1000; ++i) {
        origins.push_back(RandomGround(rng, half) + Vector3{0, 1, 0});
        directions.push_back(RandomHeading(rng, 1));
    }
    // Bodies move before the physics step, and the rays are cast after it. Calling the world
    // directly keeps the rest of the runtime's frame out of the timing. The hit total is returned
    // so that the casts have a result that is used.
    auto oneStep = [&] {
        for (Walker& w : walkers) w.Move(half);
        world.FixedStep(kStep);
        int hits = 0;
        RaycastHit hit;
        for (size_t i = 0; i < origins.size(); ++i)
            hits += Physics::Raycast(origins[i], directions[i], hit, 30.0f);
        return hits;
    };
    for (int i = 0; i < 100; ++i) oneStep();  // warm-up: pools and buffers reach their size
    long hits = 0;
    {
        // The enclosing block ends the count right after the loop, so the counters written further
        // down add nothing to it.
        AllocationCounter count(state);
        for (auto _ : state) hits += oneStep();
    }
    state.counters["rayHits/step"] =
        benchmark::Counter(static_cast<double>(hits), benchmark::Counter::kAvgIterations);
    state.counters["triggerPairs"] = world.triggerPairCount();
}
BENCHMARK(BM_BusyFixedStep)->Unit(benchmark::kMillisecond);

// One ray cast into a level of 2,000 static boxes.
void BM_RaycastStaticLevel(benchmark::State& state) {
    Runtime rt;
    rt.MakeCurrent();
    std::mt19937 rng(11);
    const float half = 100;
    std::uniform_real_distribution<float> sz(0.5f, 4);
    for (int i = 0; i < 2000; ++i)
        Box(rt, "wall", RandomGround(rng, half), {sz(rng), sz(rng), sz(rng)}, kEnvironmentLayer,
            false, false);
    rt.Step(kStep);
    for (int i = 0; i < 100; ++i) rt.Step(kStep);  // everything settles into the static set
    std::vector<Vector3> origins, directions;
    // The number of rays is a power of two, which lets the timed loop wrap its index with a mask.
    for (int i = 0; i < 1024; ++i) {
        origins.push_back(RandomGround(rng, half) + Vector3{0, 0.5f, 0});
        directions.push_back(RandomHeading(rng, 1));
    }
    size_t i = 0;
    long hits = 0;
    RaycastHit hit;
    // The walls stand within 100 of the centre on each axis, so the level's diagonal is about 283.
    // A range of 20 covers a small part of it, while 1000 reaches beyond it from any origin.
    const float range = static_cast<float>(state.range(0));
    {
        AllocationCounter count(state);
        for (auto _ : state) {
            hits += Physics::Raycast(origins[i], directions[i], hit, range);
            // 1023 + 1 is 1024, and 1024 & 1023 is 0, so the index returns to the first ray
            // without a division.
            i = (i + 1) & 1023;
        }
    }
    state.counters["hitRate"] =
        benchmark::Counter(static_cast<double>(hits) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_RaycastStaticLevel)->Arg(20)->Arg(1000)->Unit(benchmark::kMicrosecond);

// A fixed step of that level with nothing moving: the cost of watching 2,000 colliders.
void BM_IdleStaticLevelStep(benchmark::State& state) {
    Runtime rt;
    rt.MakeCurrent();
    std::mt19937 rng(11);
    for (int i = 0; i < 2000; ++i)
        Box(rt, "wall", RandomGround(rng, 100), {1, 2, 1}, kEnvironmentLayer, false, false);
    PhysicsWorld& world = rt.GetOrAddSystem<PhysicsWorld>();
    for (int i = 0; i < 100; ++i) world.FixedStep(kStep);
    // Declared after the runtime and so destroyed before it: counting has ended by the time the
    // world is torn down.
    AllocationCounter count(state);
    for (auto _ : state) world.FixedStep(kStep);
}
BENCHMARK(BM_IdleStaticLevelStep)->Unit(benchmark::kMicrosecond);

// The game's wave: enemies that move and look ahead each fixed step, each with a hurtbox child
// trigger; projectiles flying as trigger volumes; a few walls.
class Enemy : public Behaviour {
    BB_COMPONENT(Enemy)
  public:
    Enemy() = default;
    // Copies the base only. The walker holds a pointer to a particular transform, and copying it
    // would make the clone drive the original's object.
    Enemy(const Enemy& o) : Behaviour(o) {}
    void FixedUpdate() override {
        walker.Move(40);
        RaycastHit hit;
        // Adds 0 or 1 for each cast. The ray follows the heading as Move left it, so after a turn
        // at the edge it already looks back inwards.
        seen += Physics::Raycast(transform()->position() + Vector3{0, 1, 0}, walker.velocity, hit,
                                 8.0f, mask);
    }
    // The transform pointer is null until it is assigned, and FixedUpdate follows it unchecked.
    // Assign the walker before the first fixed step.
    Walker walker{};
    int mask = 0;
    long seen = 0;
};

class Projectile : public Behaviour {
    BB_COMPONENT(Projectile)
  public:
    Projectile() = default;
    Projectile(const Projectile& o) : Behaviour(o) {}
    void FixedUpdate() override { walker.Move(40); }
    Walker walker{};
};

void BM_EnemyWave(benchmark::State& state) {
    Runtime rt;
    rt.MakeCurrent();
    std::mt19937 rng(3);
    // The shifts bind tighter than the bar: 1 << 8 is 256, 1 << 10 is 1024, and the mask is 1280.
    // Layer 11, the projectiles, is left out.
    const int wallMask = 1 << kEnvironmentLayer | 1 << kEnemyLayer;
    for (int i = 0; i < 40; ++i)
        Box(rt, "wall", RandomGround(rng, 40), {8, 3, 1}, kEnvironmentLayer, false, false);
    std::vector<HitCounter*> counters;
    for (int i = 0; i < 200; ++i) {
        GameObject* go =
            Box(rt, "enemy", RandomGround(rng, 40), {1, 2, 1}, kEnemyLayer, false, true);
        // Against the body's width of 1, the hurtbox of 1.4 stands out by 0.2 on each side in x
        // and z; both are 2 high.
        GameObject* hurt = Box(rt, "hurtbox", {}, {1.4f, 2, 1.4f}, kEnemyLayer, true, false);
        hurt->transform()->SetParent(go->transform(), false);
        counters.push_back(go->AddComponent<HitCounter>());
        auto* e = go->AddComponent<Enemy>();
        e->walker = {go->transform(), RandomHeading(rng, 3)};
        e->mask = wallMask;
    }
    for (int i = 0; i < 800; ++i) {
        GameObject* go = Box(rt, "shot", RandomGround(rng, 40) + Vector3{0, 1, 0},
                             {0.3f, 0.3f, 0.6f}, kProjectileLayer, true, false);
        go->AddComponent<Projectile>()->walker = {go->transform(), RandomHeading(rng, 15)};
    }
    for (int i = 0; i < 100; ++i) rt.Step(kStep);
    {
        AllocationCounter count(state);
        for (auto _ : state) rt.Step(kStep);  // one frame of one fixed step
    }
    // The hit counters are not reset after the warm-up, so this total covers those 100 steps as
    // well as the timed ones.
    long enters = 0;
    for (HitCounter* c : counters) enters += c->enters;
    state.counters["hurtboxEnters"] = static_cast<double>(enters);
    state.counters["triggerPairs"] = rt.GetSystem<PhysicsWorld>()->triggerPairCount();
}
BENCHMARK(BM_EnemyWave)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
