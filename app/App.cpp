#include "app/App.h"

#include <cstdlib>
#include <iostream>
#include <optional>
#include <random>

#include "app/CommandLine.h"
#include "app/RunRecording.h"
#include "app/RunSession.h"
#include "app/Script.h"
#include "engine/content/Content.h"
#include "engine/content/ContentError.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/host/DesktopWindow.h"
#include "engine/host/Headless.h"
#include "engine/input/InputMap.h"
#include "engine/render/Screen.h"
#include "engine/setup/EngineModules.h"
#include "game/BladeboltGame.h"

namespace bladebolt {
namespace fs = std::filesystem;

namespace {

constexpr int kDefaultWidth = 1280;
constexpr int kDefaultHeight = 720;
// The scene whose content is checked with --validate-content; the run starts in it.
constexpr const char* kFirstScene = "boot";

bool HasDisplay() {
    for (const char* var : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"})
        if (const char* v = std::getenv(var); v && *v) return true;
    return false;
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

// Picks the backend. Returns false with `error` when the window could not be made.
bool OpenHost(const AppOptions& o, RunHost& host, std::string& error) {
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

// The options meant for the game, once an automation script has added its own. A replayed run
// is led as its recording was, whatever script watches it.
GameOptions GameOptionsOf(const AppOptions& o, const RunRecording& recording) {
    const bool scripted =
        recording.replaying() ? recording.recordedScripted() : !o.scriptFile.empty();
    return GameOptions{o.stage, o.hero, o.touch, o.autoplay, scripted};
}

// The content and the game's own needs checked without running anything.
int ValidateContent(engine::GamePlugin& game) {
    engine::PrepareHeadless();
    const PrefsSession prefs(engine::Application::persistentDataPath());
    engine::Content::Validate({kFirstScene});
    game.ValidateContent();
    std::cout << "content ok" << std::endl;
    return 0;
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

namespace {

// A script and the options it adds. -1 to go on, or the exit code.
int LoadScriptOptions(AppOptions& o, Script& script) {
    std::string error;
    if (!LoadScript(o.scriptFile, script, error)) {
        std::cerr << error << std::endl;
        return kExitScriptError;
    }
    for (const Script::OptionsLine& line : script.optionsLines) {
        if (!ApplyExtraOptions(line.words, o, error)) {
            std::cerr << o.scriptFile << ":" << line.line << ": options: " << error << std::endl;
            return kExitScriptError;
        }
    }
    return -1;
}

// The outputs the options name: the log file, and the film's way to draw. -1 to go on, or the
// exit code.
int OpenOutputs(const AppOptions& o) {
    if (std::string error; !o.logFile.empty() && !engine::Log::SetFile(o.logFile, &error)) {
        std::cerr << "bladebolt: " << error << std::endl;
        return kExitScriptError;
    }
    if (o.captureFile.empty()) return -1;
    if (o.headless) {
        std::cerr << "bladebolt: --capture draws every frame; it cannot run --headless"
                  << std::endl;
        return kExitScriptError;
    }
    // Filming needs no screen: without one the frames are drawn off screen.
    if (!HasDisplay()) ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    return -1;
}

}  // namespace

int RunGame(const AppOptions& given) {
    AppOptions o = given;
    std::unique_ptr<RunRecording> recording = MakeRunRecording();
    // Captured from the very start, so a script can ask about any line of its run.
    std::optional<engine::LogCapture> log;
    Script script;
    if (!o.scriptFile.empty()) {
        log.emplace();
        if (const int e = LoadScriptOptions(o, script); e >= 0) return e;
    }
    // Once a script has had its say: it may name the replay ("replay FILE").
    // A capture draws its frames with or without a screen (off screen where there is none).
    if (const int e = recording->Prepare(o, HasDisplay() || !o.captureFile.empty(), std::cerr);
        e >= 0)
        return e;
    if (const int e = OpenOutputs(o); e >= 0) return e;
    // The content says who the program is (the window's title, the data folder) before either
    // is made.
    const fs::path contentDir = ResolveContentDir(o);
    std::error_code ec;
    if (!fs::is_directory(contentDir, ec))
        return ContentFailure(contentDir.string() + ": no content folder there");
    engine::Content::Configure(contentDir, ResolveGeneratedDir());
    std::unique_ptr<engine::GamePlugin> game = CreateBladeboltGame(GameOptionsOf(o, *recording));
    if (std::string e = engine::RegisterModules(contentDir, *game); !e.empty())
        return ContentFailure(e);
    if (!o.scriptFile.empty())
        if (const int e = CheckScriptInput(script, contentDir); e >= 0) return e;

    try {
        if (o.validateContent) {
            if (!o.dataDir.empty()) engine::Application::SetPersistentDataPath(o.dataDir);
            return ValidateContent(*game);
        }
        RunHost host;
        if (std::string error; !OpenHost(o, host, error)) {
            std::cerr << "bladebolt: " << error << std::endl;
            return 1;
        }
        if (!o.dataDir.empty()) engine::Application::SetPersistentDataPath(o.dataDir);
        // Runs without a seed get one here, so a recording knows it.
        if (!o.seed) o.seed = std::random_device{}();
        auto session =
            std::make_unique<RunSession>(o, std::move(game), std::move(host), std::move(recording));
        if (const int e = session->Begin(contentDir); e >= 0) return e;
        if (const int e = session->Start(contentDir); e >= 0) return e;
        if (log) return session->RunScript(script, *log);
        return RunSession::RunFrames(std::move(session));
    } catch (const engine::ContentError& e) {
        return ContentFailure(e.what());
    }
}

}  // namespace bladebolt
