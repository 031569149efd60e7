#include "app/RunSession.h"

#include <iostream>
#include <random>

#include "app/App.h"
#include "app/FrameTiming.h"
#include "app/GameScriptTarget.h"
#include "app/ScriptRunner.h"
#include "engine/content/Content.h"
#include "engine/content/PlayerPrefs.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/debug/StateDump.h"
#include "engine/host/DesktopWindow.h"
#include "engine/math/Random.h"
#include "engine/net/NetSystem.h"
#include "engine/render/Screen.h"
#include "engine/setup/EngineModules.h"
#include "engine/setup/GamePlugin.h"

namespace bladebolt {
namespace fs = std::filesystem;

namespace {

// The game starts in this scene; it holds the game manager.
constexpr const char* kFirstScene = "boot";

void SeedRandom(const AppOptions& o) {
    const std::uint32_t seed = o.seed ? *o.seed : std::random_device{}();
    engine::Random::InitState(seed);
    engine::Log::Info("random seed {}", seed);
}

// The whole game state as a script or a replay sees it.
void CaptureState(engine::Runtime& rt, engine::GamePlugin& game, engine::StateDump& dump) {
    dump.Capture(rt, engine::PlayerPrefs::Store());
    game.DumpState(dump.json());
    dump.StampHash();
}

// While filming every frame is one video frame long, and frames follow as fast as they are
// encoded.
engine::FrameLimits LimitsOf(const AppOptions& o, float filmFrameSeconds) {
    engine::FrameLimits limits{o.frames, o.seconds, !o.uncapped && filmFrameSeconds == 0};
    if (filmFrameSeconds > 0)
        limits.fixedDelta = filmFrameSeconds;
    else if (o.fixedStep)
        limits.fixedDelta = engine::FrameLoop::kFixedDelta;
    return limits;
}

}  // namespace

int ContentFailure(const std::string& message) {
    std::cerr << "content error: " << message << std::endl;
    return kExitContentError;
}

PrefsSession::PrefsSession(const std::string& dir) {
    engine::PlayerPrefs::Open(dir);
}
PrefsSession::~PrefsSession() {
    engine::PlayerPrefs::Close();
}

RunSession::RunSession(const AppOptions& options, std::unique_ptr<engine::GamePlugin> game,
                       RunHost host, std::unique_ptr<RunRecording> recording)
    : options_(options),
      game_(std::move(game)),
      host_(std::move(host)),
      recording_(std::move(recording)),
      prefs_(engine::Application::persistentDataPath()) {}

RunSession::~RunSession() {
    // A content error thrown from a frame must not leave the recording holding a dead runtime.
    recording_->Close();
}

int RunSession::Begin(const fs::path& contentDir) {
    return recording_->Begin(options_, *game_, contentDir, host_.window == nullptr, std::cerr);
}

int RunSession::Start(const fs::path& contentDir) {
    const AppOptions& o = options_;
    if (std::string error; !recording_->OpenCapture(o, host_.window, error)) {
        std::cerr << "bladebolt: " << error << std::endl;
        return kExitScriptError;
    }
    SeedRandom(o);
    rt_ = std::make_unique<engine::Runtime>();
    rt_->MakeCurrent();
    timing_ = std::make_unique<FrameTiming>(*rt_, host_.window);
    if (std::string error; !o.profileFile.empty() && !timing_->OpenCsv(o.profileFile, error)) {
        std::cerr << "bladebolt: " << error << std::endl;
        return kExitScriptError;
    }
    if (std::string e =
            engine::AddModuleSystems(*rt_, contentDir, engine::Screen::width(),
                                     engine::Screen::height(), recording_->TakeAudioDevice());
        !e.empty())
        return ContentFailure(e);
    if (host_.window) engine::ConnectWindow(*rt_, *host_.window);
    recording_->AttachCapture(*rt_, host_.window);
    auto* net = rt_->GetSystem<engine::NetSystem>();
    if (o.settingsUrl && net) net->SetRemoteSettingsUrl(*o.settingsUrl);
    engine::Content::Attach(*rt_);
    game_->OnStartup(*rt_);
    rt_->LoadSceneImmediate(kFirstScene);

    const float film = recording_->filmFrameSeconds();
    loop_ = std::make_unique<engine::FrameLoop>(*rt_, *host_.frames, LimitsOf(o, film));
    if (!o.profileFile.empty() || o.showFps) {
        if (o.showFps) timing_->ShowOverlay();
        loop_->SetFrameObserver(
            [timing = timing_.get()](double seconds) { timing->OnFrame(seconds); });
    }
    // A replay being filmed runs as fast as it encodes, not at its recorded pace in the window.
    return recording_->Attach(
        *rt_, *loop_, film > 0 ? nullptr : host_.window,
        [rt = rt_.get(), game = game_.get()](engine::StateDump& dump) {
            CaptureState(*rt, *game, dump);
        },
        std::cerr);
}

int RunSession::RunScript(const Script& script, const engine::LogCapture& log) {
    GameScriptTarget target(*rt_, *loop_, log, *game_);
    recording_->JoinScript(target);
    return Finish(static_cast<int>(ScriptRunner(script, target, std::cout, std::cerr).Run()));
}

int RunSession::Finish(int code) {
    // Outputs that lost lines or rows fail the run: their readers would be misled.
    if (!timing_->Finish(std::cout, std::cerr) && code == 0) code = 1;
    if (engine::Log::fileFailed() && code == 0) code = 1;
    if (const int e = recording_->FinishReplay(std::cout, std::cerr); e != 0 && code == 0) code = e;
    // The game refuses only the options it was started with (a stage the content lacks): a
    // replay bringing such options is a replay this game cannot play.
    if (const int gameCode = game_->ExitCode(); gameCode != 0)
        code = recording_->replaying() ? kExitReplayRefused : gameCode;
    // The file is finished however the frames stopped; a capture that failed fails the run.
    if (const int filmed = recording_->FinishCapture(std::cerr); filmed != 0 && code == 0)
        code = filmed;
    game_->OnShutdown(*rt_);
    recording_->Close();
    if (host_.window) host_.window->Detach();
    rt_.reset();  // objects and systems go before the window does
    return code;
}

}  // namespace bladebolt
