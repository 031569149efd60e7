// peer_stage [--N=50 --M=200] [--warmup=60 --frames=600]
// Runs the peer stage headless, one fixed step per frame, and prints one line per configuration.
// Without N and M it runs the four sizes the reference engine was measured at.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "FrameStats.h"
#include "Stage.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace {

struct Options {
    int enemies = 0;
    int projectiles = 0;
    int warmup = 60;
    int frames = 600;
};

constexpr float kFrameSeconds = 0.02f;  // exactly one fixed step per frame

// Reads "--name=value" into `out`; false if `arg` is not that option.
bool ReadInt(const char* arg, const char* name, int& out) {
    const size_t n = std::strlen(name);
    if (std::strncmp(arg, name, n) != 0 || arg[n] != '=') return false;
    char* end = nullptr;
    const long v = std::strtol(arg + n + 1, &end, 10);
    if (*end || v < 0) return false;
    out = static_cast<int>(v);
    return true;
}

bool Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        if (!ReadInt(a, "--N", o.enemies) && !ReadInt(a, "--M", o.projectiles) &&
            !ReadInt(a, "--warmup", o.warmup) && !ReadInt(a, "--frames", o.frames)) {
            std::fprintf(stderr, "peer_stage: bad argument '%s'\n", a);
            return false;
        }
    }
    if ((o.enemies > 0) != (o.projectiles > 0)) {
        std::fprintf(stderr, "peer_stage: give both --N and --M, or neither\n");
        return false;
    }
    return true;
}

// Returns false if the clocks did not bracket every script (the hook order changed).
bool Run(const peer::StageSize& size, const Options& o) {
    peer::StageContext stage;
    peer::FrameStats stats(o.frames);
    bool bracketed = true;
    {
        engine::Runtime rt;
        rt.MakeCurrent();
        peer::BuildStage(rt, stage, size);
        const int scripts = 1 + size.enemies + size.projectiles;
        for (int f = 0; f < o.warmup + o.frames; ++f) {
            const auto t0 = std::chrono::steady_clock::now();
            rt.Step(kFrameSeconds);
            const auto t1 = std::chrono::steady_clock::now();
            bracketed = bracketed && stage.scriptsRun == scripts;
            if (f >= o.warmup) stats.Add(t1 - t0, stage.logicTime);
        }
    }
    const peer::Counters& c = stage.counters;
    std::printf(
        "peer N=%d M=%d frame_ms_median=%.4f frame_ms_avg=%.4f logic_ms=%.4f rays=%lld "
        "blocked=%lld hits_enemy=%lld hits_wall=%lld hits_hero=%lld attacks=%lld "
        "recycled=%lld\n",
        size.enemies, size.projectiles, stats.FrameMedianMs(), stats.FrameAverageMs(),
        stats.LogicMedianMs(), static_cast<long long>(c.rays), static_cast<long long>(c.blocked),
        static_cast<long long>(c.hitsEnemy), static_cast<long long>(c.hitsWall),
        static_cast<long long>(c.hitsHero), static_cast<long long>(c.attacks),
        static_cast<long long>(c.recycled));
    std::fflush(stdout);
    if (!bracketed) std::fprintf(stderr, "peer_stage: the logic clocks missed some scripts\n");
    return bracketed;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!Parse(argc, argv, o)) return 2;
    std::vector<peer::StageSize> sizes;
    if (o.enemies > 0)
        sizes.push_back({o.enemies, o.projectiles});
    else
        sizes = {{10, 50}, {50, 200}, {100, 400}, {200, 800}};
    engine::Log::SetStderr(false);
    bool ok = true;
    for (const peer::StageSize& s : sizes) ok = Run(s, o) && ok;
    engine::Log::SetStderr(true);
    return ok ? 0 : 1;
}
