// Drawing a stage-sized scene through the real OpenGL path (Mesa's software renderer under Xvfb,
// started here when there is no display) at 1280x720 and 2400x1080, against the floor of the
// same window only clearing and presenting; and the renderer's CPU side on its own.
#include <epoxy/gl.h>

#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/content/Resources.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/host/DesktopWindow.h"
#include "engine/render/Camera.h"
#include "engine/render/FigurePose.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/TrailRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"

using namespace engine;

namespace {

// ---- a display: the one we have, else a private Xvfb, else SDL's offscreen driver ----------

pid_t gXvfb = 0;

// Makes sure that DISPLAY or SDL_VIDEODRIVER is set before a window is opened. It sets gXvfb only
// when it started a server itself, which is how StopDisplay knows whether there is one to end.
void StartDisplay() {
    // A DISPLAY that is set but empty counts as having no display.
    if (const char* d = std::getenv("DISPLAY"); d && *d) return;
    // Tries the numbers 90 to 139 in turn until a server comes up on one.
    for (int n = 90; n < 140; ++n) {
        const std::string sock = "/tmp/.X11-unix/X" + std::to_string(n);
        const std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
        struct stat st;
        // Either the socket or the lock file shows that a number is taken, perhaps by a server
        // that is still starting.
        if (stat(sock.c_str(), &st) == 0 || stat(lock.c_str(), &st) == 0) continue;
        const std::string display = ":" + std::to_string(n);
        const pid_t pid = fork();
        if (pid == 0) {
            execlp("Xvfb", "Xvfb", display.c_str(), "-screen", "0", "2400x1080x24", "-nolisten",
                   "tcp", static_cast<char*>(nullptr));
            // Reached only when execlp fails, for instance because Xvfb is not installed. _exit
            // ends the child without running the exit handlers or flushing the output buffers it
            // inherited from the parent.
            _exit(127);
        }
        // Waits for the server's socket to appear, up to 100 times 50 ms, about 5 seconds. When
        // fork failed, pid is -1 and the loop is skipped.
        for (int i = 0; i < 100 && pid > 0; ++i) {
            if (stat(sock.c_str(), &st) == 0) {
                gXvfb = pid;
                setenv("DISPLAY", display.c_str(), 1);
                std::printf("drawing under Xvfb %s\n", display.c_str());
                return;
            }
            int status = 0;
            // With WNOHANG the call returns 0 while the child still runs and its pid once it has
            // ended, so a failed start does not use up the whole wait.
            if (waitpid(pid, &status, WNOHANG) == pid) break;  // it gave up on this number
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        if (pid > 0 && !gXvfb) kill(pid, SIGTERM), waitpid(pid, nullptr, 0);
    }
    // Only reached when no number gave a working server. The last argument replaces any value
    // already set.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    std::printf("no Xvfb: drawing with SDL's offscreen driver\n");
}

// Does nothing when the display was already there or SDL draws offscreen. Waiting after the signal
// reaps the server, so it does not stay behind as a zombie.
void StopDisplay() {
    if (!gXvfb) return;
    kill(gXvfb, SIGTERM);
    waitpid(gXvfb, nullptr, 0);
}

// ---- the scene -------------------------------------------------------------------------------

// Walks its object round a circle so trails and particles keep moving.
class Circler : public Behaviour {
    BB_COMPONENT(Circler)
  public:
    Vector3 centre;
    float radius = 2, speed = 1, phase = 0;
    // The phase is in radians and grows with frame time, so the speed on the circle does not
    // depend on the frame rate. At a phase of half pi the object is at centre + (0, 0, radius),
    // turned by -90 degrees: the turn follows the same angle with the opposite sign.
    void Update() override {
        phase += speed * Time::deltaTime();
        transform()->SetPosition(centre +
                                 Vector3{Mathf::Cos(phase), 0, Mathf::Sin(phase)} * radius);
        transform()->SetRotation(Quaternion::Euler(0, -phase * Mathf::Rad2Deg, 0));
    }
};

std::shared_ptr<Material> Mat(const char* path) {
    return Resources::Load<Material>(path);
}

GameObject* Solid(Runtime& rt, const char* primitive, const Vector3& pos, const Vector3& scale,
                  std::shared_ptr<Material> m, Transform* parent = nullptr) {
    GameObject* go = rt.CreateObject(primitive);
    // The parent is set before the local position and scale are written, so both values are
    // relative to it.
    if (parent) go->transform()->SetParent(parent, false);
    go->transform()->SetLocalPosition(pos);
    go->transform()->SetLocalScale(scale);
    go->AddComponent<MeshFilter>()->primitive = primitive;
    go->AddComponent<MeshRenderer>()->SetSharedMaterial(std::move(m));
    return go;
}

void Figure(Runtime& rt, int i, bool withTrail) {
    GameObject* root = rt.CreateObject("Figure");
    auto* c = root->AddComponent<Circler>();
    // Six figures to a row, 5 apart. Figure 7 is in column 1, row 1: x is 5 - 12.5 = -7.5 and z is
    // 5 - 10 = -5. Thirty figures fill five rows, with z from -10 to 10.
    c->centre = {float(i % 6) * 5 - 12.5f, 0, float(i / 6) * 5 - 10};
    c->radius = 1.5f;
    // Five speeds from 1.2 to 1.6 and a start phase of i radians keep the figures from moving in
    // step.
    c->speed = 1.2f + 0.1f * float(i % 5);
    c->phase = float(i);
    Transform* t = root->transform();
    auto skin = Mat("Materials/Basic/MAT_skin");
    // Indices divisible by 3 take the hero material, so 10 of 30 figures use it and the scene
    // mixes materials on the same meshes.
    auto body = Mat(i % 3 ? "Materials/Basic/MAT_enemy" : "Materials/Basic/MAT_hero");
    auto dark = Mat("Materials/Basic/MAT_dark");
    Solid(rt, "Cube", {0, 1.1f, 0}, {0.6f, 0.8f, 0.35f}, body, t)->SetName("Body");
    Solid(rt, "Sphere", {0, 1.75f, 0}, {0.42f, 0.42f, 0.42f}, skin, t)->SetName("Head");
    Solid(rt, "Cone", {0, 2.05f, 0}, {0.4f, 0.3f, 0.4f}, dark, t)->SetName("Hat");
    Solid(rt, "Capsule", {-0.42f, 1.1f, 0}, {0.18f, 0.36f, 0.18f}, body, t)->SetName("ArmL");
    GameObject* arm = Solid(rt, "Capsule", {0.42f, 1.1f, 0}, {0.18f, 0.36f, 0.18f}, body, t);
    arm->SetName("ArmR");
    Solid(rt, "Cylinder", {-0.16f, 0.38f, 0}, {0.22f, 0.38f, 0.22f}, dark, t)->SetName("LegL");
    Solid(rt, "Cylinder", {0.16f, 0.38f, 0}, {0.22f, 0.38f, 0.22f}, dark, t)->SetName("LegR");
    // The weapon hangs from the arm and inherits its scale of 0.18, 0.36, 0.18. Its own 0.5, 0.25,
    // 3.5 thus becomes 0.09, 0.09, 0.63 in the figure's space. Changing the arm's scale changes
    // the weapon too.
    GameObject* weapon = Solid(rt, "Cube", {0, -0.9f, 0.5f}, {0.5f, 0.25f, 3.5f},
                               Mat("Materials/Basic/MAT_metal"), arm->transform());
    weapon->SetName("Weapon");
    if (withTrail) {
        // Placed on the weapon rather than the root, so the trail follows the arm's movement as
        // well as the walk round the circle.
        auto* trail = weapon->AddComponent<TrailRenderer>();
        trail->time = 0.35f;
        trail->startWidth = 0.35f;
        trail->endWidth = 0.0f;
        trail->SetSharedMaterial(Mat("Materials/Effect/MAT_trail"));
    }
    auto* anim = root->AddComponent<Animation>();
    anim->states = {{"run", 0.6f, WrapMode::Loop, 1}, {"attack1", 0.45f, WrapMode::Loop, 1}};
    // Every fourth figure starts with the attack and the others run, so both states are being
    // played in the measured frames.
    anim->defaultState = i % 4 ? "run" : "attack1";
    root->AddComponent<FigurePose>();
}

void Effects(Runtime& rt) {
    for (int i = 0; i < 6; ++i) {
        GameObject* go = rt.CreateObject("Fx");
        go->transform()->SetPosition({float(i) * 6 - 15, 0.5f, 6});
        go->transform()->SetRotation(Quaternion::Euler(-90, 0, 0));
        auto* ps = go->AddComponent<ParticleSystem>();
        // At 100 particles a second and a lifetime of half a second, each emitter settles at about
        // 50 live particles, or 300 for the six.
        ps->emission.rateOverTime = 100;
        ps->main.startLifetimeMin = ps->main.startLifetimeMax = 0.5f;
        ps->main.startSpeedMin = 2;
        ps->main.startSpeedMax = 4;
        ps->main.startSizeMin = 0.3f;
        ps->main.startSizeMax = 0.7f;
        ps->main.gravityModifier = 0.5f;
        ps->main.simulationSpace = ParticleSimulationSpace::World;
        ps->colorOverLifetime.enabled = true;
        ps->colorOverLifetime.keys = {{0, {1, 0.9f, 0.5f, 1}}, {1, {1, 0.2f, 0.1f, 0}}};
        // Alternates the two materials, three emitters each, so the particles cannot all share one
        // material.
        ps->material = Mat(i % 2 ? "Materials/Effect/MAT_particleAdditive"
                                 : "Materials/Effect/MAT_particleAlpha");
    }
}

void Hud(Runtime& rt) {
    GameObject* canvas = rt.CreateObject("Hud");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    auto place = [&](const char* name, Rect r) {
        GameObject* go = rt.CreateObject(name);
        go->transform()->SetParent(canvas->transform(), false);
        auto* t = go->AddComponent<RectTransform>();
        // With both anchors at one corner, the offsets are the rectangle's edges measured from it.
        // The first bar, x 20, y 680, 240 by 18, gets offsets (20, 680) and (260, 698).
        t->anchorMin = t->anchorMax = {0, 0};
        t->offsetMin = {r.x, r.y};
        t->offsetMax = {r.xMax(), r.yMax()};
        return go;
    };
    for (int i = 0; i < 6; ++i) {  // health bars: back and fill
        place("BarBack", {20, 680 - 30 * float(i), 240, 18})->AddComponent<Image>()->color = {
            0, 0, 0, 0.6f};
        Image* fill = place("BarFill", {20, 680 - 30 * float(i), 240, 18})->AddComponent<Image>();
        fill->color = Color::green();
        fill->type = ImageType::Filled;
        // The bars are filled from 0.3 to 0.8 in steps of 0.1, so none is empty or full.
        fill->fillAmount = 0.3f + 0.1f * float(i);
    }
    for (int i = 0; i < 8; ++i) {
        Text* t = place("Label", {1000, 680 - 40 * float(i), 260, 36})->AddComponent<Text>();
        t->text = "SCORE " + std::to_string(1000 * (i + 1));
        t->fontSize = 28;
    }
}

// Owns the window and the runtime of one benchmark run. The render pointer is borrowed from the
// runtime and is valid only while rt lives. Open must succeed before the other members are used.
struct Stage {
    std::unique_ptr<DesktopWindow> window;
    std::unique_ptr<Runtime> rt;
    RenderSystem* render = nullptr;

    // `scene` false: an empty world, so a frame only clears and presents.
    bool Open(bool withWindow, int width = 1280, int height = 720, bool scene = true) {
        std::string error;
        if (withWindow) {
            // A failed open returns before a runtime exists, so rt and render are still null and
            // the caller must not step.
            window = DesktopWindow::Open({width, height, false, false, ""}, error);
            if (!window) {
                Log::Error("no window: {}", error);
                return false;
            }
        }
        rt = std::make_unique<Runtime>();
        rt->MakeCurrent();
        rt->AddSystem(std::make_unique<AnimationSystem>());
        auto& ui = rt->AddSystem(std::make_unique<UISystem>());
        render = &rt->GetOrAddSystem<RenderSystem>();
        // The renderer keeps reading this list, which belongs to the UISystem, so the interface
        // system has to exist before this call.
        render->SetUiDrawList(&ui.drawList());
        if (window) window->Attach(*rt);
        if (scene) Build();
        // 120 steps are two seconds of scene time, well beyond the 0.5 s life of a particle and
        // the 0.35 s of a trail, so their numbers have levelled off before timing.
        for (int i = 0; i < 120; ++i) rt->Step(1.0f / 60.0f);  // effects and buffers warm up
        // With BB_BENCH_SHOT set to a file name, the request is followed by one more step that
        // draws the frame to be captured. This happens before the timed loop.
        if (const char* shot = std::getenv("BB_BENCH_SHOT"); shot && window) {
            render->RequestScreenshot(shot);
            rt->Step(1.0f / 60.0f);
        }
        return true;
    }
    // The runtime was attached to the window, so it is taken down while the window still exists.
    // The explicit order holds even if the members are rearranged.
    ~Stage() {
        rt.reset();
        window.reset();
    }

    void Build() {
        Runtime& r = *rt;
        render->settings().skybox = Mat("Materials/Sky/MAT_skyDefault");
        GameObject* cam = r.CreateObject("Camera");
        cam->SetTag("MainCamera");
        cam->transform()->SetPosition({0, 16, -22});
        cam->transform()->SetRotation(Quaternion::Euler(40, 0, 0));
        cam->AddComponent<Camera>();
        GameObject* sun = r.CreateObject("Sun");
        sun->transform()->SetRotation(Quaternion::Euler(50, -30, 0));
        sun->AddComponent<Light>();
        for (int i = 0; i < 4; ++i) {
            GameObject* lamp = r.CreateObject("Lamp");
            lamp->transform()->SetPosition({float(i) * 8 - 12, 2, 0});
            auto* l = lamp->AddComponent<Light>();
            l->type = LightType::Point;
            l->color = {1, 0.6f, 0.3f, 1};
            l->range = 6;
        }
        Solid(r, "Plane", {0, 0, 0}, {4, 1, 4}, Mat("Materials/Basic/MAT_ground"));
        auto wall = Mat("Materials/Basic/MAT_wall");
        auto crate = Mat("Materials/Basic/MAT_obstacle");
        for (int i = 0; i < 5; ++i) {  // the arena's edge: 20 wall pieces
            // The centres run from -16 to 16 and each piece is 8 long, so five of them cover -20
            // to 20 without a gap and the four sides meet at the corners.
            const float x = float(i) * 8 - 16;
            Solid(r, "Cube", {x, 1, 20}, {8, 2, 0.6f}, wall);
            Solid(r, "Cube", {x, 1, -20}, {8, 2, 0.6f}, wall);
            Solid(r, "Cube", {20, 1, x}, {0.6f, 2, 8}, wall);
            Solid(r, "Cube", {-20, 1, x}, {0.6f, 2, 8}, wall);
        }
        for (int i = 0; i < 20; ++i)  // obstacles
            Solid(r, i % 3 ? "Cube" : "Cylinder",
                  {float(i % 5) * 7 - 14, 0.75f, float(i / 5) * 7 - 12},
                  {1.5f, i % 3 ? 1.5f : 0.75f, 1.5f}, crate);
        // The first 20 figures carry a weapon trail and the last 10 do not.
        for (int i = 0; i < 30; ++i) Figure(r, i, i < 20);
        Effects(r);
        Hud(r);
    }
};

// Takes its own copy because it sorts, leaving the caller's samples in order. For an even number
// it returns the upper of the two middle values: 1, 2, 3, 4 gives 3. No samples give 0.
double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// CPU time of every thread of the process, the renderer's included: unlike the wall clock, it
// does not grow when other programs share the cores.
double ProcessCpuMs() {
    // Seconds and nanoseconds are joined into milliseconds: 1 s and 500,000,000 ns give 1500. With
    // several threads busy, the difference between two readings can exceed the wall time between
    // them.
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

// Median frame milliseconds by window size, floor and stage, for the summary at exit.
struct FrameFigures {
    // Zero stands for not measured, and PrintFloorMultiples leaves such a size out.
    double floorMs = 0, stageMs = 0;
};
// A function-local static, created on first use and kept between benchmark functions, so the floor
// and stage runs can fill the same entry. The key is width and height.
std::map<std::pair<int, int>, FrameFigures>& Figures() {
    static std::map<std::pair<int, int>, FrameFigures> figures;
    return figures;
}
std::string& RendererName() {
    static std::string name;
    return name;
}

// Frames of a window that clears and presents and draws nothing: what the rest is measured by.
void BM_FloorFrame(benchmark::State& state) {
    const int w = int(state.range(0)), h = int(state.range(1));
    Stage s;
    if (!s.Open(true, w, h, false)) {
        state.SkipWithError("no window");
        return;
    }
    // glGetString needs a current OpenGL context, so the name can be read only after Open has made
    // the window.
    RendererName() = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    std::vector<double> frames, work;
    // Room for 65,536 samples is taken in advance, so the vectors do not normally grow inside the
    // timed loop.
    frames.reserve(1 << 16);
    work.reserve(1 << 16);
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        const double c0 = ProcessCpuMs();
        s.rt->Step(1.0f / 60.0f);
        // The processor time is read before the wall clock is stopped, so the wall interval
        // encloses the processor interval.
        work.push_back(ProcessCpuMs() - c0);
        frames.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                .count());
    }
    state.counters["median_ms"] = Median(frames);
    state.counters["all_threads_cpu_ms"] = Median(work);
    // The library may call this function several times with growing iteration counts; each call
    // overwrites the entry, and the last one stands.
    Figures()[{w, h}].floorMs = Median(frames);
}
BENCHMARK(BM_FloorFrame)
    ->Args({1280, 720})
    ->Args({2400, 1080})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

void BM_StageFrame(benchmark::State& state) {
    const int w = int(state.range(0)), h = int(state.range(1));
    Stage s;
    if (!s.Open(true, w, h)) {
        state.SkipWithError("no window");
        return;
    }
    std::vector<double> frames, cpu, submit, work;
    frames.reserve(4096);
    cpu.reserve(4096);
    submit.reserve(4096);
    work.reserve(4096);
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        const double c0 = ProcessCpuMs();
        s.rt->Step(1.0f / 60.0f);
        work.push_back(ProcessCpuMs() - c0);
        frames.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                .count());
        // The renderer's own timings are read straight after the step they belong to, one sample a
        // frame, to be reduced to medians like the wall times.
        cpu.push_back(s.render->stats().cpuMilliseconds);
        submit.push_back(s.render->stats().submitMilliseconds);
    }
    // The draw, batch and instance counts below describe the last frame drawn, unlike the times,
    // which are medians over the loop.
    const RenderStats& st = s.render->stats();
    state.counters["median_ms"] = Median(frames);
    state.counters["cpu_ms"] = Median(cpu);
    state.counters["submit_ms"] = Median(submit);
    state.counters["all_threads_cpu_ms"] = Median(work);
    state.counters["draws"] = st.drawCalls;
    state.counters["batches"] = st.meshBatches;
    state.counters["instances"] = st.instances;
    state.counters["particles"] = 0;
    int particles = 0;
    for (const ParticleSystem* p : s.render->particleSystems()) particles += p->particleCount();
    state.counters["particles"] = particles;
    Figures()[{w, h}].stageMs = Median(frames);
}
BENCHMARK(BM_StageFrame)
    ->Args({1280, 720})
    ->Args({2400, 1080})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0);

// Prints nothing when no windowed benchmark recorded a figure, as when a filter selects only the
// CPU one. A stage frame of 12 ms over a floor of 3 ms is shown as 4.0x.
void PrintFloorMultiples() {
    if (Figures().empty()) return;
    std::printf("renderer: %s\n", RendererName().c_str());
    for (const auto& [size, f] : Figures()) {
        // Both figures are needed: the floor is the divisor, and a ratio with a missing stage time
        // would mean nothing.
        if (f.floorMs <= 0 || f.stageMs <= 0) continue;
        std::printf("%dx%d: stage frame %.2f ms = %.1fx the clear-and-present floor (%.2f ms)\n",
                    size.first, size.second, f.stageMs, f.stageMs / f.floorMs, f.floorMs);
    }
}

// Culling, batching, sorting, blob shadows and sprite geometry, without any GL.
void BM_StageFrameCpuSide(benchmark::State& state) {
    Stage s;
    s.Open(false);
    // The world is not stepped here, so every iteration builds the same frame from the state the
    // warm-up left.
    for (auto _ : state) benchmark::DoNotOptimize(&s.render->BuildFrame());
    state.counters["instances"] = s.render->stats().instances;
    state.counters["sprite_vertices"] = s.render->stats().spriteVertices;
}
BENCHMARK(BM_StageFrameCpuSide)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    Log::SetStderr(false);
    // The render types are registered before any benchmark loads a material by path.
    RegisterRenderTypes(TypeRegistry::Instance());
    // Two steps up from this source file lead to the directory that holds bench and content. The
    // path is fixed at compile time, so the source tree must still be there when the program runs.
    Resources::SetSearchRoots(
        {std::filesystem::path(__FILE__).parent_path().parent_path() / "content" / "Resources"});
    // Must come before the benchmarks run, since SDL reads these environment variables when a
    // window is opened.
    StartDisplay();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PrintFloorMultiples();
    // Comes after all benchmarks have closed their windows, because ending the server would cut
    // off a window still connected to it.
    StopDisplay();
    return 0;
}
