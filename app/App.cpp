#include "app/App.h"

#include <cstdlib>
#include <iostream>
#include <optional>
#include <random>

#include "app/CommandLine.h"
#include "app/FrameTiming.h"
#include "app/GameScriptTarget.h"
#include "app/ScriptRunner.h"
#ifdef BB_HAVE_CAPTURE
#include "app/VideoCapture.h"
#endif
#include "engine/content/Content.h"
#include "engine/content/ContentError.h"
#include "engine/content/PlayerPrefs.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputMap.h"
#include "engine/math/Random.h"
#include "engine/net/NetSystem.h"
#ifdef __EMSCRIPTEN__
#include "engine/host/BrowserFrames.h"
#else
#include "app/replay/ReplaySession.h"
#endif
#include "engine/host/DesktopWindow.h"
#include "engine/host/FrameLoop.h"
#include "engine/host/Headless.h"
#include "engine/render/Screen.h"
#include "engine/setup/EngineModules.h"
#include "game/BladeboltGame.h"

namespace bladebolt {
namespace fs = std::filesystem;

namespace {

constexpr int kDefaultWidth = 1280;
constexpr int kDefaultHeight = 720;
// The game starts in this scene; it holds the game manager.
constexpr const char* kFirstScene = "boot";

bool HasDisplay() {
    for (const char* var : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"})
        if (const char* v = std::getenv(var); v && *v) return true;
    return false;
}

int ContentFailure(const std::string& message) {
    std::cerr << "content error: " << message << std::endl;
    return kExitContentError;
}

// A script naming an axis or button the content's input map lacks is refused before the run,
// as an unknown key is. -1 when it may run, else the exit code.
int CheckScriptInput(const Script& script, const fs::path& contentDir) {
    engine::InputMap map;
    if (std::string e = engine::LoadContentInputMap(contentDir, map); !e.empty())
        return ContentFailure(e);
    if (std::string e; !CheckInputNames(script, map, e)) {
        std::cerr << e << std::endl;
        return kExitScriptError;
    }
    return -1;
}

// Whatever happens after the store is open, it is saved before the process ends.
struct PrefsSession {
    explicit PrefsSession(const std::string& dir) { engine::PlayerPrefs::Open(dir); }
    ~PrefsSession() {
#ifndef __EMSCRIPTEN__
        engine::PlayerPrefs::Close();
#endif
        // In the browser the frames run on after the start-up returns; each save has reached
        // the page's storage already, and the store stays open for them.
    }
    PrefsSession(const PrefsSession&) = delete;
    PrefsSession& operator=(const PrefsSession&) = delete;
};

void SeedRandom(const AppOptions& o) {
    const std::uint32_t seed = o.seed ? *o.seed : std::random_device{}();
    engine::Random::InitState(seed);
    engine::Log::Info("random seed {}", seed);
}

// What the frames run on; it outlives the runtime (the window holds the renderer).
struct Host {
    std::unique_ptr<engine::FrameHost> frames;
    engine::DesktopWindow* window = nullptr;
};

// Picks the backend. Returns false with `error` when the window could not be made.
bool OpenHost(const AppOptions& o, Host& host, std::string& error) {
    const bool headless = o.headless || (!HasDisplay() && o.windowWidth == 0);
    if (!headless) {
        engine::WindowOptions wo;
        if (o.windowWidth > 0) wo.width = o.windowWidth, wo.height = o.windowHeight;
        wo.fullscreen = o.fullscreen;
        // A capture runs as fast as it encodes: waiting for the display would only slow it.
        wo.vsync = !o.uncapped && o.captureFile.empty();
        std::unique_ptr<engine::DesktopWindow> window = engine::DesktopWindow::Open(wo, error);
        if (!window) return false;
        host.window = window.get();
        host.frames = std::move(window);
        return true;
    }
    engine::PrepareHeadless();
    host.frames = std::make_unique<engine::HeadlessHost>();
    engine::Screen::SetSize(o.windowWidth > 0 ? o.windowWidth : kDefaultWidth,
                            o.windowHeight > 0 ? o.windowHeight : kDefaultHeight);
    return true;
}

#ifdef __EMSCRIPTEN__
// The browser has no command line to ask for replays.
inline constexpr int kExitReplayRefused = 4;
struct ReplaySession {
    int Prepare(AppOptions&, bool, std::ostream&) { return -1; }
    int Begin(const AppOptions&, const engine::GamePlugin&, const fs::path&, bool, std::ostream&) {
        return -1;
    }
    bool replaying() const { return false; }
    bool recordedScripted() const { return false; }
};
#endif

// The options meant for the game, once an automation script has added its own. A replayed run
// is led as its recording was, whatever script watches it.
GameOptions GameOptionsOf(const AppOptions& o, const ReplaySession& replay) {
    const bool scripted = replay.replaying() ? replay.recordedScripted() : !o.scriptFile.empty();
    return GameOptions{o.stage, o.hero, o.touch, o.autoplay, scripted};
}

// The whole game state as a script or a replay sees it.
void CaptureState(engine::Runtime& rt, engine::GamePlugin& game, engine::StateDump& dump) {
    dump.Capture(rt, engine::PlayerPrefs::Store());
    game.DumpState(dump.json());
    dump.StampHash();
}

void ScreenSize(int& w, int& h) {
    w = engine::Screen::width();
    h = engine::Screen::height();
}

#ifdef BB_HAVE_CAPTURE
using Capture = std::unique_ptr<VideoCapture>;
#else
// Builds without FFmpeg (the browser's) have no capture; the command line cannot ask for one.
struct NoCapture {
    std::unique_ptr<engine::AudioDevice> TakeAudioDevice() { return nullptr; }
    float frameSeconds() const { return 0; }
    int Finish(std::ostream&) { return 0; }
};
using Capture = std::unique_ptr<NoCapture>;
#endif

// The capture's file and sound device, before the world exists (its audio plays through them).
// Null without --capture; false with `error` when it cannot be made.
bool OpenCapture(const AppOptions& o, const Host& host, Capture& capture, std::string& error) {
    if (o.captureFile.empty()) return true;
#ifdef BB_HAVE_CAPTURE
    if (!host.window) return error = "--capture needs a window to draw in", false;
    capture = VideoCapture::Open(o, host.window->width(), host.window->height(), error);
    return capture != nullptr;
#else
    (void)host, (void)capture;
    return error = "this build cannot capture video", false;
#endif
}

// Builds the world, loads the boot scene and runs it; throws ContentError.
int Play(const AppOptions& o, engine::GamePlugin& game, Host& host, const fs::path& contentDir,
         const Script* script, const engine::LogCapture* capture,
         [[maybe_unused]] ReplaySession& replay) {
    Capture video;
    if (std::string error; !OpenCapture(o, host, video, error)) {
        std::cerr << "bladebolt: " << error << std::endl;
        return kExitScriptError;
    }
    SeedRandom(o);
    auto rt = std::make_unique<engine::Runtime>();
    rt->MakeCurrent();
    // On the heap, like the loop below: the browser's frames may outlive this call.
    auto timingOwner = std::make_unique<FrameTiming>(*rt, host.window);
    FrameTiming& timing = *timingOwner;
    if (std::string error; !o.profileFile.empty() && !timing.OpenCsv(o.profileFile, error)) {
        std::cerr << "bladebolt: " << error << std::endl;
        return kExitScriptError;
    }
    int w = 0, h = 0;
    ScreenSize(w, h);
    if (std::string e = engine::AddModuleSystems(*rt, contentDir, w, h,
                                                 video ? video->TakeAudioDevice() : nullptr);
        !e.empty())
        return ContentFailure(e);
    if (host.window) engine::ConnectWindow(*rt, *host.window);
#ifdef BB_HAVE_CAPTURE
    if (video) video->Attach(*rt, *host.window);
#endif
    auto* net = rt->GetSystem<engine::NetSystem>();
    if (o.settingsUrl && net) net->SetRemoteSettingsUrl(*o.settingsUrl);
    engine::Content::Attach(*rt);
    game.OnStartup(*rt);
    rt->LoadSceneImmediate(kFirstScene);

    // While capturing every frame is one video frame long, and frames follow as fast as they
    // are encoded.
    engine::FrameLimits limits{o.frames, o.seconds, !o.uncapped && !video};
    if (video)
        limits.fixedDelta = video->frameSeconds();
    else if (o.fixedStep)
        limits.fixedDelta = engine::FrameLoop::kFixedDelta;
    auto loopOwner = std::make_unique<engine::FrameLoop>(*rt, *host.frames, limits);
    engine::FrameLoop& loop = *loopOwner;
    if (!o.profileFile.empty() || o.showFps) {
        if (o.showFps) timing.ShowOverlay();
        loop.SetFrameObserver([&timing](double seconds) { timing.OnFrame(seconds); });
    }
    int code = 0;
#ifndef __EMSCRIPTEN__
    // A replay being filmed runs as fast as it encodes, not at its recorded pace in the window.
    if (const int e = replay.Attach(
            *rt, loop, video ? nullptr : host.window,
            [&rt, &game](engine::StateDump& dump) { CaptureState(*rt, game, dump); }, std::cerr);
        e >= 0)
        return e;
    // A content error thrown from a frame must not leave the replay holding a dead runtime.
    struct CloseReplay {
        ReplaySession& session;
        ~CloseReplay() { session.Close(); }
    } closeReplay{replay};
#ifdef BB_HAVE_CAPTURE
    if (const ReplayPlayer* player = replay.player(); player && video)
        video->FollowRun(player->totalFrames(), [player] { return player->currentFrame(); });
#endif
#endif
    if (script) {
        GameScriptTarget target(*rt, loop, *capture, game);
#ifndef __EMSCRIPTEN__
        if (ReplayRecorder* recorder = replay.recorder())
            target.SetEventSink([recorder](ReplayEvent e) { recorder->Note(std::move(e)); });
        target.SetReplaying(replay.replaying());
#endif
        code = static_cast<int>(ScriptRunner(*script, target, std::cout, std::cerr).Run());
    } else {
#ifdef __EMSCRIPTEN__
        // The browser calls the frames once this has returned: the runtime, its window and the
        // loop stay for as long as the page does.
        (void)rt.release(), (void)host.frames.release();
        (void)timingOwner.release(), (void)loopOwner.release();
        engine::RunInAnimationFrames(loop);
        return 0;
#else
        loop.Run();
#endif
    }
    // Outputs that lost lines or rows fail the run: their readers would be misled.
    if (!timing.Finish(std::cout, std::cerr) && code == 0) code = 1;
    if (engine::Log::fileFailed() && code == 0) code = 1;
#ifndef __EMSCRIPTEN__
    if (const int e = replay.Finish(std::cout, std::cerr); e != 0 && code == 0) code = e;
#endif
    // The game refuses only the options it was started with (a stage the content lacks): a
    // replay bringing such options is a replay this game cannot play.
    if (const int gameCode = game.ExitCode(); gameCode != 0)
        code = replay.replaying() ? kExitReplayRefused : gameCode;
    // The file is finished however the frames stopped; a capture that failed fails the run.
    if (const int filmed = video ? video->Finish(std::cerr) : 0; filmed != 0 && code == 0)
        code = filmed;
    game.OnShutdown(*rt);
#ifndef __EMSCRIPTEN__
    replay.Close();
#endif
    if (host.window) host.window->Detach();
    rt.reset();  // objects and systems go before the window does
    return code;
}

}  // namespace

namespace {
// An installed game keeps its content and generated files in ../share/bladebolt.
fs::path InstalledShareDir() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    const fs::path share = exe.parent_path() / ".." / "share" / "bladebolt";
    if (!fs::is_directory(share / "content", ec)) return {};
    return fs::weakly_canonical(share, ec);
}
}  // namespace

fs::path ResolveContentDir(const AppOptions& o) {
    if (!o.contentDir.empty()) return o.contentDir;
    const fs::path share = InstalledShareDir();
    return share.empty() ? fs::path(BB_SOURCE_CONTENT_DIR) : share / "content";
}

fs::path ResolveGeneratedDir() {
    const fs::path share = InstalledShareDir();
    return share.empty() ? fs::path(BB_GENERATED_DIR) : share / "generated";
}

int RunGame(const AppOptions& given) {
    AppOptions o = given;
    ReplaySession replay;
    // Captured from the very start, so a script can ask about any line of its run.
    std::optional<engine::LogCapture> capture;
    Script script;
    if (!o.scriptFile.empty()) {
        capture.emplace();
        std::string error;
        if (!LoadScript(o.scriptFile, script, error)) {
            std::cerr << error << std::endl;
            return kExitScriptError;
        }
        for (const Script::OptionsLine& line : script.optionsLines) {
            if (!ApplyExtraOptions(line.words, o, error)) {
                std::cerr << o.scriptFile << ":" << line.line << ": options: " << error
                          << std::endl;
                return kExitScriptError;
            }
        }
    }
    // Once a script has had its say: it may name the replay ("replay FILE").
    // A capture draws its frames with or without a screen (off screen where there is none).
    if (const int e = replay.Prepare(o, HasDisplay() || !o.captureFile.empty(), std::cerr); e >= 0)
        return e;
    if (std::string error; !o.logFile.empty() && !engine::Log::SetFile(o.logFile, &error)) {
        std::cerr << "bladebolt: " << error << std::endl;
        return kExitScriptError;
    }
    if (!o.captureFile.empty()) {
        if (o.headless) {
            std::cerr << "bladebolt: --capture draws every frame; it cannot run --headless"
                      << std::endl;
            return kExitScriptError;
        }
        // Filming needs no screen: without one the frames are drawn off screen.
        if (!HasDisplay()) ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    }
    // The content says who the program is (the window's title, the data folder) before either
    // is made.
    const fs::path contentDir = ResolveContentDir(o);
    std::error_code ec;
    if (!fs::is_directory(contentDir, ec))
        return ContentFailure(contentDir.string() + ": no content folder there");
    engine::Content::Configure(contentDir, ResolveGeneratedDir());
    const std::unique_ptr<engine::GamePlugin> game = CreateBladeboltGame(GameOptionsOf(o, replay));
    if (std::string e = engine::RegisterModules(contentDir, *game); !e.empty())
        return ContentFailure(e);
    if (!o.scriptFile.empty())
        if (const int e = CheckScriptInput(script, contentDir); e >= 0) return e;

    Host host;
    std::string error;
    if (o.validateContent)
        engine::PrepareHeadless();
    else if (!OpenHost(o, host, error)) {
        std::cerr << "bladebolt: " << error << std::endl;
        return 1;
    }
    if (!o.dataDir.empty()) engine::Application::SetPersistentDataPath(o.dataDir);
    PrefsSession prefs(engine::Application::persistentDataPath());
    // Runs without a seed get one here, so a recording knows it.
    if (!o.seed) o.seed = std::random_device{}();
    if (!o.validateContent)
        if (const int e = replay.Begin(o, *game, contentDir, host.window == nullptr, std::cerr);
            e >= 0)
            return e;
    try {
        if (o.validateContent) {
            engine::Content::Validate({kFirstScene});
            game->ValidateContent();
            std::cout << "content ok" << std::endl;
            return 0;
        }
        return Play(o, *game, host, contentDir, o.scriptFile.empty() ? nullptr : &script,
                    capture ? &*capture : nullptr, replay);
    } catch (const engine::ContentError& e) {
        return ContentFailure(e.what());
    }
}

}  // namespace bladebolt
