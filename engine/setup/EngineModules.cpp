#include "engine/setup/EngineModules.h"

#include "engine/ads/AdService.h"
#include "engine/ads/AdSettingsFile.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/AnimationTypes.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioTypes.h"
#include "engine/content/ApplicationSettings.h"
#include "engine/content/ObjectBuilder.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/host/DesktopWindow.h"
#include "engine/input/InputMap.h"
#include "engine/input/InputSystem.h"
#include "engine/net/NetSystem.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Screen.h"
#include "engine/setup/GamePlugin.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UiTypes.h"

namespace engine {
namespace fs = std::filesystem;

bool ContentEntryPresent(const fs::path& file) {
    std::error_code ec;
    const fs::file_status st = fs::symlink_status(file, ec);
    // Any fault other than "no such entry" (a folder that may not be searched) is the reader's
    // to report, with the file's name.
    return st.type() != fs::file_type::not_found;
}

std::string LoadContentInputMap(const fs::path& contentDir, InputMap& out) {
    const fs::path file = contentDir / "input.json";
    out = InputMap{};
    return ContentEntryPresent(file) ? LoadInputMapFile(file.string(), out) : std::string();
}

namespace {

// The engine's types and the game's: the registry keeps one entry per type and field, so this
// runs once however many runtimes a process makes.
void RegisterTypes(GamePlugin& game) {
    static bool registered = false;
    if (registered) return;
    registered = true;
    TypeRegistry& r = TypeRegistry::Instance();
    ObjectBuilder::SetLayerLookup(LayerMask::NameToLayer);
    RegisterPhysicsTypes(r);
    RegisterRenderTypes(r);
    RegisterAnimationTypes(r);
    RegisterAudioTypes(r);
    RegisterUiTypes(r);
    game.RegisterTypes(r);
}

// A settings file of the content folder; a folder without it keeps the engine's own.
std::string LoadIfPresent(const fs::path& file, std::string (*load)(const std::string&)) {
    return ContentEntryPresent(file) ? load(file.string()) : std::string();
}

// The input map is read for real by the input system; here it is only checked.
std::string CheckInputMap(const std::string& file) {
    InputMap map;
    return LoadInputMapFile(file, map);
}

// The services are set up for real when the systems are added; here they are only checked, so a
// content check reads every settings file a run reads.
std::string CheckServices(const std::string& file) {
    AdServiceSettings ads;
    std::string server;
    std::string error = LoadAdServiceSettings(file, ads);
    return error.empty() ? LoadRemoteSettingsUrl(file, server) : error;
}

}  // namespace

std::string RegisterModules(const fs::path& contentDir, GamePlugin& game) {
    RegisterTypes(game);
    std::string error = LoadIfPresent(contentDir / "application.json", LoadApplicationSettings);
    if (error.empty()) error = LoadIfPresent(contentDir / "layers.json", LayerMask::LoadLayers);
    if (error.empty()) error = LoadIfPresent(contentDir / "input.json", CheckInputMap);
    if (error.empty()) error = LoadIfPresent(contentDir / "services.json", CheckServices);
    return error;
}

namespace {

// Web requests and the ad-mediation service, as content/services.json sets them up.
std::string AddServices(Runtime& rt, const fs::path& contentDir) {
    std::string error;
    AdServiceSettings ads;
    std::string settingsServer;
    if (const fs::path file = contentDir / "services.json"; ContentEntryPresent(file)) {
        error = LoadAdServiceSettings(file.string(), ads);
        if (error.empty()) error = LoadRemoteSettingsUrl(file.string(), settingsServer);
    }
    rt.AddSystem(std::make_unique<NetSystem>()).SetRemoteSettingsUrl(settingsServer);
    rt.AddSystem(std::make_unique<AdService>(ads));
    return error;
}

}  // namespace

std::string AddModuleSystems(Runtime& rt, const fs::path& contentDir, int screenWidth,
                             int screenHeight, std::unique_ptr<AudioDevice> audio) {
    std::string error;
    auto& input = rt.AddSystem(std::make_unique<InputSystem>());
    input.SetScreenSize(screenWidth, screenHeight);
    if (const fs::path map = contentDir / "input.json"; ContentEntryPresent(map))
        error = input.LoadInputMap(map.string());
    rt.AddSystem(std::make_unique<PhysicsWorld>());
    rt.AddSystem(std::make_unique<AnimationSystem>());
    if (audio)
        rt.AddSystem(std::make_unique<AudioSystem>(std::move(audio)));
    else
        rt.AddSystem(std::make_unique<AudioSystem>());
    auto& ui = rt.AddSystem(std::make_unique<UISystem>());
    ui.SetScreenSize(Vector2{float(screenWidth), float(screenHeight)});
    // Headless it draws nothing, but particles and trails still move; the window attaches the
    // drawing backend.
    auto& render = rt.AddSystem(std::make_unique<RenderSystem>());
    render.SetUiDrawList(&ui.drawList());
    if (std::string e = AddServices(rt, contentDir); error.empty()) error = e;
    return error;
}

std::string InstallModules(Runtime& rt, const fs::path& contentDir, GamePlugin& game,
                           int screenWidth, int screenHeight) {
    if (std::string e = RegisterModules(contentDir, game); !e.empty()) return e;
    return AddModuleSystems(rt, contentDir, screenWidth, screenHeight);
}

void ConnectWindow(Runtime& rt, DesktopWindow& window) {
    if (auto* input = rt.GetSystem<InputSystem>()) {
        input->SetScreenSize(window.width(), window.height());
        window.SetEventCallback([input](const SDL_Event& e) { input->HandleEvent(e); });
    }
    if (auto* ui = rt.GetSystem<UISystem>())
        ui->SetScreenSize(Vector2{float(window.width()), float(window.height())});
    window.SetResizeCallback([&rt](int w, int h) {
        if (auto* input = rt.GetSystem<InputSystem>()) input->SetScreenSize(w, h);
        if (auto* ui = rt.GetSystem<UISystem>()) ui->SetScreenSize(Vector2{float(w), float(h)});
        (void)rt, (void)w, (void)h;
    });
    window.Attach(rt);
}

}  // namespace engine
